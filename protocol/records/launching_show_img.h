// One launch image offered by the bootstrap answer: its address and display window.
#pragma once

#include <optional>
#include <string>

class Xmap;

class LaunchingShowImg {
public:
    // Key 1 the image address (sized for the screen), 2 the start and 3 the end of the window
    // ("yyyy-MM-dd HH:mm:ss"); other keys and pairs without a value are skipped.
    void parseLaunchingShowImg(const Xmap* map);

    std::optional<std::string> imgUrl;
    std::optional<std::string> startTime;
    std::optional<std::string> endTime;
};
