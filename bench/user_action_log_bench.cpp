// Recording 10,000 user actions in the action log, written to its file in blocks (with the
// file forced to storage at each block), as the screens record them one tap at a time.
#include <benchmark/benchmark.h>

#include <string>

#include "kit/base/date.h"
#include "kit/base/paths.h"
#include "protocol/user_behavior_request.h"
#include "tests/support/temp_dir.h"

namespace {

void BM_RecordTenThousandActions(benchmark::State& state) {
    testing_support::TempDir docs;
    kit::Paths::setDocuments(docs.path());
    double now = 1418261400;
    kit::Date::setClock([&now] { return now; });
    static const char* const kCodes[] = {"SBA-咖啡", "EFB", "MAQ", "DAB", "TCA-12", "SCA-3-东方广场"};
    int64_t records = 0;
    for (auto _ : state) {
        UserBehaviorRequest log;
        for (int i = 0; i < 10000; ++i) {
            now += 0.25;  // a quick user: four actions a second
            log.addRecord(kCodes[i % std::size(kCodes)]);
        }
        log.writeRecordToFile();
        records += 10000;
    }
    state.SetItemsProcessed(records);
    kit::Date::setClock(nullptr);
    kit::Paths::reset();
}
BENCHMARK(BM_RecordTenThousandActions)->Unit(benchmark::kMillisecond);

}  // namespace
