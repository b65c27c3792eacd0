// A std::thread with a name (seen in debuggers and `ps -L`), joined by its owner.
#pragma once

#include <functional>
#include <string>
#include <thread>

namespace kit {

class NamedThread {
public:
    NamedThread() = default;
    // Starts `body` at once on a new thread called `name` (cut to 15 bytes, the system limit).
    NamedThread(std::string name, std::function<void()> body);
    // Joins: a thread never outlives its owner.
    ~NamedThread();
    NamedThread(NamedThread&& other) noexcept = default;
    NamedThread& operator=(NamedThread&& other) noexcept;
    NamedThread(const NamedThread&) = delete;
    NamedThread& operator=(const NamedThread&) = delete;

    void join();
    bool joinable() const { return thread_.joinable(); }
    const std::string& name() const { return name_; }

    // The name of the calling thread.
    static std::string currentName();

private:
    std::string name_;
    std::thread thread_;
};

}  // namespace kit
