/*
 * Builds every row once, in the constructor. First comes a label for each subway time. Then, for
 * each exit, there is a label followed by a tappable row for each of its stations. Finally the
 * frame height is set to where the last row ends. Tapping a station row passes its name to the
 * weakly held delegate.
 */
#include "transit/subway/subway_view.h"

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "ui/view_helper.h"

SubwayView::SubwayView(const kit::Rect& frame, const std::vector<std::shared_ptr<SubwayTime>>& subwayTimes,
                       const std::vector<std::shared_ptr<SubwayExitInfo>>& subwayExits,
                       std::weak_ptr<SubwayStationSearchDelegate> delegate)
    : kit::View(frame) {
    float width = frame.size.width, y = 4;
    for (const auto& time : subwayTimes) {
        auto label = kit::make<kit::Label>(kit::Rect{8, y, width - 16, kRowHeight});
        // A null time still takes a row, with empty text.
        label->text = time ? time->lineName.value_or("") : "";
        addSubview(label);
        y += kRowHeight;
    }
    if (!subwayExits.empty()) {
        // The 7-point gap is added only when there are time rows above the exits.
        if (!subwayTimes.empty()) y += 7;
        for (const auto& exit : subwayExits) {
            // A null exit takes no row, unlike a null time.
            if (!exit) continue;
            auto label = kit::make<kit::Label>(kit::Rect{8, y, width - 16, kRowHeight});
            label->text = exit->exitName.value_or("") + " " + exit->landmark.value_or("");
            addSubview(label);
            y += kRowHeight;
            for (const auto& station : exit->stationArray) {
                // The station name is the string under key 1 of the station map. A station without
                // one gets no row.
                auto name = station ? station->get<Xstring>(1) : nullptr;
                if (!name || !name->string) continue;
                std::string text = *name->string;
                // The name is copied into the callback. The delegate is held weakly, so a tap
                // after the delegate is gone does nothing.
                auto row = ViewHelper::getCellClickEffectButtonWithFrame({0, y, width, kRowHeight}, [delegate, text](kit::Button&) {
                    if (auto d = delegate.lock()) d->searchBusStations(text);
                });
                row->setTitle(text);
                addSubview(row);
                y += kRowHeight;
            }
        }
    }
    // For example, 2 times and 1 exit with 1 station give 4 + 90 + 7 + 45 + 45 = 191.
    kit::Rect f = this->frame();
    f.size.height = y;
    setFrame(f);
}
