// Building, compressing and enciphering the body of a typical request (a place record read with
// the device in the request's city), as every send does on the main thread.
#include <benchmark/benchmark.h>

#include <memory>

#include "context/kovra_map_init.h"
#include "kit/base/paths.h"
#include "protocol/data_operate_request.h"
#include "tests/support/temp_dir.h"
#include "tests/support/source_paths.h"

namespace {

void BM_BuildCompressEncipherRequest(benchmark::State& state) {
    testing_support::TempDir docs;
    kit::Paths::setDocuments(docs.path());
    kit::Paths::setResources(testing_support::sourceResources());
    KovraMapInit::Options options;
    options.withMap = false;
    options.withScreens = false;
    auto context = std::make_unique<KovraMapInit>(options);
    BaseRequest::setDeviceLocationSource([] { return MapPoint{116.397773f, 39.908692f}; });

    auto request = std::make_shared<RetrieveDataOperateRequest>();
    request->setC(1);
    request->setDty(1);
    request->setSubty(2);
    request->setDataId(std::string("B000A7BD6C"));
    request->setNf(std::string("000102030405060708090a0b0c0d0e0f10111213"));
    request->dsrc = "weixin";
    size_t bytes = 0;
    for (auto _ : state) {
        auto body = request->encryptedQueryBody();
        bytes = body.size();
        benchmark::DoNotOptimize(body.data());
    }
    state.counters["parameter_chars"] = static_cast<double>(request->requestParameter().size());
    state.counters["body_bytes"] = static_cast<double>(bytes);

    BaseRequest::setDeviceLocationSource(nullptr);
    context.reset();
    kit::Paths::reset();
}
BENCHMARK(BM_BuildCompressEncipherRequest);

}  // namespace
