// Readers/writer lock: readers share it, a waiting writer holds back new readers.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/qx_lock.h"

namespace {

// The latch opens only when all four readers hold the lock at once, so readers that excluded each
// other would hang here. The final write lock shows every reader released.
TEST(ReadersWriterLock, ReadersHoldItTogether) {
    qx_readers_writer_lock lock;
    const int kReaders = 4;
    std::latch all_inside(kReaders);
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i)
        readers.emplace_back([&] {
            qx_rw_read_lock(&lock);
            all_inside.arrive_and_wait();  // only returns when every reader holds the lock at once
            qx_rw_read_unlock(&lock);
        });
    for (std::thread& t : readers) t.join();
    qx_rw_write_lock(&lock);
    qx_rw_write_unlock(&lock);
}

// Reads writer_count under its own guard, so polling it does not race a writer registering itself.
int _writers_waiting(qx_readers_writer_lock* lock) {
    lock->writer_count_guard.acquire();
    int n = lock->writer_count;
    lock->writer_count_guard.release();
    return n;
}

// One reader holds the lock and a writer then waits. A later reader must queue behind the writer,
// and the writer runs only once the first reader unlocks.
TEST(ReadersWriterLock, WaitingWriterBlocksNewReadersAndHoldersFinishFirst) {
    qx_readers_writer_lock lock;
    std::mutex order_mutex;
    std::vector<std::string> order;
    auto record = [&](const char* what) {
        std::lock_guard<std::mutex> guard(order_mutex);
        order.push_back(what);
    };

    qx_rw_read_lock(&lock);  // the reader already inside
    std::thread writer([&] {
        qx_rw_write_lock(&lock);
        record("writer");
        qx_rw_write_unlock(&lock);
    });
    while (_writers_waiting(&lock) == 0) std::this_thread::yield();

    std::atomic<bool> late_reader_in{false};
    std::thread late_reader([&] {
        qx_rw_read_lock(&lock);
        late_reader_in = true;
        record("late reader");
        qx_rw_read_unlock(&lock);
    });
    // The late reader is queued once it holds the entry guard in front of the closed gate.
    for (;;) {
        ASSERT_FALSE(late_reader_in.load()) << "a reader got in while a writer waited";
        // Failing to take reader_entry means the late reader holds it and is waiting. A successful
        // take is given back at once.
        if (!lock.reader_entry.try_acquire()) break;
        lock.reader_entry.release();
        std::this_thread::yield();
    }
    record("first reader done");
    qx_rw_read_unlock(&lock);
    writer.join();
    late_reader.join();
    EXPECT_EQ(order, (std::vector<std::string>{"first reader done", "writer", "late reader"}));
}

// A write hold and a read hold may each be released by a thread other than the one that took it.
TEST(ReadersWriterLock, AnotherThreadMayRelease) {
    qx_readers_writer_lock lock;
    qx_rw_write_lock(&lock);
    std::thread([&] { qx_rw_write_unlock(&lock); }).join();
    qx_rw_read_lock(&lock);
    std::thread([&] { qx_rw_read_unlock(&lock); }).join();
    qx_rw_write_lock(&lock);
    qx_rw_write_unlock(&lock);
}

}  // namespace
