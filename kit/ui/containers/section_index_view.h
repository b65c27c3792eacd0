// A letter index along the right edge of a list: the letter under the finger is picked on lift.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/gfx/font.h"
#include "kit/ui/base/view.h"

namespace kit {

// Laid over a whole list; only its column of letters at the right takes touches, so the list
// under the rest of it keeps its own.
class SectionIndexView : public View {
public:
    explicit SectionIndexView(const Rect& frame = Rect());
    std::string className() const override { return "SectionIndexView"; }
    std::string describe() const override;

    void setTitles(std::vector<std::string> titles);
    const std::vector<std::string>& titles() const { return titles_; }
    // Told the index and title of the letter under the finger when it lifts there.
    std::function<void(int, const std::string&)> onPick;

    Font font = Font::named("HelveticaNeue", 13);
    Font touchedFont = Font::named("HelveticaNeue-Bold", 40);
    Color color{0.3f, 0.3f, 0.3f, 1};
    float topMargin = 6, bottomMargin = 22, rightMargin = 10, columnWidth = 20;
    // While a finger is on the bar, letters this many places around it swing out sideways.
    static constexpr int kSwingReach = 5;
    static constexpr float kSwingWidth = 80;

    // Letters spread over the height between the margins, in the column at the right.
    std::vector<Rect> letterRects() const;
    // The font the letters are drawn in: `font`, made smaller when the bar is too short for a
    // line of it per letter, so neighbours never overlap.
    Font letterFont() const;
    std::optional<int> indexAt(Point p) const;
    std::optional<int> touchedIndex() const { return touched_; }

    bool pointInside(Point p) const override;
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;
    bool drawsContent() const override { return true; }
    void draw(GraphicsContext& context, const Rect& rect) override;

private:
    std::vector<std::string> titles_;
    std::optional<int> touched_;
};

}  // namespace kit
