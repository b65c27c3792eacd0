// The all-dishes view (sift column beside the dish table) and the list of my favourite dishes.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "channels/screens/dishes/dish_list_base.h"
#include "channels/screens/dishes/dish_views.h"
#include "kit/ui/containers/table_view.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit

// The whole menu: the 80-wide sift column on the left, the selected sift's dishes on the right,
// classification after classification.
class AllDishesView : public BaseDishesView,
                      public DishesSiftViewDelegate,
                      public kit::TableViewDataSource,
                      public kit::TableViewDelegate {
public:
    static constexpr float kSiftColumnWidth = 80;

    static std::shared_ptr<AllDishesView> initWithFrame(const kit::Rect& frame,
                                                        std::weak_ptr<BaseDishesViewDelegate> delegate);
    AllDishesView(const kit::Rect& frame, std::weak_ptr<BaseDishesViewDelegate> delegate);
    ~AllDishesView() override;
    std::string className() const override { return "AllDishesView"; }

    void showViewWithSignatureDishes(const std::shared_ptr<SignatureDishes>& dishes) override;
    // The rows of a sift, built once and kept.
    const std::vector<std::shared_ptr<AllDishCellDataSource>>& getDishesArrayWithDishesSift(const DishesSift& sift);
    void createDishesSiftView();
    void didSelectDishesSift(const std::shared_ptr<DishesSift>& sift) override;
    void didSelectDishesClassfication(int classficationId) override;
    void reloadDishesCellWithSignature(const std::shared_ptr<SignatureDish>& dish) override;
    // Over the whole menu, not only the sift shown.
    std::vector<std::shared_ptr<SignatureDish>> getSignatureDishImageArray() const override;

    int numberOfRows(kit::TableView&, int) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return kRowHeight; }
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    std::shared_ptr<kit::TableView> dishesTableView;
    std::shared_ptr<DishesSiftView> dishesSiftView;
    // Row lists by the sift id's decimal text.
    std::map<std::string, std::vector<std::shared_ptr<AllDishCellDataSource>>> dishesDataSourceDictionary;
    // The rows shown.
    std::vector<std::shared_ptr<AllDishCellDataSource>> dishRows;
    int selectedSiftIndex = 0;
    std::shared_ptr<SignatureDishes> signatureDishes;

private:
    void addDishesTableViewWithFrame(const kit::Rect& frame);
    // The first dish of each id, made once per menu.
    std::unordered_map<std::string, std::shared_ptr<SignatureDish>> dishIndex_;
};

// My favourite dishes of the place, or an encouraging picture when there are none.
class MyFavouriteDishesView : public BaseDishesView, public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    static std::shared_ptr<MyFavouriteDishesView> initWithFrame(const kit::Rect& frame,
                                                                std::weak_ptr<BaseDishesViewDelegate> delegate);
    MyFavouriteDishesView(const kit::Rect& frame, std::weak_ptr<BaseDishesViewDelegate> delegate)
        : BaseDishesView(frame, std::move(delegate)) {}
    std::string className() const override { return "MyFavouriteDishesView"; }

    void showViewWithDishesArray(std::vector<std::shared_ptr<SignatureDish>> dishes) override;
    void reloadDishesCellWithSignature(const std::shared_ptr<SignatureDish>& dish) override;

    int numberOfRows(kit::TableView&, int) override { return static_cast<int>(dishesDataSource.size()); }
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return kRowHeight; }
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override { table.deselectRow(path, true); }

    std::shared_ptr<kit::TableView> dishesTableView;
    std::shared_ptr<kit::View> emptyDishesView;

private:
    void addEmptyDishesViewWithFrame(const kit::Rect& frame);
    void addDishesTableWithFrame(const kit::Rect& frame);
};

// The dishes of a menu by id: the first record of each id.
std::unordered_map<std::string, std::shared_ptr<SignatureDish>> indexDishesById(const SignatureDishes& dishes);
