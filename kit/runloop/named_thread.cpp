/*
 * Wraps std::thread so the thread carries a name that the system reports, and joins on destruction
 * or move-assignment so a running thread is never left joinable and unowned.
 */
#include "kit/runloop/named_thread.h"

#include <pthread.h>

namespace kit {

NamedThread::NamedThread(std::string name, std::function<void()> body) : name_(std::move(name)) {
    // The name is cut to 15 characters because pthread names hold 16 bytes with the terminator;
    // the new thread names itself before running the body.
    thread_ = std::thread([shortName = name_.substr(0, 15), body = std::move(body)] {
        pthread_setname_np(pthread_self(), shortName.c_str());
        if (body) body();
    });
}

NamedThread::~NamedThread() { join(); }

NamedThread& NamedThread::operator=(NamedThread&& other) noexcept {
    if (this != &other) {
        join();
        name_ = std::move(other.name_);
        thread_ = std::move(other.thread_);
    }
    return *this;
}

void NamedThread::join() {
    if (!thread_.joinable()) return;
    // A thread that ends up destroying its own owner cannot join itself.
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    else
        thread_.join();
}

std::string NamedThread::currentName() {
    char buf[32] = {};
    if (pthread_getname_np(pthread_self(), buf, sizeof buf) != 0) return {};
    return buf;
}

}  // namespace kit
