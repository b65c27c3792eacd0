// The dishes screen's hot paths: a menu of 2,000 dishes in 90 classifications with 500
// favourites in the store, its marks and counts filled and the all-dishes view built; and the
// missing-picture choice over 200 rows of which half are cached.
#include <benchmark/benchmark.h>

#include "bench/support/phone_world.h"
#include "channels/screens/dishes/dish_lists.h"
#include "channels/screens/dishes/dishes_main_view_controller.h"
#include "kit/gfx/image.h"
#include "personal/stores/favor_manager.h"
#include "protocol/images/img_cache.h"
#include "search/records/poi.h"
#include "tests/support/map_screen_world.h"

namespace {

using testing_support::MapScreenWorld;

// Builds a menu of `dishes` dishes with ids counting up from 900000 and `classifications` sections
// spread over six sifts. Section c takes every dish whose index is congruent to c modulo
// `classifications`, so each dish lands in exactly one section. For menu(2000, 90), section 0
// holds dishes 0, 90, 180 and so on, section 89 holds 89, 179 and so on, and each sift gets 15
// sections.
std::shared_ptr<SignatureDishesResult> menu(int dishes, int classifications) {
    auto result = std::make_shared<SignatureDishesResult>();
    auto& m = *result->signatureDishes;
    for (int n = 0; n < dishes; ++n) {
        auto d = std::make_shared<SignatureDish>();
        // These ids match the ones put in the favour store, 900000 + 4n for n below 500, so every
        // fourth of the 2,000 dishes is a favourite.
        d->dishId = std::to_string(900000 + n);
        d->dishName = "菜" + std::to_string(n);
        // Hit counts cycle through 0..49, so the counts to be filled differ from dish to dish.
        d->hitCount = n % 50;
        d->defaultPicture->setUrl("http://pic.example/dish" + std::to_string(n) + ".jpg");
        m.signatureDishArray.push_back(d);
    }
    // Six sifts of 15 classifications; the dishes dealt round them.
    for (int s = 0; s < 6; ++s) {
        auto sift = std::make_shared<DishesSift>();
        sift->siftId = s;
        sift->siftName = "类" + std::to_string(s);
        m.dishesSiftArray.push_back(sift);
    }
    for (int c = 0; c < classifications; ++c) {
        auto section = std::make_shared<DishesClassfication>();
        section->classficationId = c;
        for (int n = c; n < dishes; n += classifications) section->dishesIdArray.push_back(std::to_string(900000 + n));
        // Section c goes to sift c % 6, which relies on exactly six sifts having been pushed
        // above.
        m.dishesSiftArray[static_cast<size_t>(c % 6)]->classficationArray.push_back(section);
    }
    return result;
}

void BM_StatesFilledAndAllDishesBuilt(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup(false));
    auto store = FavorManager::sharedFavorManager();
    for (int n = 0; n < 500; ++n) {
        store->addZanFavorWithId(std::to_string(900000 + 4 * n));
        // This runs after each odd n, which makes 250 calls interleaved with the 500 additions.
        if (n % 2) store->allZanFavorSuccess();
    }
    auto place = std::make_shared<Poi>();
    for (auto _ : state) {
        // A fresh menu and controller are made outside the timing each round, so every timed round
        // starts from unfilled marks and counts.
        state.PauseTiming();
        place->allDishesResult = menu(2000, 90);
        auto screen = std::make_shared<DishesMainViewController>(place, false);
        state.ResumeTiming();
        // The timed part fills the states, builds a 320 x 523 all-dishes view from the same menu,
        // and lays it out.
        screen->fillAllDishesState();
        auto view = AllDishesView::initWithFrame(kit::Rect(0, 0, 320, 523), {});
        view->showViewWithSignatureDishes(place->allDishesResult->signatureDishes);
        view->layoutIfNeeded();
        benchmark::DoNotOptimize(view->dishRows.size());
    }
}
BENCHMARK(BM_StatesFilledAndAllDishesBuilt)->Unit(benchmark::kMillisecond);

void BM_MissingPicturesOf200Rows(benchmark::State& state) {
    MapScreenWorld w(bench_support::phoneSetup(false));
    auto dishes = menu(200, 6)->signatureDishes->signatureDishArray;
    // One blank 8 x 8 PNG serves as the cached body for every cached picture.
    const auto png = kit::Image::blank({8, 8}, 1, true)->pngData();
    // Only even indices are cached: 100 of the 200 rows have a picture on disk, and the 100 odd
    // rows have none.
    for (size_t n = 0; n < dishes.size(); n += 2) w.context->imgCache()->writeToFileWithName(dishes[n]->defaultPicture->url(), png);
    for (auto _ : state) {
        // Only the choice itself is timed, since the cache is filled once before the loop.
        auto missing = BaseDishesView::dishesMissingPictures(dishes);
        benchmark::DoNotOptimize(missing.size());
    }
}
BENCHMARK(BM_MissingPicturesOf200Rows)->Unit(benchmark::kMicrosecond);

}  // namespace
