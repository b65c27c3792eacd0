// The report screens' hot paths: reading an area-code table of 3,000 lines, one look-up,
// building the route-plan report for a plan of 12 bus legs, and a merchant photo's way from a
// 4000 x 3000 JPEG to its upload bytes and checksum.
#include <benchmark/benchmark.h>

#include <string>

#include "context/data_extensions.h"
#include "feedback/records/area_code.h"
#include "feedback/screens/add_merchant_view.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "ui/base/view_helper.h"
#include "feedback/screens/debug_view.h"
#include "kit/ui/base/application.h"

namespace {

// Lines read "id 0code" with CRLF endings and code = 100 + id % 900, so id 1 gives "1 0101", id
// 900 gives "900 0100" and id 3000 gives "3000 0400".
std::string table3000() {
    std::string text;
    for (int id = 1; id <= 3000; ++id) text += std::to_string(id) + " 0" + std::to_string(100 + id % 900) + "\r\n";
    return text;
}

void BM_AreaCodeTableOf3000Lines(benchmark::State& state) {
    const std::string text = table3000();
    // The whole 3,000-line text is parsed again on each iteration.
    for (auto _ : state) benchmark::DoNotOptimize(AreaCode::initWithText(text));
}
BENCHMARK(BM_AreaCodeTableOf3000Lines)->Unit(benchmark::kMicrosecond);

void BM_AreaCodeLookup(benchmark::State& state) {
    auto table = AreaCode::initWithText(table3000());
    int id = 0;
    for (auto _ : state) {
        // Ids run modulo 3,100, so 0 and 3,001 to 3,099 are not in the table: 100 misses in every
        // 3,100 look-ups.
        benchmark::DoNotOptimize(table->getAreaCodeWithCityId(id % 3100));
        ++id;
    }
}
BENCHMARK(BM_AreaCodeLookup)->Unit(benchmark::kNanosecond);

void BM_RoutePlanReportOf12BusLegs(benchmark::State& state) {
    // The shared application is reached before any screen is made.
    kit::Application::shared();
    auto plan = std::make_shared<TrafficPlan>(1);
    for (int i = 0; i < 12; ++i) {
        auto step = std::make_shared<TrafficStep>();
        step->trafficStepType = TrafficStep::kBus;
        step->isNotSubway = 1;
        step->upStop = "站" + std::to_string(i);
        step->downStop = "站" + std::to_string(i + 1);
        // Line names are joined by 或 and a comma, so leg 3 gets "3路或103路,203路".
        step->buslineName = std::to_string(i) + "路或" + std::to_string(i + 100) + "路," + std::to_string(i + 200) + "路";
        step->lonArray = {113.2f, 113.3f};
        step->latArray = {23.1f, 23.2f};
        plan->trafficStepArray.push_back(step);
    }
    for (auto _ : state) {
        // A new screen is made on each iteration, and view() makes it build its view from the
        // plan.
        auto screen = DebugView::initWithType(1);
        screen->setTrafficPlan(plan);
        benchmark::DoNotOptimize(screen->view());
    }
}
BENCHMARK(BM_RoutePlanReportOf12BusLegs)->Unit(benchmark::kMicrosecond);

void BM_MerchantPhotoPath(benchmark::State& state) {
    kit::ImageContext bitmap({4000, 3000}, 1, true);
    for (int i = 0; i < 40; ++i) {
        // Forty stripes 100 pixels wide cover the 4000-pixel width, each with a colour taken from
        // the stripe index.
        bitmap.context().setFillColor({(i * 37 % 255) / 255.0f, (i * 91 % 255) / 255.0f, (i * 53 % 255) / 255.0f, 1});
        bitmap.context().fillRect({i * 100.0f, 0, 100, 3000});
    }
    // The JPEG is encoded once at quality 0.9; each iteration decodes it, scales it to the upload
    // size, compresses it and takes its MD5.
    const std::vector<uint8_t> camera = bitmap.image()->jpegData(0.9f);
    for (auto _ : state) {
        auto photo = kit::Image::fromBytes(camera);
        auto scaled = ViewHelper::imageWithImage(photo, AddMerchantView::scaledPhotoSize(photo->size()));
        auto bytes = AddMerchantView::compressedDataWithImage(*scaled);
        benchmark::DoNotOptimize(MD5String(bytes));
    }
}
BENCHMARK(BM_MerchantPhotoPath)->Unit(benchmark::kMillisecond);

}  // namespace
