/*
 * Lets each screen put pins, named lines, pin image views, the map tip and bottom-bar views on the
 * shared map view under an owner id, and takes exactly those off again. Each add goes to the tile
 * engine, pin overlay or bottom bar and is recorded in the map view's MapViewLoans entry for that
 * id, and removals touch only what the entry records. release() takes the whole entry out and
 * undoes each item; it runs from the destructor and before a move assignment. A handle with id 0
 * or a dead map view does nothing.
 */
#include "mapscreen/mapview/map_view_handle.h"

#include <algorithm>
#include <utility>

#include "kit/ui/base/view.h"
#include "context/context.h"
#include "mapscreen/mapview/map_tip.h"
#include "mapscreen/mapview/map_tip_overlay.h"
#include "mapscreen/mapview/map_view.h"
#include "render/poly_line.h"
#include "render/tile_engine.h"

MapViewLoans::Loan MapViewLoans::take(uint64_t owner) {
    // An unknown owner yields an empty Loan; the entry is erased, so a later loan(owner) starts a
    // fresh empty one.
    auto at = loans_.find(owner);
    if (at == loans_.end()) return {};
    Loan loan = std::move(at->second);
    loans_.erase(at);
    return loan;
}

uint64_t MapViewLoans::lineOwner(const std::string& name) const {
    // Linear scan of every owner's names; 0 can stand for none because newOwner's first id is 1.
    for (const auto& [owner, loan] : loans_)
        if (std::find(loan.lines.begin(), loan.lines.end(), name) != loan.lines.end()) return owner;
    return 0;
}

void MapViewLoans::forgetLines() {
    // Only the records go; the caller removes the lines from the engine.
    for (auto& [owner, loan] : loans_) loan.lines.clear();
}

MapViewHandle::MapViewHandle(MapViewHandle&& other) noexcept
    : map_(std::move(other.map_)), ownerId_(std::exchange(other.ownerId_, 0)) {}

MapViewHandle& MapViewHandle::operator=(MapViewHandle&& other) noexcept {
    if (this != &other) {
        // The loan held so far is released before this handle takes over the other's.
        release();
        map_ = std::move(other.map_);
        ownerId_ = std::exchange(other.ownerId_, 0);
    }
    return *this;
}

std::shared_ptr<MapView> MapViewHandle::mapView() const { return ownerId_ ? map_.lock() : nullptr; }

void MapViewHandle::addPin(const std::shared_ptr<MapPin>& pin) {
    auto map = mapView();
    if (!map || !pin) return;
    if (const auto& engine = map->tileEngine()) engine->addPin(pin, TileEngine::kPinOverlay);
    // The pin is recorded even with no tile engine, and adding it twice records it twice.
    map->loans().loan(ownerId_).pins.push_back(pin);
}

void MapViewHandle::removePin(const std::shared_ptr<MapPin>& pin) {
    auto map = mapView();
    if (!map) return;
    auto& pins = map->loans().loan(ownerId_).pins;
    auto at = std::find(pins.begin(), pins.end(), pin);
    // Pins this owner did not add are left alone.
    if (at == pins.end()) return;
    pins.erase(at);
    if (const auto& engine = map->tileEngine()) engine->removePin(pin, TileEngine::kPinOverlay);
}

void MapViewHandle::addLines(const PolyLine& line, const std::string& name) {
    auto map = mapView();
    if (!map) return;
    const uint64_t holder = map->loans().lineOwner(name);
    if (const auto& engine = map->tileEngine()) engine->addLines(line, name);
    // Recorded only when no owner holds the name, so re-adding a name this owner holds adds no
    // second record.
    if (holder == 0) map->loans().loan(ownerId_).lines.push_back(name);
}

void MapViewHandle::removeLineByName(const std::string& name) {
    auto map = mapView();
    if (!map) return;
    auto& lines = map->loans().loan(ownerId_).lines;
    auto at = std::find(lines.begin(), lines.end(), name);
    if (at == lines.end()) return;
    lines.erase(at);
    if (const auto& engine = map->tileEngine()) engine->removeLineByName(name);
}

void MapViewHandle::setLineColor(uint32_t rgbColor, const std::string& name) {
    auto map = mapView();
    // Only the owner that holds the name may recolour it.
    if (!map || map->loans().lineOwner(name) != ownerId_) return;
    if (const auto& engine = map->tileEngine()) engine->setLineColor(rgbColor, name);
}

void MapViewHandle::removeEveryLine() {
    auto map = mapView();
    if (!map) return;
    // Every owner's line names are cleared, so no later release removes a line by a name drawn
    // again afterwards.
    map->loans().forgetLines();
    if (const auto& engine = map->tileEngine()) engine->removeAllLines();
}

void MapViewHandle::addPinImageViews(const MapPins& pins) {
    auto map = mapView();
    if (!map) return;
    auto& own = map->loans().loan(ownerId_).pinViews;
    for (const auto& pin : pins.pins) own.addMapPin(pin);
    if (auto overlay = map->getMapPinOverlay()) overlay->addPinImageViews(pins);
}

void MapViewHandle::removePinImageViews(const MapPins& pins) {
    auto map = mapView();
    if (!map) return;
    auto& own = map->loans().loan(ownerId_).pinViews;
    MapPins mine;
    for (const auto& pin : pins.pins) {
        const uint32_t index = own.getPinIndex(pin);
        // Pins not in this owner's record are skipped, so the overlay removes only this owner's
        // views.
        if (index == MapPins::kNotFound) continue;
        own.removeMapPinAtIndex(index);
        mine.addMapPin(pin);
    }
    if (auto overlay = map->getMapPinOverlay()) overlay->removePinImageViews(mine);
}

void MapViewHandle::showTip(std::shared_ptr<kit::AttributedString> text, MapPoint location, float offset) {
    auto map = mapView();
    auto tip = Context::current().mapTip();
    if (!map || !tip) return;
    tip->setState(1, std::move(text), nullptr, location, offset);
    tip->setHidden(false);
    // Recorded so that release hides the tip only while it still shows this owner's text.
    map->loans().tipOwner = ownerId_;
}

void MapViewHandle::hideTip() {
    // Hiding the one tip is harmless whoever shows it, and needs no map view.
    if (auto tip = Context::current().mapTip()) tip->setHidden(true);
    auto map = mapView();
    if (map && map->loans().tipOwner == ownerId_) map->loans().tipOwner = 0;
}

void MapViewHandle::addViewToBottomBarView(const std::shared_ptr<kit::View>& view) {
    auto map = mapView();
    if (!map || !view) return;
    map->addViewToBottomBarView(view);
    // Kept weak, so the record does not keep the view alive.
    map->loans().loan(ownerId_).barViews.push_back(view);
}

void MapViewHandle::release() {
    // The id is cleared first, so a second call does nothing.
    const uint64_t owner = std::exchange(ownerId_, 0);
    auto map = map_.lock();
    map_.reset();
    if (owner == 0 || !map) return;
    MapViewLoans::Loan loan = map->loans().take(owner);
    if (const auto& engine = map->tileEngine()) {
        for (const auto& name : loan.lines) engine->removeLineByName(name);
        for (const auto& pin : loan.pins) engine->removePin(pin, TileEngine::kPinOverlay);
    }
    // Pin views are removed only when the owner has any.
    if (auto overlay = map->getMapPinOverlay(); overlay && loan.pinViews.count() > 0)
        overlay->removePinImageViews(loan.pinViews);
    const auto& bar = map->bottomBarView();
    for (const auto& weak : loan.barViews) {
        auto view = weak.lock();
        // A view that has died or is no longer in the bottom bar is left alone.
        if (view && bar && view->superview() == bar.get()) view->removeFromSuperview();
    }
    // refreshPosTipView resets tipOwner, so the map view's own tip is not hidden here.
    if (map->loans().tipOwner == owner) {
        map->loans().tipOwner = 0;
        if (auto tip = Context::current().mapTip()) tip->setHidden(true);
    }
}
