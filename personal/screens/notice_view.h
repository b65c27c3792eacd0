// One notice page of the More screen's banner: the notice's title, description and picture in
// a compound button.
#pragma once

#include <memory>

#include "ui/labels/label_img_view.h"

class Notice;
namespace kit {
class Image;
}

class NoticeViewDelegate {
public:
    virtual ~NoticeViewDelegate() = default;
    virtual void noticeViewButtonClicked(kit::Button& button, const std::shared_ptr<Notice>& notice) = 0;
};

class NoticeView : public kit::View, public LabelImgViewDelegate {
public:
    // The picture comes from the image cache under the notice's imageUrl.
    static std::shared_ptr<NoticeView> initWithFrame(const kit::Rect& frame, std::shared_ptr<Notice> notice,
                                                     std::weak_ptr<NoticeViewDelegate> delegate);
    // With the notice's picture already at hand (null: none).
    static std::shared_ptr<NoticeView> initWithFrame(const kit::Rect& frame, std::shared_ptr<Notice> notice,
                                                     std::weak_ptr<NoticeViewDelegate> delegate,
                                                     std::shared_ptr<kit::Image> picture);
    explicit NoticeView(const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "NoticeView"; }

    // Its inner view was tapped: the delegate hears of it with this page's notice.
    void labelImgViewButtonClicked(kit::Button& button, LabelImgView& view) override;

    std::shared_ptr<Notice> notice;
    void setNotice(std::shared_ptr<Notice> value) { notice = std::move(value); }
    std::weak_ptr<NoticeViewDelegate> delegate;
    void setDelegate(std::weak_ptr<NoticeViewDelegate> value) { delegate = std::move(value); }
    const std::shared_ptr<LabelImgView>& labelImgView() const { return labelImgView_; }

private:
    std::shared_ptr<LabelImgView> labelImgView_;
};
