// The engine's writer-preferring readers/writer lock, built from binary semaphores.
#pragma once

#include <atomic>

// A binary semaphore whose release makes no system call unless a thread waits for it: every
// tile render takes and gives back the engine lock, and a wake-up call per release was a
// measurable share of a render.
class qx_binary_semaphore {
public:
    explicit qx_binary_semaphore(int free) : state_(free ? 1 : 0) {}
    qx_binary_semaphore(const qx_binary_semaphore&) = delete;
    qx_binary_semaphore& operator=(const qx_binary_semaphore&) = delete;

    bool try_acquire() {
        int expected = 1;
        return state_.compare_exchange_strong(expected, 0);
    }
    void acquire() {
        while (!try_acquire()) {
            // Counted before looking at the state again, so a release either sees this waiter
            // or leaves a state the wait returns on at once.
            waiters_.fetch_add(1);
            state_.wait(0);
            waiters_.fetch_sub(1);
        }
    }
    void release() {
        state_.store(1);
        if (waiters_.load() > 0) state_.notify_all();
    }

private:
    std::atomic<int> state_;  // 1 free, 0 taken
    std::atomic<int> waiters_{0};
};

// Five binary semaphores and two counters. Semaphores rather than mutexes because the read gate
// and the resource are released by a thread other than the one that took them (the last reader
// releases what the first reader took).
struct qx_readers_writer_lock {
    qx_binary_semaphore reader_entry{1};  // lets one reader at a time queue at the gate
    qx_binary_semaphore read_gate{1};     // closed by the first waiting writer
    qx_binary_semaphore reader_count_guard{1};
    qx_binary_semaphore writer_count_guard{1};
    qx_binary_semaphore resource{1};  // held by the readers as a group or by one writer
    int reader_count = 0;
    int writer_count = 0;
};

void qx_rw_write_lock(qx_readers_writer_lock* lock);
void qx_rw_write_unlock(qx_readers_writer_lock* lock);
void qx_rw_read_lock(qx_readers_writer_lock* lock);
void qx_rw_read_unlock(qx_readers_writer_lock* lock);

// The one engine-wide lock. Writers: region init, region write, region and city removal,
// qx_clear_caches. Readers: tile rendering, region statistics, local tile versions, nearest place.
void qx_write_lock();
void qx_write_unlock();
void qx_read_lock();
void qx_read_unlock();
