// Keyed caches with least-recently-used eviction of idle entries, and the engine's three caches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "engine/base/qx_hash.h"

enum { QX_CACHE_KEY_MAX = 16 };  // the largest engine key: four 32-bit integers

typedef uint32_t (*qx_cache_hash_fn)(const void* key);
typedef bool (*qx_cache_equal_fn)(const void* a, const void* b, size_t key_size);
typedef void (*qx_cache_free_fn)(const void* key, void* value);

struct qx_lru_cache;

struct qx_lru_entry {
    qx_hash_entry head;                   // the hash, first as the table requires
    unsigned char key[QX_CACHE_KEY_MAX];  // a copy of the caller's key
    qx_lru_cache* cache;                  // gives the keys-equal function and key size
    void* value;
    int use_count;
    qx_lru_entry* prev;
    qx_lru_entry* next;
};

struct _qx_lru_list {
    qx_lru_entry* front = nullptr;
    qx_lru_entry* back = nullptr;
};

struct qx_lru_cache {
    qx_hash_table table;
    _qx_lru_list in_use;  // use count above 0, most recently fetched first
    _qx_lru_list idle;    // use count 0, most recently returned first
    qx_cache_free_fn free_fn;
    qx_cache_equal_fn equal_fn;
    qx_cache_hash_fn hash_fn;  // nullptr: the key's first 32-bit integer is its hash
    size_t key_size;
    int maximum;
    int capacity;
    int count;
    bool strict;
    std::mutex mutex;  // callers hold it around fetch, insert, return and remove
};

// Keys of key_size bytes (at most QX_CACHE_KEY_MAX); equal_fn nullptr compares all key bytes.
// free_fn may be nullptr (values are then left to their owner) and set later with
// qx_lru_cache_set_free before the first insert.
qx_lru_cache* qx_lru_cache_create(int maximum, size_t key_size, qx_cache_hash_fn hash_fn,
                                  qx_cache_equal_fn equal_fn, qx_cache_free_fn free_fn,
                                  bool strict);
void qx_lru_cache_set_free(qx_lru_cache* cache, qx_cache_free_fn free_fn);
void qx_lru_cache_destroy(qx_lru_cache* cache);

// The value, its use count raised by one; nullptr when absent.
void* qx_lru_cache_fetch(qx_lru_cache* cache, const void* key);
// Lowers the use count; at 0 the entry becomes the most recently returned idle entry.
void qx_lru_cache_return(qx_lru_cache* cache, const void* key);
// 0, QX_STATUS_NO_MEMORY, or 2 when strict and full (the entry stays). Starts with use count 1.
int qx_lru_cache_insert(qx_lru_cache* cache, const void* key, void* value);
// Unlinks and frees the entry whatever its use count; false when the key is absent.
bool qx_lru_cache_remove(qx_lru_cache* cache, const void* key);
// Frees every idle entry; entries in use stay.
void qx_lru_cache_clear(qx_lru_cache* cache);

enum { QX_CACHE_STRICT_FULL = 2 };

// Keys of the engine caches.
struct qx_data_tile_key {
    int32_t block_x, block_y, zoom, region_id;
};
struct qx_tile_list_key {
    int32_t x, y, zoom;
};
// x × 841 + y × 29 + zoom + 73167, wrapping in 32 bits; hashes both tile key kinds.
uint32_t qx_tile_key_hash(const void* key);

// The engine's caches, created by qx_init and kept over qx_destroy. The module that fills a
// cache names its free function (qx_lru_cache_set_free) before its first insert. The tile-list
// cache's mutex also guards every use of the data-tile cache.
struct qx_engine_caches {
    qx_lru_cache* region_files;  // 32 entries, key: int32 region id
    qx_lru_cache* data_tiles;    // 1024 entries, key: qx_data_tile_key
    qx_lru_cache* tile_lists;    // 128 entries, key: qx_tile_list_key
};
extern qx_engine_caches g_qx_caches;

// Creates the three caches once; 0 or QX_STATUS_NO_MEMORY.
int qx_caches_create();

// Under the engine write lock: clears the open-region-file cache, then the tile-list cache, then
// the data-tile cache. Entries in use stay.
void qx_clear_caches();
