// The bus alarm's once-a-second check over 100 enabled alarms, none of them in range.
#include <benchmark/benchmark.h>

#include "tests/support/map_screen_world.h"
#include "transit/alarm_manager.h"
#include "transit/alarm_trigger.h"
#include "transit/alarms/alarm_entry.h"

namespace {

using testing_support::MapScreenWorld;

void BM_AlarmCheckOverHundredAlarms(benchmark::State& state) {
    MapScreenWorld w;
    w.fix(113.30, 23.12);
    auto& store = *w.context->alarmManager();
    for (int i = 0; i < 100; ++i) {
        // Distinct names, all about 30 km away.
        auto place = std::make_shared<Place>("站" + std::to_string(i), kit::Point{113.60f + 0.001f * i, 23.30f});
        store.addEntry(AlarmEntry::defaultAlarmWithStaton(place));
    }
    auto trigger = w.context->alarmTrigger();
    for (auto _ : state) trigger->p_checkAllAlarms();
    if (trigger->queue()) state.SkipWithError("an alarm rang");
}
BENCHMARK(BM_AlarmCheckOverHundredAlarms)->Unit(benchmark::kMicrosecond);

}  // namespace
