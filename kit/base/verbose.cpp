/*
 * One process-wide atomic flag gates note(), so setVerbose and note may run on different threads.
 */
#include "kit/base/verbose.h"

#include <atomic>
#include <cstdio>

namespace kit {

namespace {
std::atomic<bool> g_verbose{false};
}  // namespace

void setVerbose(bool on) { g_verbose = on; }

bool verbose() { return g_verbose; }

void note(const std::string& line) {
    if (g_verbose) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace kit
