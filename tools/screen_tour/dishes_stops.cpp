// Screen tour stops of a place's dishes: the recommended-dish grid beside the dish filter column,
// and one dish's picture.
#include "channels/records/signature_dishes_result.h"
#include "channels/screens/dishes/dish_views.h"
#include "context/kovra_map_init.h"
#include "kit/gfx/image.h"
#include "protocol/images/img_cache.h"
#include "tests/support/channel_answers.h"
#include "tools/screen_tour/tour.h"
#include "ui/base/base_view_controller.h"

namespace {

std::vector<uint8_t> dishPicture(float red, float green, float blue, kit::Size size) {
    return testing_support::bandedPicture(kit::Color{red, green, blue, 1}, size);
}

// Each picture is written into the image cache under its dish's URL before any view is built. The
// URL's host is never served by the tour.
std::vector<std::shared_ptr<SignatureDish>> dishes(ImgCache& cache) {
    const char* names[] = {"水煮鱼", "回锅肉", "麻婆豆腐", "宫保鸡丁", "夫妻肺片"};
    std::vector<std::shared_ptr<SignatureDish>> out;
    for (int n = 0; n < 5; ++n) {
        auto dish = std::make_shared<SignatureDish>();
        dish->dishId = std::to_string(100 + n);
        dish->dishName = names[n];
        // Prices run from 28元 to 68元 and hit counts from 12 to 60.
        dish->dishPrice = std::to_string(28 + 10 * n) + "元";
        dish->hitCount = 12 * (n + 1);
        const std::string url = "http://dish.example/" + std::to_string(n) + ".png";
        dish->defaultPicture->setUrl(url);
        cache.writeToFileWithName(url, dishPicture(0.8f - 0.1f * n, 0.3f + 0.1f * n, 0.2f, {200, 150}));
        out.push_back(dish);
    }
    return out;
}

// Three sifts with ids 1 to 3, each with three classifications: the ids are n*10+c (0–2, 10–12,
// 20–22) and the names are like "热菜·1".
std::vector<std::shared_ptr<DishesSift>> sifts() {
    std::vector<std::shared_ptr<DishesSift>> out;
    const char* names[] = {"热菜", "凉菜", "汤羹"};
    for (int n = 0; n < 3; ++n) {
        auto sift = std::make_shared<DishesSift>();
        sift->siftId = n + 1;
        sift->siftName = names[n];
        for (int c = 0; c < 3; ++c) {
            auto section = std::make_shared<DishesClassfication>();
            section->classficationId = n * 10 + c;
            section->classficationName = std::string(names[n]) + "·" + std::to_string(c + 1);
            sift->classficationArray.push_back(section);
        }
        out.push_back(sift);
    }
    return out;
}

// A bare screen that gives each view a titled page to sit in; it reports its own class name.
class DishesHostController : public BaseViewController {
public:
    std::string className() const override { return "DishesHostController"; }
};

bool dishViews(Tour& tour) {
    auto& cache = *tour.context.imgCache();
    auto menu = dishes(cache);
    auto host = std::make_shared<DishesHostController>();
    tour.navigation->pushViewController(host, false);
    host->setTitle("推荐菜");
    // The grid and the sift column share the height h, which is the screen height less 64.
    const float w = tour.context.screenWidth(), h = tour.context.screenHeight() - 64;
    // The weak delegate is empty, so the grid has no delegate to call.
    auto grid = std::make_shared<RecommandDishesView>(kit::Rect(0, 0, w, h), std::weak_ptr<BaseDishesViewDelegate>{});
    grid->showViewWithDishesArray(menu);
    host->view()->addSubview(grid);
    tour.ui.advance(1);
    bool ok = tour.shoot("1020_dishes_grid.png");
    auto siftHost = std::make_shared<DishesHostController>();
    tour.navigation->pushViewController(siftHost, false);
    siftHost->setTitle("全部菜品");
    // The sift column is 80 wide, and its last argument is left empty.
    siftHost->view()->addSubview(DishesSiftView::initWithFrame(kit::Rect(0, 0, 80, h), sifts(), {}));
    tour.ui.advance(1);
    ok = tour.shoot("1022_dishes_sifts.png") && ok;
    // The picture screen shows the first dish, whose picture is already in the cache.
    auto picture = std::make_shared<DishesImageViewController>(menu[0]);
    tour.navigation->pushViewController(picture, false);
    tour.ui.advance(1);
    ok = tour.shoot("1021_dish_picture.png") && ok;
    // The add-photo button's choice: an album photo (no camera here) or cancel.
    picture->rightButtonItemClicked(nullptr);
    tour.ui.advance(1);
    return tour.shoot("1023_dish_photo_choice.png") && ok;
}

// Stop 1020 takes four shots, numbered 1020 to 1023.
TourStopRegistration dishViewsStop(1020, "a place's dishes", dishViews);

}  // namespace
