// Writer-preferring readers/writer lock: a waiting writer closes the read gate for new readers.
#include "engine/base/qx_lock.h"

namespace {
qx_readers_writer_lock g_engine_lock;
}

void qx_rw_write_lock(qx_readers_writer_lock* lock) {
    lock->writer_count_guard.acquire();
    // The first waiting writer closes the read gate, so new readers stop there while readers
    // already inside finish; later writers only add to the count.
    if (lock->writer_count++ == 0) lock->read_gate.acquire();
    lock->writer_count_guard.release();
    lock->resource.acquire();
}

void qx_rw_write_unlock(qx_readers_writer_lock* lock) {
    lock->resource.release();
    lock->writer_count_guard.acquire();
    if (--lock->writer_count == 0) lock->read_gate.release();
    lock->writer_count_guard.release();
}

void qx_rw_read_lock(qx_readers_writer_lock* lock) {
    // Only one reader at a time waits at the gate, so a writer that takes the gate is queued
    // behind at most one reader.
    lock->reader_entry.acquire();
    lock->read_gate.acquire();
    lock->reader_count_guard.acquire();
    // The first reader takes the resource for all readers, and the last one out releases it in
    // qx_rw_read_unlock.
    if (lock->reader_count++ == 0) lock->resource.acquire();
    lock->reader_count_guard.release();
    lock->read_gate.release();
    lock->reader_entry.release();
}

void qx_rw_read_unlock(qx_readers_writer_lock* lock) {
    lock->reader_count_guard.acquire();
    if (--lock->reader_count == 0) lock->resource.release();
    lock->reader_count_guard.release();
}

void qx_write_lock() { qx_rw_write_lock(&g_engine_lock); }
void qx_write_unlock() { qx_rw_write_unlock(&g_engine_lock); }
void qx_read_lock() { qx_rw_read_lock(&g_engine_lock); }
void qx_read_unlock() { qx_rw_read_unlock(&g_engine_lock); }
