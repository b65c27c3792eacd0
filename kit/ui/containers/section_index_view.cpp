/*
 * Draws a column of section titles along the right edge and turns touches on it into a picked
 * index. letterRects splits the height left after the margins evenly among the titles. indexAt and
 * letterFont are both derived from those rects. Touches store the index under the finger in
 * touched_, which draw enlarges and uses to fan out its neighbours. Ending a touch clears that
 * index and reports the pick through onPick.
 */
#include "kit/ui/containers/section_index_view.h"

#include <algorithm>
#include <cstdlib>

#include "kit/gfx/graphics_context.h"

namespace kit {

SectionIndexView::SectionIndexView(const Rect& frame) : View(frame) {}

std::string SectionIndexView::describe() const {
    std::string s;
    for (auto& t : titles_) s += t;
    return s;
}

void SectionIndexView::setTitles(std::vector<std::string> titles) {
    titles_ = std::move(titles);
    // The highlight is cleared because an old index could point past the end of the new titles.
    touched_.reset();
    setNeedsDisplay();
}

std::vector<Rect> SectionIndexView::letterRects() const {
    std::vector<Rect> out;
    if (titles_.empty()) return out;
    Rect b = bounds();
    float span = std::max(0.0f, b.size.height - topMargin - bottomMargin);
    // For example, a height of 300 with top and bottom margins of 10 and 28 titles gives rects 10
    // high.
    float step = span / float(titles_.size());
    float x = b.maxX() - rightMargin - columnWidth;
    for (size_t i = 0; i < titles_.size(); ++i) out.push_back(Rect(x, b.minY() + topMargin + step * i, columnWidth, step));
    return out;
}

Font SectionIndexView::letterFont() const {
    auto rects = letterRects();
    // A line of text takes about 1.2 times the font's size.
    const float fits = rects.empty() ? font.size : rects.front().size.height / 1.2f;
    // With rects 10 high, the letters fit a size of about 8.3, so a larger font is shrunk to that
    // size, never below 6. A smaller font is kept as it is.
    return fits < font.size ? font.withSize(std::max(6.0f, fits)) : font;
}

std::optional<int> SectionIndexView::indexAt(Point p) const {
    auto rects = letterRects();
    if (rects.empty()) return std::nullopt;
    // Above or below the letters counts as the first or last one, as a finger sliding off does.
    float y = std::clamp(p.y, rects.front().minY(), rects.back().maxY() - 0.001f);
    for (size_t i = 0; i < rects.size(); ++i)
        if (y >= rects[i].minY() && y < rects[i].maxY()) return int(i);
    return std::nullopt;
}

bool SectionIndexView::pointInside(Point p) const {
    Rect b = bounds();
    // Only points in the letter column count as inside, and none when there are no titles.
    return !titles_.empty() && b.contains(p) && p.x >= b.maxX() - rightMargin - columnWidth;
}

void SectionIndexView::touchesBegan(const TouchSet& t) {
    if (!t.empty()) touched_ = indexAt(t.front().locationIn(this));
    setNeedsDisplay();
}

void SectionIndexView::touchesMoved(const TouchSet& t) { touchesBegan(t); }

void SectionIndexView::touchesEnded(const TouchSet& t) {
    // The index comes from where the finger lifts. It is always within the titles, so the lookup
    // below is in range.
    if (!t.empty()) touched_ = indexAt(t.front().locationIn(this));
    auto picked = touched_;
    touched_.reset();
    setNeedsDisplay();
    // The highlight is cleared and a redraw requested before onPick runs, so the callback sees the
    // view at rest.
    if (picked && onPick) onPick(*picked, titles_[size_t(*picked)]);
}

void SectionIndexView::touchesCancelled(const TouchSet&) {
    touched_.reset();
    setNeedsDisplay();
}

void SectionIndexView::draw(GraphicsContext& ctx, const Rect&) {
    auto rects = letterRects();
    const Font letters = letterFont();
    for (size_t i = 0; i < rects.size(); ++i) {
        // With no touch, the distance is set past kSwingReach, so every letter is drawn plain.
        int distance = touched_ ? std::abs(int(i) - *touched_) : kSwingReach + 1;
        if (distance == 0) {
            // The touched letter is drawn in touchedFont in a box kSwingWidth wide to the left of
            // its slot, centred on the slot's middle.
            Rect r(rects[i].minX() - kSwingWidth, rects[i].midY() - touchedFont.size * 0.6f, kSwingWidth,
                   touchedFont.size * 1.2f);
            ctx.drawText(titles_[i], r, touchedFont, Color::black(), TextAlignment::Center, 1, LineBreakMode::Clip);
            continue;
        }
        // Neighbours of the letter under the finger swing out and fade, the nearer the further.
        float swing = distance <= kSwingReach ? 1 - float(distance) / float(kSwingReach + 1) : 0;
        Color c = color;
        // A full swing leaves 30% of the colour's alpha; letters beyond the reach keep all of it.
        c.a *= 1 - 0.7f * swing;
        Rect r = rects[i];
        r.origin.x -= kSwingWidth * swing;
        ctx.drawText(titles_[i], r, letters, c, TextAlignment::Center, 1, LineBreakMode::Clip);
    }
}

}  // namespace kit
