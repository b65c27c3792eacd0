#include "kit/window/desktop_window.h"

#include <cairo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kit/base/verbose.h"
#include "kit/gfx/image.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/window.h"
#include "kit/ui/controls/text_input.h"
#include "kit/window/display_connection.h"
#include "kit/window/sdl_library.h"

namespace kit {

namespace {

// Where the display connection cannot be watched (or an input method talks over its own
// connection while a field is edited), events are read this often.
constexpr double kEventPollInterval = 0.03;

bool inputMethodConfigured() {
    for (const char* name : {"XMODIFIERS", "GTK_IM_MODULE", "QT_IM_MODULE", "SDL_IM_MODULE"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

std::shared_ptr<Window> keyWindow() { return Application::shared().keyWindow(); }

}  // namespace

bool DesktopWindow::displayPresent() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

std::shared_ptr<DesktopWindow> DesktopWindow::open(const Options& options, std::string& error) {
    if (!displayPresent()) {
        error = "no display";
        return nullptr;
    }
    if (!loadSdl(&error)) return nullptr;
    // Input methods show their own candidate window; composition arrives as marked text.
    sdl().SetHint(SDL_HINT_IME_SHOW_UI, "1");
    sdl().SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // The frame is drawn by cairo: a software renderer copies it without a GL context of its own
    // beside the map's EGL one.
    sdl().SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // ... and so does the window's own surface (SDL would otherwise put a GL texture under it).
    sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdl().SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A desktop compositor may keep running while this window is open.
    sdl().SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    sdl().SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Ctrl+C in the terminal ends the program as it does without a window, instead of waiting in
    // SDL's queue for the window's next event.
    sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = sdl().GetError();
        return nullptr;
    }
    std::shared_ptr<DesktopWindow> w(new DesktopWindow());
    w->options_ = options;
    int width = static_cast<int>(std::lround(options.points.width * options.scale));
    int height = static_cast<int>(std::lround(options.points.height * options.scale));
    // Fitted down, keeping the screen's proportions, when taller than the desktop.
    SDL_Rect usable;
    if (sdl().GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h) {
        const double fit = static_cast<double>(usable.h) / height;
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }
    w->window_ = sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!w->window_) {
        error = sdl().GetError();
        return nullptr;
    }
    w->renderer_ = sdl().CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        error = sdl().GetError();
        return nullptr;
    }
    if (options.icon && options.icon->surface()) {
        cairo_surface_t* s = options.icon->surface();
        cairo_surface_flush(s);
        SDL_Surface* icon = sdl().CreateRGBSurfaceWithFormatFrom(
            cairo_image_surface_get_data(s), cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
            32, cairo_image_surface_get_stride(s), SDL_PIXELFORMAT_ARGB8888);
        if (icon) {
            sdl().SetWindowIcon(w->window_, icon);
            sdl().FreeSurface(icon);
        }
    }
    // Typing starts when a text field takes the keyboard.
    sdl().StopTextInput();
    return w;
}

DesktopWindow::~DesktopWindow() {
    if (pollTimer_) pollTimer_->invalidate();
    if (watcher_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        drained_.notify_all();
        char byte = 0;
        if (write(wakePipe_[1], &byte, 1) < 0) { /* the thread also wakes on its next poll */ }
        watcher_.join();
    }
    for (int fd : wakePipe_)
        if (fd >= 0) close(fd);
    if (loop_) loop_->setBeforeWaiting({});
    if (texture_) sdl().DestroyTexture(texture_);
    if (renderer_) sdl().DestroyRenderer(renderer_);
    if (window_) sdl().DestroyWindow(window_);
    sdl().QuitSubSystem(SDL_INIT_VIDEO);
    // The last part of SDL in use takes its process-wide state with it.
    if (sdl().WasInit(SDL_INIT_EVERYTHING) == 0) sdl().Quit();
}

uint32_t DesktopWindow::windowId() const { return window_ ? sdl().GetWindowID(window_) : 0; }

Size DesktopWindow::pixelSize() const {
    int w = 0, h = 0;
    if (renderer_) sdl().GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Rect DesktopWindow::fitted(Size drawable) const {
    const float sw = options_.points.width, sh = options_.points.height;
    if (drawable.width <= 0 || drawable.height <= 0 || sw <= 0 || sh <= 0) return {};
    const float fit = std::min(drawable.width / sw, drawable.height / sh);
    const Size size{sw * fit, sh * fit};
    return {{(drawable.width - size.width) / 2, (drawable.height - size.height) / 2}, size};
}

// Window coordinates to the screen's points, through the same fit as the picture; a point in
// the bars beside the screen comes to the screen's nearest edge.
Point DesktopWindow::toPoints(int x, int y) const {
    int w = 0, h = 0;
    sdl().GetWindowSize(window_, &w, &h);
    const Rect shown = fitted({static_cast<float>(w), static_cast<float>(h)});
    if (shown.size.width <= 0 || shown.size.height <= 0) return {};
    const float px = (x - shown.origin.x) * options_.points.width / shown.size.width;
    const float py = (y - shown.origin.y) * options_.points.height / shown.size.height;
    return {std::clamp(px, 0.0f, options_.points.width), std::clamp(py, 0.0f, options_.points.height)};
}

void DesktopWindow::start(RunLoop& loop) {
    loop_ = &loop;
    // The pacer lives no longer than this window.
    pacer_ = FramePacer::create(
        loop,
        [this] { return scene ? scene() : FramePacer::Scene{loop_->workCount(), false}; },
        [this](bool forced) { composeAndShow(forced); });
    std::weak_ptr<DesktopWindow> weak = weak_from_this();
    loop.setBeforeWaiting([weak] {
        auto self = weak.lock();
        if (!self) return;
        // A field that took the keyboard from a timer or an answer (a screen that appeared)
        // takes typing at once, not only after the next event: that event may be the first key.
        self->updateTextInput();
        self->presentIfChanged();
    });
    displayFd_ = displayConnectionFd(window_);
    if (displayFd_ >= 0 && pipe(wakePipe_) == 0) {
        watcher_ = std::thread([this] { watchEvents(); });
    } else {
        pollTimer_ = Timer::scheduleFor(loop, shared_from_this(), kEventPollInterval, true,
                                        [](DesktopWindow& self, Timer&) { self.pumpEvents(); });
    }
    pumpEvents();
    presentIfChanged(true);
}

// On its own thread: sleeps until the display connection has something to read, asks the loop
// to read it and waits until it has (the connection stays readable until then).
void DesktopWindow::watchEvents() {
    std::weak_ptr<DesktopWindow> weak = weak_from_this();
    for (;;) {
        pollfd fds[2] = {{displayFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        int n = poll(fds, 2, -1);
        std::unique_lock lock(mutex_);
        if (stopping_) return;
        if (n <= 0 || !(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        readPending_ = true;
        loop_->post([weak] {
            if (auto self = weak.lock()) self->pumpEvents();
        });
        drained_.wait(lock, [this] { return !readPending_ || stopping_; });
        if (stopping_) return;
    }
}

bool DesktopWindow::pumpEvents() {
    sdl().PumpEvents();
    {
        std::lock_guard lock(mutex_);
        readPending_ = false;
    }
    drained_.notify_all();
    bool reached = false;
    SDL_Event event;
    // With --verbose, what each event became.
    input_.keepLog = verbose();
    while (sdl().PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) dispatch(event, reached);
    for (const auto& line : input_.log) note("input: " + line);
    input_.log.clear();
    updateTextInput();
    return reached;
}

// `restart`: the person tapped the field being edited, which (re)starts typing into it even
// when the window thinks it is on.
void DesktopWindow::updateTextInput(bool restart) {
    auto window = keyWindow();
    View* responder = window ? window->firstResponder() : nullptr;
    const bool editing = dynamic_cast<TextInput*>(responder) != nullptr;
    if (editing && (!textInputOn_ || restart)) {
        // The input method's candidates open under the field.
        Rect r = responder->convertRectTo(responder->bounds(), nullptr);
        int w = 0, h = 0;
        sdl().GetWindowSize(window_, &w, &h);
        const Rect shown = fitted({static_cast<float>(w), static_cast<float>(h)});
        const float sx = shown.size.width / options_.points.width, sy = shown.size.height / options_.points.height;
        SDL_Rect box{static_cast<int>(shown.origin.x + r.minX() * sx), static_cast<int>(shown.origin.y + r.minY() * sy),
                     static_cast<int>(r.size.width * sx), static_cast<int>(r.size.height * sy)};
        sdl().SetTextInputRect(&box);
        sdl().StartTextInput();
        note(textInputOn_ ? "text input restarted" : "text input on");
        textInputOn_ = true;
        // Some input methods talk over a connection of their own while a field is edited.
        if (!pollTimer_ && loop_ && inputMethodConfigured())
            pollTimer_ = Timer::scheduleFor(*loop_, shared_from_this(), kEventPollInterval, true,
                                            [](DesktopWindow& self, Timer&) { self.pumpEvents(); });
    } else if (!editing && textInputOn_) {
        sdl().StopTextInput();
        textInputOn_ = false;
        note("text input off");
        if (pollTimer_ && displayFd_ >= 0) {
            pollTimer_->invalidate();
            pollTimer_.reset();
        }
    }
}

void DesktopWindow::dispatch(const SDL_Event& event, bool& reached) {
    auto window = keyWindow();
    auto apply = [&](const InputEvent& e) {
        if (window && input_.handle(*window, e)) reached = true;
    };
    // Ctrl as it was when the event happened: it may be up again by the time the batch is read.
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) ctrlHeld_ = (event.key.keysym.mod & KMOD_CTRL) != 0;
    const bool ctrl = ctrlHeld_;
    switch (event.type) {
        case SDL_QUIT:
            reached = true;
            if (onClose) onClose();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                reached = true;
                if (onClose) onClose();
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                showTexture();
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                       event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                const bool focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                // Keys released elsewhere are never seen here.
                ctrlHeld_ = focused && (sdl().GetModState() & KMOD_CTRL) != 0;
                note(focused ? "focus gained" : "focus lost");
                reached = true;
                if (onFocus) onFocus(focused);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                apply(InputEvent::button(InputEvent::Kind::ButtonDown, toPoints(event.button.x, event.button.y), ctrl));
            break;
        case SDL_MOUSEMOTION:
            if (input_.isPressed())
                apply(InputEvent::button(InputEvent::Kind::Motion, toPoints(event.motion.x, event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                const Point at = toPoints(event.button.x, event.button.y);
                apply(InputEvent::button(InputEvent::Kind::ButtonUp, at));
                // A tap on the field being edited always gives it the keyboard (again).
                View* responder = window ? window->firstResponder() : nullptr;
                if (responder && dynamic_cast<TextInput*>(responder) &&
                    responder->convertRectTo(responder->bounds(), nullptr).contains(at))
                    updateTextInput(true);
            }
            break;
        case SDL_MOUSEWHEEL: {
            float notches = event.wheel.preciseY;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            int x = 0, y = 0;
            sdl().GetMouseState(&x, &y);
            apply(InputEvent::scroll(toPoints(x, y), notches));
            break;
        }
        case SDL_TEXTINPUT:
            apply(InputEvent::typed(event.text.text));
            break;
        case SDL_TEXTEDITING:
            apply(InputEvent::typed(event.edit.text, InputEvent::Kind::Composition));
            break;
        case SDL_TEXTEDITING_EXT:
            if (event.editExt.text) {
                apply(InputEvent::typed(event.editExt.text, InputEvent::Kind::Composition));
                sdl().free(event.editExt.text);
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode sym = event.key.keysym.sym;
            if (ctrl && sym == SDLK_v) {
                // Pasting types the clipboard's text.
                if (sdl().HasClipboardText()) {
                    char* text = sdl().GetClipboardText();
                    if (text && *text) apply(InputEvent::typed(text));
                    sdl().free(text);
                }
                break;
            }
            InputKey key;
            switch (sym) {
                case SDLK_BACKSPACE: key = InputKey::Backspace; break;
                case SDLK_DELETE: key = InputKey::Delete; break;
                case SDLK_LEFT: key = InputKey::Left; break;
                case SDLK_RIGHT: key = InputKey::Right; break;
                case SDLK_UP: key = InputKey::Up; break;
                case SDLK_DOWN: key = InputKey::Down; break;
                case SDLK_HOME: key = InputKey::Home; break;
                case SDLK_END: key = InputKey::End; break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER: key = InputKey::Return; break;
                case SDLK_ESCAPE: key = InputKey::Escape; break;
                default: return;
            }
            // Ctrl with the arrows is the window's own (the position step).
            const bool arrow = sym == SDLK_LEFT || sym == SDLK_RIGHT || sym == SDLK_UP || sym == SDLK_DOWN;
            if (ctrl && arrow) {
                if (onShortcut && onShortcut(key, true)) reached = true;
                break;
            }
            apply(InputEvent::press(key));
            break;
        }
        default: break;
    }
}

void DesktopWindow::presentIfChanged(bool force) {
    if (pacer_ && drawFrame) pacer_->frameIfChanged(force);
}

void DesktopWindow::composeAndShow(bool forced) {
    // A frame that comes out as the one shown (a change that moved no pixel) is not shown again.
    if (!drawIntoTexture() && !forced) {
        if (!unchangedNoted_) note("a frame drawn the same as the one shown is not shown");
        unchangedNoted_ = true;
        return;
    }
    showTexture();
    ++frames_;
    // Showing the frame waits for the display, which may have read events meanwhile: they sit in
    // the library's queue where the watcher cannot see them.
    sdl().PumpEvents();
    if (sdl().PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        std::weak_ptr<DesktopWindow> weak = weak_from_this();
        loop_->post([weak] {
            if (auto self = weak.lock()) self->pumpEvents();
        });
    }
}

// The frame is drawn by cairo straight into the streaming texture's pixels: no picture of its
// own. True when it differs from the frame shown last.
bool DesktopWindow::drawIntoTexture() {
    const int w = static_cast<int>(std::lround(options_.points.width * options_.scale));
    const int h = static_cast<int>(std::lround(options_.points.height * options_.scale));
    if (!texture_) {
        // Cairo's opaque pixels: 32 bits, the top byte unused.
        texture_ = sdl().CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!texture_) return false;
        sdl().SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (sdl().LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
    std::shared_ptr<Image> frame;
    if (pitch == cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, w))
        frame = Image::fromSurface(
            cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), CAIRO_FORMAT_RGB24, w, h, pitch),
            options_.scale);
    if (frame) {
        drawFrame(*frame);
        frame.reset();
    } else if (auto spare = Image::blank(options_.points, options_.scale, true)) {
        // A texture laid out otherwise gets the frame copied row by row.
        drawFrame(*spare);
        cairo_surface_t* s = spare->surface();
        cairo_surface_flush(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<unsigned char*>(pixels) + static_cast<size_t>(y) * pitch,
                        cairo_image_surface_get_data(s) + static_cast<size_t>(y) * stride,
                        static_cast<size_t>(std::min(pitch, stride)));
    }
    const auto* bytes = static_cast<const unsigned char*>(pixels);
    const size_t length = static_cast<size_t>(pitch) * static_cast<size_t>(h);
    const bool changed = shownPixels_.size() != length || std::memcmp(shownPixels_.data(), bytes, length) != 0;
    if (changed) shownPixels_.assign(bytes, bytes + length);
    sdl().UnlockTexture(texture_);
    return changed;
}

void DesktopWindow::showTexture() {
    if (!texture_) return;
    sdl().SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    sdl().RenderClear(renderer_);
    // A window made another shape by the desktop shows the screen undistorted, with bars.
    const Rect shown = fitted(pixelSize());
    const SDL_Rect to{static_cast<int>(std::lround(shown.origin.x)), static_cast<int>(std::lround(shown.origin.y)),
                      static_cast<int>(std::lround(shown.size.width)), static_cast<int>(std::lround(shown.size.height))};
    sdl().RenderCopy(renderer_, texture_, nullptr, &to);
    sdl().RenderPresent(renderer_);
}

}  // namespace kit
