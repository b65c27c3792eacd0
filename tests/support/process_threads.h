// Counts this process's threads by name, for tests that check a thread has really ended.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

// Threads of this process whose name (as the system keeps it, 15 bytes at most) begins with
// `prefix`.
inline size_t threadsNamed(const std::string& prefix) {
    size_t n = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind(prefix, 0) == 0) ++n;
    }
    return n;
}

}  // namespace testing_support
