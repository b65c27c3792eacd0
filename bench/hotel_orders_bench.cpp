// The hotel order store: a synchronisation of fifty server records (decoded, added, both archives
// written), loading a hundred stored orders, and one order request built and enciphered.
#include <benchmark/benchmark.h>

#include "hotel/requests/hotel_order_create_request.h"
#include "hotel/requests/hotel_order_operate_request.h"
#include "hotel/stores/hotel_order_list_manager.h"
#include "kit/base/paths.h"
#include "protocol/decode_xobject.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xobject_writer.h"

namespace {

using testing_support::XValue;

// Builds one stored order as a map of numbered fields. Order i's times are i days apart
// (86,400,000 ms each); field 14 is 18 hours (64,800,000 ms) after the base time and field 16 is
// one day after it.
XValue record(int i) {
    const int64_t ms = 1418256000000 + int64_t{i} * 86400000;
    return XValue::map({{1, XValue::text("ORDER" + std::to_string(i))},
                        {2, XValue::integer(ms)},
                        {3, XValue::integer(2)},
                        {4, XValue::text("H" + std::to_string(i))},
                        {5, XValue::text("栖云快捷酒店（体育西路店）")},
                        {6, XValue::text("广州市天河区体育西路103号")},
                        {7, XValue::integer(11333000)},
                        {8, XValue::integer(2314000)},
                        {9, XValue::text("020-03888888|020-03888889")},
                        {10, XValue::text("高级大床房")},
                        {12, XValue::real(598.5)},
                        {13, XValue::integer(3)},
                        {14, XValue::integer(ms + 64800000)},
                        {15, XValue::integer(ms)},
                        {16, XValue::integer(ms + 86400000)},
                        {18, XValue::text("张三/李四")}});
}

// The answer carries status 200 under key 0 and the `count` records under key 2 as a tagged array,
// encoded to bytes once before timing.
std::vector<uint8_t> syncAnswer(int count) {
    std::vector<XValue> records;
    for (int i = 0; i < count; ++i) records.push_back(record(i));
    return XValue::map({{0, XValue::integer(200)}, {2, XValue::array(0x21, std::move(records))}}).encode();
}

void BM_SynchronisationOfFiftyRecords(benchmark::State& state) {
    testing_support::TempDir docs;
    // The documents folder points at a temporary directory, so the store's files land there and
    // are removed with it; reset() restores the folder at the end.
    kit::Paths::setDocuments(docs.path());
    const auto bytes = syncAnswer(50);
    for (auto _ : state) {
        state.PauseTiming();
        // The store is made outside the timing, so only decoding, parsing and adding are measured.
        auto store = SingletonBaseManager::make<HotelOrderListManager>();
        state.ResumeTiming();
        auto map = xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes));
        HotelOrderSyncOperateResult result;
        result.parseResultWithXmap(*map);
        store->addSyncedObjects(result.orderArray);
        // A count other than 50 means records were dropped or duplicated, and the benchmark
        // reports an error.
        if (store->getAllObjectCount() != 50) state.SkipWithError("records lost");
        state.PauseTiming();
        // Clearing and saving outside the timing leaves an empty stored state, so the next round's
        // store does not begin with these 50 orders.
        store->objectArray.clear();
        store->save();
        state.ResumeTiming();
    }
    kit::Paths::reset();
}
BENCHMARK(BM_SynchronisationOfFiftyRecords)->Unit(benchmark::kMillisecond);

void BM_LoadingAHundredOrders(benchmark::State& state) {
    testing_support::TempDir docs;
    kit::Paths::setDocuments(docs.path());
    {
        auto store = SingletonBaseManager::make<HotelOrderListManager>();
        const auto bytes = syncAnswer(100);
        auto map = xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes));
        HotelOrderSyncOperateResult result;
        result.parseResultWithXmap(*map);
        store->addSyncedObjects(result.orderArray);
    }
    for (auto _ : state) {
        // Each round makes a new store, which must read back the 100 stored orders for the count
        // check to pass.
        auto store = SingletonBaseManager::make<HotelOrderListManager>();
        if (store->getAllObjectCount() != 100) state.SkipWithError("records lost");
    }
    kit::Paths::reset();
}
BENCHMARK(BM_LoadingAHundredOrders)->Unit(benchmark::kMillisecond);

void BM_OrderRequestBuiltAndEnciphered(benchmark::State& state) {
    auto request = std::make_shared<HotelOrderCreateRequest>();
    // Comma operators chain the assignments; every field is set once, before the loop.
    request->hotelid = "VH0", request->brand = "77", request->roomtype = "R0", request->pkgid = "P0";
    request->checkindate = "2014-12-11", request->checkoutdate = "2014-12-12", request->rtime = "2014-12-11 18:00:00";
    request->numrooms = "2", request->totalprice = "1197.000000", request->username = "张三";
    request->mobile = "15400138000", request->membernum = "M42", request->guests = "张三;李四";
    request->guesttype = "2", request->vendorid = "3", request->bankname = "长桥银行";
    request->creditcardno = "6225880137706868", request->verifycode = "123", request->validyear = "2016";
    request->validmonth = "3", request->cardholdername = "张三", request->idcardtype = "身份证";
    request->idcardno = "11010519491231002X";
    // Only building and enciphering the query body is timed, and its result is kept alive.
    for (auto _ : state) benchmark::DoNotOptimize(request->encryptedQueryBody());
}
BENCHMARK(BM_OrderRequestBuiltAndEnciphered)->Unit(benchmark::kMicrosecond);

}  // namespace
