// A sample screen built from the shared screen pieces, for the screen tour and the end-to-end
// test: a validating phone form (an accepted one waits behind a cancellable indicator), a keyword
// note, a sort choice from a table mask and a load-more list whose pages come from a server of
// text lines ("title<TAB>picture URL" per row; "more" as the last line while more pages exist),
// with its pictures downloaded once into the image cache and a tap-to-reload view when the first
// page fails.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/http_connection.h"
#include "ui/base/base_view_controller.h"
#include "ui/waiting/loading_animation_view.h"
#include "ui/masks/mask_view_with_table.h"
#include "ui/inputs/text_field_tip_delegate_object.h"
#include "ui/lists/ui_table_view_pull.h"

class BorderTextFieldView;
class DefaultTableDataSource;
class FindImageRequest;
class POINoResultView;
class QXTextView;
class RTLabel;

namespace testing_support {

class ComponentSampleScreen : public BaseViewController,
                              public TextFieldTipDelegateProtocol,
                              public UITableViewScrollDelegate,
                              public LoadingAnimationViewDelegate,
                              public MaskViewWithTableDelegate {
public:
    static constexpr const char* kTitle = "组件示例";
    static constexpr const char* kPhoneTip = "请输入11位手机号";
    static constexpr float kListTop = 150;

    // pageUrl: the page address; the page number is sent as "page=N".
    static std::shared_ptr<ComponentSampleScreen> create(std::string pageUrl);
    explicit ComponentSampleScreen(std::string pageUrl) : pageUrl_(std::move(pageUrl)) {}
    std::string className() const override { return "ComponentSampleScreen"; }

    void viewDidLoad() override;
    void rightButtonItemClicked(kit::Control* sender) override;

    // Form.
    std::optional<bool> textFieldTextIsValidate(kit::TextField& field) override;
    std::optional<std::string> getTipMessage(kit::TextField& field) override;
    // Submitting: the fields are checked; true when all are valid.
    bool submitted = false;
    // An accepted form waits behind the modal indicator; its cross cancels the submit.
    void modalBlackBackGroundViewClosed() override { submitCancelled = true; }
    bool submitCancelled = false;
    const std::shared_ptr<LoadingAnimationView>& waiting() const { return waiting_; }

    // Sort choice: the button opens a table mask of kSortNames.
    static constexpr const char* kSortNames[] = {"默认排序", "距离最近", "人气最高"};
    void sortButtonClicked();
    void maskTableCellClicked(int row) override { sortChoice_ = row; }
    int sortChoice() const { return sortChoice_; }
    const std::shared_ptr<kit::Button>& sortButton() const { return sortButton_; }
    const std::shared_ptr<MaskViewWithTable>& sortMask() const { return sortMask_; }

    // List.
    void scrollViewDidScroll(kit::ScrollView&) override;
    void scrollViewDidEndDragging(kit::ScrollView&, bool) override;
    void hasScrolledToBottom(UITableViewPull& table) override;
    void loadPage(int page);
    int pagesLoaded() const { return pagesLoaded_; }
    const std::vector<std::string>& pictureUrls() const { return pictureUrls_; }
    // The last page request failed.
    bool netError() const { return netError_; }
    // Shown over the empty list when the first page failed; a tap asks again.
    const std::shared_ptr<POINoResultView>& reloadView() const { return reloadView_; }
    // Rows show their picture once it is in the image cache.
    void willDisplayCell(kit::TableView&, kit::TableViewCell& cell, kit::IndexPath path) override;
    int picturesArrived() const { return picturesArrived_; }

    const std::shared_ptr<BorderTextFieldView>& phoneField() const { return phoneField_; }
    const std::shared_ptr<RTLabel>& note() const { return note_; }
    const std::shared_ptr<UITableViewPull>& list() const { return list_; }
    const std::shared_ptr<DefaultTableDataSource>& rows() const { return rows_; }

protected:
    // Hooks for what a page brings (pictures, error views).
    virtual void pageArrived(size_t firstNewRow);
    virtual void pageFailed();

private:
    void pageFinished(HttpConnection&, const std::vector<uint8_t>& body);
    void pageFailedToLoad(HttpConnection&);
    void showPicture(kit::TableViewCell& cell, size_t row) const;
    void reloadTapped();

    std::string pageUrl_;
    std::shared_ptr<TextFieldTipDelegateObject> fieldDelegate_;
    std::shared_ptr<BorderTextFieldView> phoneField_;
    std::shared_ptr<RTLabel> note_;
    std::shared_ptr<QXTextView> caption_;
    std::shared_ptr<UITableViewPull> list_;
    std::shared_ptr<DefaultTableDataSource> rows_;
    std::unique_ptr<HttpConnection> connection_;
    std::vector<std::string> pictureUrls_;
    std::vector<std::shared_ptr<FindImageRequest>> pictureRequests_;
    int picturesArrived_ = 0;
    std::shared_ptr<LoadingAnimationView> waiting_;
    std::shared_ptr<kit::Button> sortButton_;
    std::shared_ptr<MaskViewWithTable> sortMask_;
    int sortChoice_ = 0;
    std::shared_ptr<POINoResultView> reloadView_;
    int pagesLoaded_ = 0;
    int loadingPage_ = 0;
    bool netError_ = false;
};

}  // namespace testing_support
