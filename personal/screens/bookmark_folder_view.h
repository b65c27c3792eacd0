// The bookmark picker: the bookmarked places, newest first; a chosen one goes to the delegate.
#pragma once

#include <memory>

#include "ui/base/base_view_controller.h"

class Poi;

class BookmarkFolderViewDelegate {
public:
    virtual ~BookmarkFolderViewDelegate() = default;
    virtual void didSelectPoi(const std::shared_ptr<Poi>& poi) = 0;
};

class BookmarkFolderView : public BaseViewController {
public:
    explicit BookmarkFolderView(std::weak_ptr<BookmarkFolderViewDelegate> delegate) : delegate_(std::move(delegate)) {}
    static std::shared_ptr<BookmarkFolderView> initWithDelegate(std::weak_ptr<BookmarkFolderViewDelegate> delegate) {
        return std::make_shared<BookmarkFolderView>(std::move(delegate));
    }
    std::string className() const override { return "BookmarkFolderView"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;

private:
    // The rows' records, newest first, as indexes into the bookmark store.
    void reloadRows();

    std::weak_ptr<BookmarkFolderViewDelegate> delegate_;
    std::vector<size_t> recordIndexes_;
};
