// Places telephone calls for the screens: one number at once, several offered in a sheet.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/device/url_opener.h"
#include "kit/ui/containers/action_sheet.h"
#include "kit/ui/containers/alert_view.h"

class PhoneCaller : public kit::ActionSheetDelegate, public std::enable_shared_from_this<PhoneCaller> {
public:
    static constexpr int kMaxNumbersInSheet = 5;
    static constexpr const char* kSheetTitle = "拨打电话";

    // One number is dialled at once, without a sheet; an empty list does nothing.
    void showCallerWithPhoneNumber(const std::string& number, std::weak_ptr<kit::AlertViewDelegate> alertDelegate);
    void showCallerWithPhoneNumbers(const std::vector<std::string>& numbers,
                                    std::weak_ptr<kit::AlertViewDelegate> alertDelegate);
    // A sheet of the first five numbers and a last cancel button, also for one number.
    void showCallerWithTitle(const std::string& title, const std::string& number,
                             std::weak_ptr<kit::AlertViewDelegate> alertDelegate);
    void showCallerWithTitle(const std::string& title, const std::vector<std::string>& numbers,
                             std::weak_ptr<kit::AlertViewDelegate> alertDelegate);

    void actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int index) override;

    void dailingSkipSheet(const std::string& number, std::weak_ptr<kit::AlertViewDelegate> alertDelegate);
    // "转" (extension) becomes two dialling pauses; a number that does not form a "tel:" address,
    // or a device that cannot call, gets the alert asking for a SIM card.
    void dialing(const std::string& number);

    // Where "tel:" addresses go: the system's dialler, which confirms each call itself.
    std::shared_ptr<kit::UrlOpener> urlOpener = std::make_shared<kit::RecordingUrlOpener>();
    const std::shared_ptr<kit::ActionSheet>& actionSheet() const { return actionSheet_; }
    const std::vector<std::string>& numberArray() const { return numberArray_; }

private:
    void dismissShownSheet();

    std::shared_ptr<kit::ActionSheet> actionSheet_;
    std::vector<std::string> numberArray_;
    std::weak_ptr<kit::AlertViewDelegate> delegate_;
};
