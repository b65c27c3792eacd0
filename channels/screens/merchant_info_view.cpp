#include "channels/screens/merchant_info_view.h"

#include "kit/ui/controls/button.h"
#include "search/records/poi.h"
#include "ui/base/view_helper.h"

std::optional<std::string> MerchantInfoViewDataSourceImp::addressText() const {
    return result_ ? result_->addressText() : std::nullopt;
}

std::optional<std::string> MerchantInfoViewDataSourceImp::telText() const {
    return result_ ? result_->telText() : std::nullopt;
}

std::optional<std::string> MerchantInfoViewDataSourceImp::shopName() const {
    return result_ ? result_->shopName() : std::nullopt;
}

std::optional<std::string> MerchantInfoViewDataSourceImp::titleAccessoryText() const {
    if (!hasTitle_ || branchNum_ <= 1 || !scope_ || !result_) return std::nullopt;
    return *scope_ + std::to_string(branchNum_) + "家" + result_->shopDesText().value_or("分店");
}

MerchantInfoView::MerchantInfoView(const kit::Rect& rect, const std::shared_ptr<MerchantInfoViewDataSource>& dataSource,
                                   std::weak_ptr<MerchantInfoViewDelegate> delegate, bool)
    : kit::View(rect) {
    float y = 0, width = rect.size.width;
    if (dataSource) {
        int idx = dataSource->idx();
        auto address = dataSource->addressText();
        if (address && !address->empty()) {
            auto row = ViewHelper::getCellClickEffectTextRow({0, y, width, kRowHeight}, *address, [delegate, idx](kit::Button&) {
                if (auto d = delegate.lock()) d->addressTableItemClicked(idx);
            });
            addSubview(row);
            y += kRowHeight;
        }
        auto tel = dataSource->telText();
        if (tel && !tel->empty()) {
            auto row = ViewHelper::getCellClickEffectTextRow({0, y, width, kRowHeight}, *tel, [delegate, idx](kit::Button&) {
                if (auto d = delegate.lock()) d->telTableItemClicked(idx);
            });
            addSubview(row);
            y += kRowHeight;
        }
    }
    kit::Rect f = frame();
    f.size.height = y;
    setFrame(f);
}
