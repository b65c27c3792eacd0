// What this process runs and has loaded: its threads by name, for tests that check a thread has
// really ended, and the libraries it has mapped, for tests that check one is loaded only when used.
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

// Whether a library whose file name contains `library` is mapped into this process.
inline bool libraryMapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(library) != std::string::npos) return true;
    return false;
}

}  // namespace testing_support
