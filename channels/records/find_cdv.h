// Cached data versions of the local-life channels.
#pragma once

#include <map>
#include <string>

class FindCdv {
public:
    // Version text by channel data key.
    std::map<std::string, std::string> versions;
};
