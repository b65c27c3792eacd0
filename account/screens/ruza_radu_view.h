// One review: author, stars, text, date, link and, in lists, the like button.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "account/records/ruza_radu.h"
#include "kit/base/geometry.h"
#include "kit/ui/base/view.h"
#include "kit/ui/containers/alert_view.h"

class LabelImgView;
class ZanView;
namespace kit {
class Button;
class ImageView;
class Label;
}  // namespace kit

class RuzaRaduView;

class RuzaRaduViewDelegate {
public:
    virtual ~RuzaRaduViewDelegate() = default;
    virtual void zanButtonClicked(LabelImgView& button, RuzaRaduView& view) = 0;
};

class RuzaRaduView : public kit::View {
public:
    // 0: the text shortened (the place detail); 1: whole (lists).
    enum Mode { kShortened = 0, kFullText = 1 };
    static constexpr float kShortenedTextHeight = 80, kFullTextHeight = 6000, kStarBandHeight = 15;

    // With a delegate the view shows a like button; without one it shows none.
    static std::shared_ptr<RuzaRaduView> create(std::shared_ptr<RuzaRaduViewDataSource> dataSource,
                                                std::weak_ptr<RuzaRaduViewDelegate> delegate, int mode,
                                                bool showUserName, float viewWidth);
    static std::shared_ptr<RuzaRaduView> create(std::shared_ptr<RuzaRaduViewDataSource> dataSource, int mode,
                                                bool showUserName, float viewWidth) {
        return create(std::move(dataSource), {}, mode, showUserName, viewWidth);
    }
    RuzaRaduView();
    ~RuzaRaduView() override;
    std::string className() const override { return "RuzaRaduView"; }

    // 0 for no text; else the text's height in 13 pt within width − 16, at most 80 (mode 0)
    // or 6000 (mode 1).
    static float calculateRuzaRaduContentHigh(const std::optional<std::string>& text, int mode, float viewWidth);
    // The view's height for a review: 0 without text.
    static float calculateHigh(const std::optional<std::string>& text, bool hasUrl, int mode, bool showAuthorName,
                               float viewWidth, bool hasZanButton = false);
    // "赞" for no likes, else the number.
    static std::string getZanTitleTextWithZanNum(int64_t zanNum);

    void labelImgViewButtonClicked(LabelImgView& button);
    void openUrl(kit::Button& button);
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index);

    const std::shared_ptr<RuzaRaduViewDataSource>& dataSource() const { return dataSource_; }
    std::optional<kit::Color> bgColor;
    std::optional<std::string> surl;
    std::weak_ptr<RuzaRaduViewDelegate> delegate;
    std::shared_ptr<ZanView> zanView;
    std::shared_ptr<kit::Label> dateLabel, contentLabel, authorLabel;
    std::shared_ptr<kit::Button> urlButton;
    std::shared_ptr<kit::ImageView> starImageView;

private:
    class Relay;
    void build(int mode, bool showUserName, float width);
    void addDateLabel(float y, float width, bool leftAligned);

    std::shared_ptr<RuzaRaduViewDataSource> dataSource_;
    std::shared_ptr<Relay> relay_;
};
