// The browser engine behind kit's web view, as the WebKit module gives it: plain standard types
// only, so that the module links nothing of kit and the program links nothing of the engine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace kit {

// What the engine needs of the program. Given once, when the module is loaded.
struct WebEngineHost {
    // Runs work on the main run loop; callable from any thread.
    std::function<void(std::function<void()>)> post;
};

// What a page tells its owner. Every call arrives through WebEngineHost::post, on the main run
// loop, never inside the engine's own dispatch; none arrives once the page is destroyed.
// `serial` names the load an event belongs to: the number load() returned, or a new one for a
// load the page started itself.
struct WebEnginePageEvents {
    // A navigation the page asked for (a link, a form, a script, a frame): `decide` must be
    // called once; false refuses it. `type` is a WebNavigationType value.
    std::function<void(const std::string& url, int type, std::function<void(bool)> decide)> navigation;
    std::function<void(uint64_t serial, const std::string& url)> started;
    // `text` is the main resource's bytes as received.
    std::function<void(uint64_t serial, const std::string& url, std::string text)> finished;
    // `code` is a WebError code.
    std::function<void(uint64_t serial, int code, const std::string& message)> failed;
    // A new picture of the page: one reference to an ARGB32 image surface, taken over.
    std::function<void(cairo_surface_t* surface)> snapshot;
};

// One off-screen page. Called on the main thread only.
class WebEnginePage {
public:
    virtual ~WebEnginePage() = default;
    // Starts a load of an address or of page text; returns the load's serial.
    virtual uint64_t load(const std::string& url) = 0;
    virtual uint64_t loadHtml(const std::string& html, const std::string& baseUrl) = 0;
    virtual void stop() = 0;
    // The page's size in pixels and how many pixels make one of the page's points.
    virtual void resize(int pixelWidth, int pixelHeight, double scale) = 0;
    // Runs a script in the page; `done` gets its result as text ("" on any failure).
    virtual void evaluate(const std::string& script, std::function<void(std::string)> done) = 0;
    // A click at a point, and a scroll by a distance, both in pixels of the page.
    virtual void click(double x, double y) = 0;
    virtual void scroll(double x, double y, double dx, double dy) = 0;
    // Typed text, and the keys that edit it ("BackSpace", "Return", "Delete", "Left", ...).
    virtual void typeText(const std::string& text) = 0;
    virtual void pressKey(const std::string& keyName) = 0;
};

class WebEngine {
public:
    virtual ~WebEngine() = default;
    virtual std::unique_ptr<WebEnginePage> makePage(WebEnginePageEvents events, int pixelWidth,
                                                    int pixelHeight, double scale) = 0;
    // Pages alive, and the engine's helper processes not yet ended and reaped (for tests).
    virtual int pageCount() const = 0;
    virtual int helperProcessCount() const = 0;
    // Whether the engine's events are still being served on the main loop; once the last page
    // and its processes are gone they stop, and what the pages left behind is given back.
    virtual bool serving() const = 0;
};

// The module's one exported function: the engine, or null with the reason in `error` (no
// display, for one). Called once.
using MakeWebEngineFunction = WebEngine* (*)(const WebEngineHost* host, std::string* error);
inline constexpr const char* kMakeWebEngineSymbol = "kovra_make_web_engine";
inline constexpr const char* kWebEngineModuleName = "libkovra_webkit.so";

}  // namespace kit
