// The error-report menu of a place: eight kinds of error in three groups; six open a form, the
// duplicated place and the wrong map position are reported at once.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "feedback/records/area_code.h"
#include "feedback/requests/report_error_request.h"
#include "kit/ui/containers/table_view.h"
#include "search/records/poi.h"
#include "ui/base/base_view_controller.h"
#include "ui/waiting/loading_animation_view.h"

class CellTableView;
class FeedbackResult;
class TableCellViewDataSource;

namespace kit {
class ScrollView;
}

class ReportErrorViewDatasource {
public:
    virtual ~ReportErrorViewDatasource() = default;
    // YES when the place has no phone number: the second row offers to add one.
    virtual bool showAddTel() = 0;
};

class ReportErrorViewDelegate {
public:
    virtual ~ReportErrorViewDelegate() = default;
    virtual void itemClickedWithReportErrorType(int type) = 0;
};

class ReportErrorView : public kit::View, public kit::TableViewDelegate {
public:
    // Report types, as the menu, the delegate and the action log number them.
    enum Type { kName = 0, kPhone = 1, kAddPhone = 2, kMissing = 3, kAddress = 4, kDuplicated = 5, kLocation = 6, kOther = 7 };
    static constexpr float kGroupGap = 7;
    static constexpr float kRowHeight = 45;

    static std::shared_ptr<ReportErrorView> initWithDataSource(std::weak_ptr<ReportErrorViewDatasource> dataSource,
                                                               std::weak_ptr<ReportErrorViewDelegate> delegate);
    ReportErrorView();
    ~ReportErrorView() override;
    std::string className() const override { return "ReportErrorView"; }

    std::optional<float> heightForRow(kit::TableView& table, kit::IndexPath path) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    // The type of a row of a group (0 to 2).
    int typeOfRow(int group, int row);

    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
    const std::array<std::shared_ptr<CellTableView>, 3>& tables() const { return tables_; }
    const std::array<std::vector<std::string>, 3>& titles() const { return titles_; }

private:
    void build();

    std::weak_ptr<ReportErrorViewDatasource> dataSource_;
    std::weak_ptr<ReportErrorViewDelegate> delegate_;
    std::shared_ptr<kit::ScrollView> scrollView_;
    std::array<std::shared_ptr<CellTableView>, 3> tables_;
    std::array<std::shared_ptr<TableCellViewDataSource>, 3> tableDataSources_;
    std::array<std::vector<std::string>, 3> titles_;
};

class ReportErrorViewController : public BaseViewController,
                                  public ReportErrorViewDatasource,
                                  public ReportErrorViewDelegate,
                                  public LoadingAnimationViewDelegate {
public:
    // Made as the place detail makes it, with the place it shows.
    explicit ReportErrorViewController(std::shared_ptr<Poi> poi);
    static std::shared_ptr<ReportErrorViewController> initWithPoi(std::shared_ptr<Poi> poi) {
        return std::make_shared<ReportErrorViewController>(std::move(poi));
    }
    ~ReportErrorViewController() override;
    std::string className() const override { return "ReportErrorViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    bool showAddTel() override;
    void itemClickedWithReportErrorType(int type) override;
    void modalBlackBackGroundViewClosed() override;
    void requestFinished(const std::shared_ptr<FeedbackResult>& result);

    // The area code of the city at the place, followed by "-"; empty when unknown.
    std::string areaCodeText() const;

    std::shared_ptr<Poi> poi;
    const std::shared_ptr<ReportErrorView>& reportErrorView() const { return reportErrorView_; }
    const std::shared_ptr<ReportErrorRequest>& reportErrorRequest() const { return reportErrorRequest_; }
    bool anyControllerPushed() const { return anyControllerPushed_; }

private:
    void sendReportErrorRequestWithType(int type);
    std::string poiUid() const;

    std::shared_ptr<ReportErrorView> reportErrorView_;
    std::shared_ptr<ReportErrorRequest> reportErrorRequest_;
    std::shared_ptr<AreaCode> areaCode_;
    bool anyControllerPushed_ = false;
};
