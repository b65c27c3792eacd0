// What the dish lists share: their rows and delegate, the choice of pictures still to fetch, and
// the classification table that the sift column opens under the chosen sift.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "channels/records/signature_dishes_result.h"
#include "channels/screens/dishes/dish_cells.h"
#include "kit/ui/base/view.h"
#include "kit/ui/containers/table_view.h"

namespace kit {
class Label;
}

class BaseDishesView : public kit::View {
public:
    static constexpr float kRowHeight = 89;

    BaseDishesView(const kit::Rect& frame, std::weak_ptr<BaseDishesViewDelegate> delegate)
        : kit::View(frame), dishesViewDelegate(std::move(delegate)) {}

    virtual void showViewWithSignatureDishes(const std::shared_ptr<SignatureDishes>&) {}
    virtual void showViewWithDishesArray(std::vector<std::shared_ptr<SignatureDish>>) {}
    virtual void reloadDishesCellWithSignature(const std::shared_ptr<SignatureDish>&) {}
    // The dishes shown whose picture is not in the image cache yet, in order.
    virtual std::vector<std::shared_ptr<SignatureDish>> getSignatureDishImageArray() const;
    // The dish has a picture address and the image cache lacks it.
    static bool needDownloadImage(const SignatureDish& dish);
    // The dishes among these that need their picture: the cache folder is listed once, not
    // asked file by file.
    static std::vector<std::shared_ptr<SignatureDish>> dishesMissingPictures(
        const std::vector<std::shared_ptr<SignatureDish>>& dishes);

    std::weak_ptr<BaseDishesViewDelegate> dishesViewDelegate;
    std::vector<std::shared_ptr<SignatureDish>> dishesDataSource;
    bool dishesDataExist = false;
};

class DishesClassficationDelegate {
public:
    virtual ~DishesClassficationDelegate() = default;
    virtual void didSelectDishesClassfication(const std::shared_ptr<DishesClassfication>& classfication) = 0;
};

// The classifications of one sift, 45-high rows, one highlighted; it keeps the highlighted row
// in sight when the dish table moves the highlight.
class DishesClassficationView : public kit::TableView, public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    static constexpr float kRowHeight = 45;

    static std::shared_ptr<DishesClassficationView> initWithFrame(const kit::Rect& frame,
                                                                  std::shared_ptr<DishesSift> sift,
                                                                  std::weak_ptr<DishesClassficationDelegate> delegate);
    DishesClassficationView(const kit::Rect& frame, std::shared_ptr<DishesSift> sift,
                            std::weak_ptr<DishesClassficationDelegate> delegate);
    std::string className() const override { return "DishesClassficationView"; }

    void highlightClassficationCellWithClassficationId(int classficationId);
    void reloadCellsWithPrevIndex(int prevIndex, int highlightIndex);
    std::shared_ptr<kit::Label> createLabelWithName(const std::string& name, const kit::Rect& cellFrame) const;
    // A tap on the row.
    void selectRow(size_t row);
    int highlightedRow() const { return highlightIndex; }

    int numberOfRows(kit::TableView&, int) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return kRowHeight; }
    void didSelectRow(kit::TableView&, kit::IndexPath path) override;

    std::shared_ptr<DishesSift> dishesSift;
    std::weak_ptr<DishesClassficationDelegate> dishesClassficationDelegate;
    int highlightIndex = 0;
};
