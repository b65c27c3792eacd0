// One channel of the nearby page: a coloured title with its icon and line, then its entries,
// three per row; the last entry opens the two-level merchant category chooser.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/base/view.h"
#include "search/screens/input/merchant_type_controller.h"

class MerchantTypeDataSource;

namespace kit {
class Button;
}

class ChannelCellViewDelegate {
public:
    virtual ~ChannelCellViewDelegate() = default;
    virtual void SelectedChannelWithName(const std::string& name) = 0;
};

class ChannelCellView : public kit::View, public MerchantTypeControllerProtocol {
    struct Token {};

public:
    static constexpr float kEntryHeight = 40;

    static std::shared_ptr<ChannelCellView> initWithDelegate(std::weak_ptr<ChannelCellViewDelegate> delegate,
                                                             const std::string& channelName,
                                                             std::vector<std::string> contentArray);
    ChannelCellView(Token, const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "ChannelCellView"; }

    // Tag -1 the title, otherwise the entry's position.
    void contentButtonClicked(int tag);
    void filterFinishedWithMainIndex(int mainIndex, int subIndex) override;
    static kit::Rect getRectWithContentIndex(int index);

    const std::string& channelName() const { return channelName_; }
    const std::vector<std::string>& contentArray() const { return contentArray_; }
    float viewTotalHeight() const { return viewTotalHeight_; }
    const std::shared_ptr<MerchantTypeDataSource>& merchantTypeDataSource() const { return merchantTypeDataSource_; }

    // Channel name -> title colour, title icon, first-level row of the merchant categories.
    static const std::map<std::string, unsigned>& titleColorDic();
    static const std::map<std::string, std::string>& titleImageDic();
    static const std::map<std::string, int>& titleLocationDic();

private:
    void addNameButton();
    void addContent();

    std::string channelName_;
    std::vector<std::string> contentArray_;
    float viewTotalHeight_ = 0;
    std::shared_ptr<MerchantTypeDataSource> merchantTypeDataSource_;
    std::weak_ptr<ChannelCellViewDelegate> delegate_;
};
