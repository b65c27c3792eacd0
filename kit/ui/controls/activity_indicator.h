// The spinning wait indicator; hidden while stopped unless told otherwise.
#pragma once

#include "kit/ui/base/view.h"

namespace kit {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicator : public View {
public:
    explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    std::string className() const override { return "ActivityIndicator"; }
    std::string describe() const override { return animating_ ? "animating" : "stopped"; }

    ActivityIndicatorStyle style() const { return style_; }
    void setStyle(ActivityIndicatorStyle s);
    bool hidesWhenStopped = true;
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    bool drawsContent() const override { return true; }
    void draw(GraphicsContext& context, const Rect& rect) override;

private:
    ActivityIndicatorStyle style_;
    bool animating_ = false;
};

// A bar filled to a fraction.
class ProgressView : public View {
public:
    explicit ProgressView(const Rect& frame = Rect());
    std::string className() const override { return "ProgressView"; }
    std::string describe() const override;

    float progress() const { return progress_; }
    void setProgress(float p, bool animated = false);  // clamped to 0..1
    Color progressTintColor = Color::rgb(0x007AFF);
    Color trackTintColor = Color::white(0.72f);

    bool drawsContent() const override { return true; }
    void draw(GraphicsContext& context, const Rect& rect) override;

private:
    float progress_ = 0;
};

}  // namespace kit
