// The bookmark picker of the address inputs: the bookmarked places, newest first; the chosen
// one, decoded, goes to the delegate and the picker stays.
#pragma once

#include <memory>

#include "ui/base/base_view_controller.h"

class Poi;
namespace kit {
class Label;
}

class BookmarkFolderViewDelegate {
public:
    virtual ~BookmarkFolderViewDelegate() = default;
    virtual void didSelectPoi(const std::shared_ptr<Poi>& poi) = 0;
};

class BookmarkFolderView : public BaseViewController {
public:
    static constexpr float kRowHeight = 60;

    explicit BookmarkFolderView(std::weak_ptr<BookmarkFolderViewDelegate> delegate);
    static std::shared_ptr<BookmarkFolderView> initWithDelegate(std::weak_ptr<BookmarkFolderViewDelegate> delegate) {
        return std::make_shared<BookmarkFolderView>(std::move(delegate));
    }
    std::string className() const override { return "BookmarkFolderView"; }

    const std::weak_ptr<BookmarkFolderViewDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<BookmarkFolderViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<kit::Label>& recordLabel() const { return recordLabel_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    int numberOfRows(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return kRowHeight; }
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;

private:
    // The place shown in a row: newest first.
    std::shared_ptr<Poi> poiAtRow(int row) const;

    std::weak_ptr<BookmarkFolderViewDelegate> delegate_;
    std::shared_ptr<kit::Label> recordLabel_;
};
