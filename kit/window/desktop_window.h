// The phone screen in a desktop window (SDL): composes and shows a frame only when something
// changed what it shows (FramePacer), reads the window's events from the run loop and hands them to WindowInput as touches and text.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kit/base/geometry.h"
#include "kit/window/frame_pacer.h"
#include "kit/window/window_input.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace kit {

class Image;
class RunLoop;
class Timer;

class DesktopWindow : public std::enable_shared_from_this<DesktopWindow> {
public:
    struct Options {
        std::string title = "KovraMap";
        Size points{320, 568};  // the screen, in points
        float scale = 2;        // pixels per point
        std::shared_ptr<Image> icon;
    };

    // Whether there is a desktop to open a window on (DISPLAY or WAYLAND_DISPLAY is set).
    static bool displayPresent();
    // Opens the window (fitted down when taller than the desktop); null with the reason in
    // `error` when no window can be opened.
    static std::shared_ptr<DesktopWindow> open(const Options& options, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Draws the frame into the picture (the screen's size at its scale, opaque), which holds the
    // pixels that go to the window; asked only when the scene changed.
    std::function<void(Image& frame)> drawFrame;
    // What the next frame would show, summed up without drawing it (the views' fingerprint and
    // whatever drawFrame adds to them). Unset: every round of the loop's work composes a frame.
    std::function<FramePacer::Scene()> scene;
    // The person closed the window.
    std::function<void()> onClose;
    // A key the window does not turn into typing (a shortcut); true when it was used.
    std::function<bool(InputKey key, bool ctrl)> onShortcut;
    // The window lost (false) or regained (true) the keyboard focus: the person went to another
    // program or came back.
    std::function<void(bool focused)> onFocus;

    // From now on the window's events are read on `loop`'s thread and go to the application's
    // key window; after each round of work the loop shows a new frame when the scene changed.
    void start(RunLoop& loop);
    // Composes and shows a new frame now when the scene changed since the last one (or when
    // forced). Frames come at most once a display refresh; a later frame is scheduled instead.
    void presentIfChanged(bool force = false);

    // Reads and applies the window's pending events; true when one reached the application.
    bool pumpEvents();

    WindowInput& input() { return input_; }
    unsigned long framesPresented() const { return frames_; }
    unsigned long framesComposed() const { return pacer_ ? pacer_->framesComposed() : 0; }
    // The window's size in pixels of its drawable.
    Size pixelSize() const;
    uint32_t windowId() const;

private:
    DesktopWindow() = default;
    void dispatch(const SDL_Event& event, bool& reached);
    Point toPoints(int x, int y) const;
    // Where the screen sits in a drawable of the given size: as large as fits, its proportions
    // kept, centred (bars beside or above it).
    Rect fitted(Size drawable) const;
    void updateTextInput(bool restart = false);
    void watchEvents();
    bool drawIntoTexture();
    void showTexture();
    void composeAndShow(bool forced);

    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    WindowInput input_;
    RunLoop* loop_ = nullptr;
    std::shared_ptr<FramePacer> pacer_;
    bool textInputOn_ = false;
    // Ctrl as the keyboard events said (not as the keyboard is when they are read).
    bool ctrlHeld_ = false;
    unsigned long frames_ = 0;
    // The last frame shown: a frame drawn the same is not shown again.
    std::vector<unsigned char> shownPixels_;
    bool unchangedNoted_ = false;

    // The watcher thread waits on the display connection and asks the loop to read it.
    int displayFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    std::thread watcher_;
    std::mutex mutex_;
    std::condition_variable drained_;
    bool readPending_ = false;
    bool stopping_ = false;
    std::shared_ptr<Timer> pollTimer_;
};

}  // namespace kit
