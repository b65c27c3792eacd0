// The bookmark screen (type 0) and the recent-browse screen (type 1): places and routes in two
// segments, newest first, opened, renamed, swiped away or cleared.
#pragma once

#include <memory>
#include <string>

#include "personal/screens/edit_alias_view.h"
#include "ui/base/base_view_controller.h"

class Bookmark;
class CustomSegmentedControl;
class NoRecordView;
class PoiBookMark;
class ShadowView;
class TrafficBookmark;

class BookmarkView : public BaseViewController, public EditAliasViewTarget {
public:
    static constexpr float kBarHeight = 45;

    explicit BookmarkView(int type);
    static std::shared_ptr<BookmarkView> initWithType(int type);
    std::string className() const override { return "BookmarkView"; }

    int type() const { return type_; }
    // Places when the place list has records, else routes when that list has, else places.
    int getSelectIndex() const;
    void segmentAction(CustomSegmentedControl& control);
    void setViewState();
    void deleteRecord(int row);
    void deleteAllRecord();
    void editAliasButtonClicked(kit::Control& sender);
    void okButtonClicked(const std::string& text, const AliasObject& object) override;
    void cancelButtonClicked() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;

    int numberOfRows(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    bool canEditRow(kit::TableView&, kit::IndexPath) override { return true; }
    void commitDelete(kit::TableView&, kit::IndexPath path) override { deleteRecord(path.row); }
    std::optional<std::string> titleForDeleteConfirmation(kit::TableView&, kit::IndexPath) override;

    const std::shared_ptr<CustomSegmentedControl>& segmentedControl() const { return segmentedControl_; }
    const std::shared_ptr<kit::TableView>& trafficTableView() const { return trafficTableView_; }
    const std::shared_ptr<NoRecordView>& noPoiRecordView() const { return noPoiRecordView_; }
    const std::shared_ptr<NoRecordView>& noTrafficRecordView() const { return noTrafficRecordView_; }
    const std::shared_ptr<EditAliasView>& editAliasView() const { return editAliasView_; }
    // The store of the selected segment.
    Bookmark* delegate() const;

protected:
    // The one editor of the screen, which it reuses for every rename.
    void makeAliasEditor();

private:
    const std::shared_ptr<PoiBookMark>& placeStore() const;
    const std::shared_ptr<TrafficBookmark>& routeStore() const;
    bool isPlaceTable(const kit::TableView& table) const { return &table == baseTableView.get(); }
    // "MD…" on the bookmark screen, "ME…" on the recent one.
    std::string code(const char* suffix) const;
    void openPlace(int index, int row);
    void openRoute(int index);
    void push(const std::shared_ptr<BaseViewController>& screen);

    int type_;
    int selected_ = 0;
    std::shared_ptr<ShadowView> switchView_;
    std::shared_ptr<CustomSegmentedControl> segmentedControl_;
    std::shared_ptr<kit::TableView> trafficTableView_;
    std::shared_ptr<NoRecordView> noPoiRecordView_, noTrafficRecordView_;
    std::shared_ptr<EditAliasView> editAliasView_;
    std::shared_ptr<kit::AlertView> clearAlert_;
};

// The recent-browse screen: a bookmark screen of type 1.
class RecentBrowserView : public BookmarkView {
public:
    RecentBrowserView() : BookmarkView(1) {}
    // Keeps the class name of its base: screens that look for the bookmark screen on the stack
    // find this one too.
    static std::shared_ptr<RecentBrowserView> initWithType(int);
};
