#include "ui/lists/no_record_view.h"

#include "context/skin_config_manage.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "context/context.h"

NoRecordView::NoRecordView(const kit::Rect& frame, float yOff, const std::string& imageName,
                           const std::string& labelText)
    : kit::View(frame) {
    float screenWidth = Context::current().screenWidth();
    std::shared_ptr<kit::ImageView> imageView;
    std::shared_ptr<kit::Label> label;
    if (!imageName.empty()) {
        auto image = Context::current().image(imageName);
        kit::Size s = image ? image->size() : kit::Size{};
        imageView = kit::make<kit::ImageView>(kit::Rect((screenWidth - s.width) / 2, 0, s.width, s.height));
        imageView->image = image;
        addSubview(imageView);
    }
    if (!labelText.empty()) {
        label = kit::make<kit::Label>(kit::Rect(0, 0, screenWidth, 0));
        label->text = labelText;
        label->numberOfLines = 0;
        label->backgroundColor = kit::Color::clear();
        label->textAlignment = kit::TextAlignment::Center;
        label->textColor = Context::current().skin().get() ? Context::current().skin()->contentFontColor() : kit::Color::gray();
        label->font = kit::Font::system(14);
        label->sizeToFit();
        addSubview(label);
    }
    kit::Size imageSize = imageView ? imageView->frame().size : kit::Size{};
    kit::Size labelSize = label ? label->frame().size : kit::Size{};
    float imageY = yOff + (frame.size.height - imageSize.height - labelSize.height - 8) / 2;
    if (imageView) {
        kit::Rect f = imageView->frame();
        imageView->setFrame(kit::Rect(f.minX(), imageY, f.size.width, f.size.height));
    }
    if (label)
        label->setFrame(kit::Rect((screenWidth - labelSize.width) / 2, imageView ? imageY + imageSize.height : 0,
                                  labelSize.width, labelSize.height));
}
