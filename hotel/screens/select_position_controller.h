// The position choice of the hotel search: an area or radius from the city's list, an area the
// server finds for a typed name, or one of the places it finds.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/records/picker_object.h"
#include "channels/screens/default_picker_data_source.h"
#include "hotel/screens/scroll_search_bar_view.h"
#include "search/records/poi.h"
#include "ui/base/base_view_controller.h"
#include "ui/pickers/custom_picker_view.h"
#include "ui/waiting/loading_animation_view.h"

class HotelCandidatePositionRequest;
class HotelCandidatePositionResult;
class RequestResult;

// What the position screen reports: exactly one of these, then it closes.
class SelectPositionDelegate {
public:
    virtual ~SelectPositionDelegate() = default;
    // A list row. subIndex -1 stands for the whole main row.
    virtual void filterFinishedWithMainIndex(int mainIndex, int subIndex) = 0;
    // An area the server matched to the typed text, with that text as its name.
    virtual void filterFinishedWithFilterIndex(int filterIndex, const std::string& filterName) = 0;
    virtual void filterFinishedWithPosition(const std::shared_ptr<Poi>& poi) = 0;
};

// A picker position as a main-column index and a sub-column index. resolveSubTap may return sub
// index -1 for the grouped top item, or (0, 0) when a grouped text matches no row.
class MainSubIndex {
public:
    MainSubIndex(int mainIndex, int subIndex) : mainIndex(mainIndex), subIndex(subIndex) {}
    int mainIndex, subIndex;
};

class SelectPositionController;

// The list page: the two-column picker over the scope rows, with all areas grouped by letter.
class SelectPositionView : public kit::View, public CustomPickerViewDelegate {
public:
    // Builds the view at once. The controller is held weakly.
    static std::shared_ptr<SelectPositionView> initWithCityId(int cityId, std::shared_ptr<DefaultPickerDataSource> dataSource,
                                                              std::weak_ptr<SelectPositionController> delegate);
    std::string className() const override { return "SelectPositionView"; }

    void reloadCustomPickerViewWithDataSource(std::shared_ptr<DefaultPickerDataSource> dataSource);
    void reloadRightScrollSearchBarViewWithDataSource(std::vector<std::shared_ptr<Poi>> places);
    int getIndexViewClickNum() const;

    void customPickerViewSelectMainIndex(CustomPickerView& picker, int mainIndex) override;
    void customPickerViewDidSelectedTableCell(CustomPickerView& picker, const std::string& text) override;
    void customPickerViewSelectSubIndexWithMainIndex(CustomPickerView& picker, int subIndex, int mainIndex) override;
    void needScrollEvent(kit::ScrollView& scrollView) override;
    // Turns grouping on as a side effect. Returns 0 when main row 0 has sub rows, otherwise -1.
    int mainIndexOfNeedGroupedSubTable() override;
    std::optional<std::string> addUngroupedItemOnGroupedSubTableTop() override;

    // The row a tap in the sub column stands for (grouped taps map back to their heading).
    MainSubIndex resolveSubTap(int mainIndex, int subIndex) const;

    const std::shared_ptr<CustomPickerView>& customPickerView() const { return customPickerView_; }
    const std::shared_ptr<ScrollSearchBarView>& scrollSearchBarView() const { return scrollSearchBarView_; }
    const std::shared_ptr<DefaultPickerDataSource>& dataSource() const { return dataSource_; }

private:
    void build(int cityId);
    void selectDefaults();

    // Weak, because the controller owns this view.
    std::weak_ptr<SelectPositionController> delegate_;
    std::shared_ptr<DefaultPickerDataSource> dataSource_;
    std::shared_ptr<CustomPickerView> customPickerView_;
    std::shared_ptr<ScrollSearchBarView> scrollSearchBarView_;
    // The last text sent by customPickerViewDidSelectedTableCell; empty until the first table cell
    // tap.
    std::string didSelectTableCellText_;
    bool needGroupSubTable_ = false;
    // The grouped main index, or -1 when no main index is grouped.
    int groupedMainIndex_ = -1;
};

class SelectPositionController : public BaseViewController,
                                 public ScrollSearchBarViewDelegate,
                                 public LoadingAnimationViewDelegate {
public:
    // Mode 0 "选择位置", 1 "切换位置". The delegate is held until the screen closes.
    SelectPositionController(int cityId, std::shared_ptr<PickerObject> pickerObject,
                             std::shared_ptr<SelectPositionDelegate> delegate, int positionMode);
    ~SelectPositionController() override;
    std::string className() const override { return "SelectPositionController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void reloadWithpickerObject(const std::shared_ptr<PickerObject>& pickerObject);
    // A row of the list.
    void leftViewAction(const MainSubIndex& index);
    void searchButtonClicked(const std::string& text) override;
    void historyTableCellSelected(const std::string& word) override;
    // Always true, so the search bar view may report a chosen place through
    // selectSpecificPositionFinishedWithPoi.
    bool respondsToSelectSpecificPosition() const override { return true; }
    void selectSpecificPositionFinishedWithPoi(const std::shared_ptr<Poi>& poi) override;
    void modalBlackBackGroundViewClosed() override;
    // Handles every answer to the candidate request, including failures, which arrive as a result
    // that is not a HotelCandidatePositionResult.
    void hotelDetailRetrieveDataRequestFinish(const std::shared_ptr<RequestResult>& result);

    const std::shared_ptr<SelectPositionView>& selectPositionView() const { return selectPositionView_; }
    const std::shared_ptr<HotelCandidatePositionRequest>& candidateRequest() const { return hotelCandidatePositionRequest_; }

private:
    void sendHotelCandidatePositionRequestWithText(const std::string& text);
    void logChoiceAndClose();
    void showAlert(const std::string& message);
    // The controller as a shared_ptr; valid only while a shared_ptr owns it.
    std::shared_ptr<SelectPositionController> self();

    int cityId_;
    std::shared_ptr<PickerObject> pickerObject_;
    // Reset when the screen closes, so the delegate lives no longer than the choice.
    std::shared_ptr<SelectPositionDelegate> delegate_;
    int positionMode_;
    std::shared_ptr<HotelCandidatePositionRequest> hotelCandidatePositionRequest_;
    std::shared_ptr<SelectPositionView> selectPositionView_;
    // Set by each reporting path before it calls the delegate; a later tap or answer then does
    // nothing.
    bool reported_ = false;
};
