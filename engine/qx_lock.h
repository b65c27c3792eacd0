// The engine's writer-preferring readers/writer lock, built from binary semaphores.
#pragma once

#include <semaphore>

// Five binary semaphores and two counters. Semaphores rather than mutexes because the read gate
// and the resource are released by a thread other than the one that took them (the last reader
// releases what the first reader took).
struct qx_readers_writer_lock {
    std::binary_semaphore reader_entry{1};  // lets one reader at a time queue at the gate
    std::binary_semaphore read_gate{1};     // closed by the first waiting writer
    std::binary_semaphore reader_count_guard{1};
    std::binary_semaphore writer_count_guard{1};
    std::binary_semaphore resource{1};  // held by the readers as a group or by one writer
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
