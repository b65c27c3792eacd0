#include "context/context.h"

#include <algorithm>

#include "context/auxiliary_func_alerts.h"
#include "context/kovra_map_init.h"
#include "context/skin_config_manage.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "render/tile_engine.h"

namespace {

// What a view built without an application context reads: no texts, images, settings or map,
// a 320 x 480 phone on system 7, and an action log that drops its codes. It holds no state.
class EmptyContext final : public Context {
public:
    std::string text(const std::string&) const override { return {}; }
    const std::shared_ptr<SkinConfigManage>& skin() const override { return noSkin_; }
    std::optional<std::string> setting(const std::string&) const override { return std::nullopt; }
    void setSetting(const std::string&, const std::string&) override {}
    float screenWidth() const override { return 320; }
    float screenHeight() const override { return 480; }
    float iosVersion() const override { return 7; }
    int isIpad() const override { return 0; }
    MapPoint deviceLocation() const override { return MapPoint{-1, -1}; }
    double horizontalAccuracy() const override { return 0; }
    double deviceDirection() const override { return 0; }
    const std::shared_ptr<MapEngine>& mapEngine() const override { return noEngine_; }
    const std::shared_ptr<MapView>& mapView() const override { return noMapView_; }
    const std::shared_ptr<MapTip>& mapTip() const override { return noMapTip_; }
    void addRecord(const std::string&) override {}

protected:
    std::vector<std::weak_ptr<kit::View>>* fullScreenViews() override { return nullptr; }

private:
    const std::shared_ptr<SkinConfigManage> noSkin_;
    const std::shared_ptr<MapEngine> noEngine_;
    const std::shared_ptr<MapView> noMapView_;
    const std::shared_ptr<MapTip> noMapTip_;
};

}  // namespace

Context& Context::current() {
    if (KovraMapInit* context = KovraMapInit::shared()) return *context;
    static EmptyContext empty;
    return empty;
}

std::shared_ptr<kit::Image> Context::image(const std::string& key) const {
    const auto& s = skin();
    return s ? s->getImage(key) : nullptr;
}

std::shared_ptr<kit::Image> Context::imageWithDevInfo(const std::string& key) const {
    const auto& s = skin();
    return s ? s->getImageWithDevInfo(key) : nullptr;
}

std::shared_ptr<TileEngine> Context::tileEngine() const {
    const auto& engine = mapEngine();
    return engine ? std::dynamic_pointer_cast<TileEngine>(engine->tileEngine) : nullptr;
}

MapPoint Context::framePoint(MapPoint location) const {
    auto engine = tileEngine();
    return engine ? engine->getFramePointFromLatlon(location) : MapPoint{};
}

std::shared_ptr<kit::View> Context::fullScreenHost() const {
    if (iosVersion() >= 7) {
        if (auto stack = AuxiliaryFunc::mainNavigationController()) return stack->view();
    }
    return kit::Application::shared().keyWindow();
}

void Context::attachFullScreenView(const std::shared_ptr<kit::View>& view) {
    if (!view) return;
    if (auto* list = fullScreenViews()) {
        bool listed = std::any_of(list->begin(), list->end(),
                                  [&](const std::weak_ptr<kit::View>& w) { return w.lock() == view; });
        if (!listed) list->push_back(view);
    }
    if (auto host = fullScreenHost()) host->addSubview(view);
}

void Context::detachFullScreenView(kit::View& view) {
    if (auto* list = fullScreenViews()) {
        std::erase_if(*list, [&](const std::weak_ptr<kit::View>& w) {
            auto shown = w.lock();
            return !shown || shown.get() == &view;
        });
    }
    view.removeFromSuperview();
}
