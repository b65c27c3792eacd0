#include "app/desktop_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "app/app_delegate.h"
#include "context/kovra_map_init.h"
#include "kit/base/date.h"
#include "kit/base/paths.h"
#include "kit/device/scripted_location_provider.h"
#include "kit/gfx/image.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/view_renderer.h"
#include "kit/ui/base/window.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/controls/text_field.h"
#include "kit/ui/controls/text_view.h"
#include "kit/window/desktop_window.h"
#include "mapscreen/mapview/map_view.h"
#include "mapscreen/mapview/map_views.h"
#include "render/view/geo_map_view.h"

namespace {

constexpr double kMetresPerDegree = 111320;

bool shown(const kit::View& v, const kit::Window& window) {
    for (const kit::View* p = &v; p; p = p->superview()) {
        if (p->hidden || p->alpha <= 0.01f) return false;
        if (p == &window) return true;
    }
    return false;
}

std::string shownText(const kit::View& v) {
    if (auto* l = dynamic_cast<const kit::Label*>(&v)) return l->text;
    if (auto* f = dynamic_cast<const kit::TextField*>(&v)) return f->displayText();
    if (auto* t = dynamic_cast<const kit::TextView*>(&v)) return t->text();
    return {};
}

void collectTexts(const kit::View& v, const kit::Window& window,
                  std::vector<std::pair<kit::Point, std::string>>& out) {
    if (v.hidden || v.alpha <= 0.01f) return;
    if (std::string text = shownText(v); !text.empty() && shown(v, window))
        out.push_back({v.convertRectTo(v.bounds(), nullptr).origin, text});
    for (const auto& sub : v.subviews()) collectTexts(*sub, window, out);
}

MapView* mapOf(AppDelegate& delegate) {
    KovraMapInit* context = delegate.context();
    return context ? context->mapView().get() : nullptr;
}

}  // namespace

bool writeVisibleTexts(kit::Window& window, const std::string& path) {
    std::vector<std::pair<kit::Point, std::string>> texts;
    collectTexts(window, window, texts);
    std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
        return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
    });
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const auto& [at, text] : texts) out << text << "\n";
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

std::optional<kit::LocationFix> steppedPosition(const kit::LocationFix& from, kit::InputKey key) {
    kit::LocationFix to = from;
    const double step = kPositionStepMetres / kMetresPerDegree;
    const double across = step / std::fmax(0.01, std::cos(from.latitude * M_PI / 180));
    switch (key) {
        case kit::InputKey::Up: to.latitude = std::fmin(90, from.latitude + step); break;
        case kit::InputKey::Down: to.latitude = std::fmax(-90, from.latitude - step); break;
        case kit::InputKey::Left: to.longitude = from.longitude - across; break;
        case kit::InputKey::Right: to.longitude = from.longitude + across; break;
        default: return std::nullopt;
    }
    if (to.longitude > 180) to.longitude -= 360;
    if (to.longitude < -180) to.longitude += 360;
    return to;
}

std::shared_ptr<kit::DesktopWindow> openDesktopSession(const std::shared_ptr<AppDelegate>& delegate,
                                                       const kit::DeviceProfile& profile,
                                                       std::shared_ptr<kit::ScriptedLocationProvider> location,
                                                       const std::string& textsFile,
                                                       std::function<void()> onClose, std::string& error) {
    kit::DesktopWindow::Options options;
    options.points = profile.screenSize;
    options.scale = profile.scale;
    // The application's icon as the skin draws it on the about screen.
    options.icon = kit::Image::fromFile(
        (kit::Paths::resources() / "images.bundle" / "imagesx2" / "aboutUsLogoImage.png").string());
    auto window = kit::DesktopWindow::open(options, error);
    if (!window) return nullptr;

    std::weak_ptr<AppDelegate> weak = delegate;
    // The map's read-back is kept while the map draws no new frame: a blinking button or a
    // ticking label then costs a frame of the views alone.
    struct MapPicture {
        const void* view = nullptr;
        unsigned long frame = 0;
        std::shared_ptr<kit::Image> picture;
    };
    auto cache = std::make_shared<MapPicture>();
    window->drawFrame = [weak, textsFile, cache](kit::Image& frame) {
        auto d = weak.lock();
        if (!d || !d->window()) return;
        kit::Window& shown = *d->window();
        MapView* map = mapOf(*d);
        GeoMapView* gl = map && map->geoTileEngine() ? map->geoTileEngine()->tileMapView().get() : nullptr;
        std::shared_ptr<kit::ImageView> mapPicture;
        if (gl) {
            // The map takes two fingers: a wheel over it pinches.
            gl->multipleTouchEnabled = true;
            if (cache->view != gl || cache->frame != gl->framesDrawn() || !cache->picture) {
                cache->view = gl;
                cache->frame = gl->framesDrawn();
                cache->picture = map->geoTileEngine()->captureView();
            }
            if (cache->picture) {
                // Over the GL map, under the pin overlay, as the program's screenshots have it.
                mapPicture = std::make_shared<kit::ImageView>(gl->frame());
                mapPicture->image = cache->picture;
                map->mapViews()->insertSubviewAbove(mapPicture, gl);
            }
        }
        shown.layoutIfNeeded();
        kit::ViewRenderer::renderInto(shown, frame);
        if (mapPicture) mapPicture->removeFromSuperview();
        if (!textsFile.empty()) writeVisibleTexts(shown, textsFile);
    };
    // A frame is composed only when the views or the map's own frames changed.
    window->scene = [weak]() -> kit::FramePacer::Scene {
        auto d = weak.lock();
        if (!d || !d->window()) return {};
        const kit::ViewRenderer::Fingerprint views = kit::ViewRenderer::fingerprint(*d->window());
        MapView* map = mapOf(*d);
        GeoMapView* gl = map && map->geoTileEngine() ? map->geoTileEngine()->tileMapView().get() : nullptr;
        const uint64_t mapFrames = gl ? gl->framesDrawn() : 0;
        return {views.sum ^ (mapFrames * 0x9e3779b97f4a7c15ull), views.animating};
    };
    window->onClose = std::move(onClose);
    // Going to another program and back is the phone's leaving for the background and coming
    // back: the state is saved, and the screens hear of the return.
    window->onFocus = [](bool focused) {
        kit::Application& application = kit::Application::shared();
        if (focused) application.enterForeground();
        else application.enterBackground();
    };
    window->onShortcut = [location](kit::InputKey key, bool) {
        if (!location) return false;
        std::optional<kit::LocationFix> from = location->lastFix();
        if (!from) from = location->fixedFix();
        if (!from) return false;
        auto to = steppedPosition(*from, key);
        if (!to) return false;
        to->timestamp = kit::Date::now().seconds;
        location->setFixedFix(to);
        location->deliverFix(*to);
        std::printf("position: %.6f,%.6f\n", to->longitude, to->latitude);
        std::fflush(stdout);
        return true;
    };
    window->start(kit::RunLoop::main());
    return window;
}
