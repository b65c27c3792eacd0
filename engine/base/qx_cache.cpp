// Keyed caches over the hash table: in-use and idle lists, eviction of idle entries only.
#include "engine/base/qx_cache.h"

#include <cstring>
#include <new>

#include "engine/base/qx_lock.h"
#include "engine/base/qx_log.h"
#include "engine/base/qx_status.h"

// The process-wide caches, filled by qx_caches_create and emptied by qx_clear_caches.
qx_engine_caches g_qx_caches;

namespace {

bool _qx_bytes_equal(const void* a, const void* b, size_t key_size) {
    return memcmp(a, b, key_size) == 0;
}

bool _qx_entry_keys_equal(const qx_hash_entry* a, const qx_hash_entry* b) {
    const qx_lru_entry* x = reinterpret_cast<const qx_lru_entry*>(a);
    const qx_lru_entry* y = reinterpret_cast<const qx_lru_entry*>(b);
    // The hash table compares whole entries; the key comparison and key size come from the first
    // entry's cache.
    return x->cache->equal_fn(x->key, y->key, x->cache->key_size);
}

void _qx_unlink(_qx_lru_list* list, qx_lru_entry* e) {
    // A missing prev or next means the entry is at an end of the list, so the list's front or back
    // is moved instead.
    if (e->prev)
        e->prev->next = e->next;
    else
        list->front = e->next;
    if (e->next)
        e->next->prev = e->prev;
    else
        list->back = e->prev;
    e->prev = e->next = nullptr;
}

void _qx_push_front(_qx_lru_list* list, qx_lru_entry* e) {
    e->prev = nullptr;
    e->next = list->front;
    if (list->front)
        list->front->prev = e;
    else
        list->back = e;
    list->front = e;
}

_qx_lru_list* _qx_list_of(qx_lru_cache* cache, qx_lru_entry* e) {
    // The use count decides the list: positive means in_use, zero or less means idle.
    return e->use_count > 0 ? &cache->in_use : &cache->idle;
}

// A probe entry carrying the key and its hash, for lookups.
void _qx_make_probe(qx_lru_cache* cache, const void* key, qx_lru_entry* probe) {
    memset(probe, 0, sizeof(*probe));
    // key_size was limited to QX_CACHE_KEY_MAX at creation, so the copy fits the entry's key.
    memcpy(probe->key, key, cache->key_size);
    probe->cache = cache;
    if (cache->hash_fn) {
        probe->head.hash = cache->hash_fn(key);
    } else {
        int32_t first;
        // Without a hash function the first four key bytes are the hash, which is why creation
        // needs at least four bytes then.
        memcpy(&first, key, sizeof(first));
        probe->head.hash = (uint32_t)first;
    }
}

qx_lru_entry* _qx_find(qx_lru_cache* cache, const void* key) {
    qx_lru_entry probe;
    _qx_make_probe(cache, key, &probe);
    return reinterpret_cast<qx_lru_entry*>(qx_hash_lookup(&cache->table, &probe.head));
}

void _qx_free_entry(qx_lru_cache* cache, qx_lru_entry* e) {
    if (cache->free_fn) cache->free_fn(e->key, e->value);
    delete e;
}

void _qx_evict(qx_lru_cache* cache, qx_lru_entry* e) {
    _qx_unlink(&cache->idle, e);
    qx_hash_remove(&cache->table, &e->head);
    --cache->count;
    _qx_free_entry(cache, e);
}

}  // namespace

qx_lru_cache* qx_lru_cache_create(int maximum, size_t key_size, qx_cache_hash_fn hash_fn,
                                  qx_cache_equal_fn equal_fn, qx_cache_free_fn free_fn,
                                  bool strict) {
    // Caches are refused for empty or oversized keys, keys too short for the fallback hash, and a
    // maximum below 1.
    if (key_size == 0 || key_size > QX_CACHE_KEY_MAX || (!hash_fn && key_size < sizeof(int32_t)) ||
        maximum < 1)
        return nullptr;
    qx_lru_cache* cache = new (std::nothrow) qx_lru_cache();
    if (!cache) return nullptr;
    if (qx_hash_init(&cache->table, _qx_entry_keys_equal) != QX_STATUS_OK) {
        delete cache;
        return nullptr;
    }
    cache->free_fn = free_fn;
    // Without an equality function, keys are compared byte for byte over key_size.
    cache->equal_fn = equal_fn ? equal_fn : _qx_bytes_equal;
    cache->hash_fn = hash_fn;
    cache->key_size = key_size;
    cache->maximum = maximum;
    cache->capacity = maximum;
    cache->count = 0;
    cache->strict = strict;
    return cache;
}

void qx_lru_cache_set_free(qx_lru_cache* cache, qx_cache_free_fn free_fn) {
    cache->free_fn = free_fn;
}

void qx_lru_cache_destroy(qx_lru_cache* cache) {
    if (!cache) return;
    // Entries in both lists are freed whatever their use count, each through free_fn.
    for (_qx_lru_list* list : {&cache->in_use, &cache->idle}) {
        while (qx_lru_entry* e = list->front) {
            _qx_unlink(list, e);
            _qx_free_entry(cache, e);
        }
    }
    qx_hash_destroy(&cache->table);
    delete cache;
}

void* qx_lru_cache_fetch(qx_lru_cache* cache, const void* key) {
    qx_lru_entry* e = _qx_find(cache, key);
    if (!e) return nullptr;
    // A negative count is logged and then treated as zero, so the fetch holds the entry once.
    if (e->use_count < 0)
        QX_LOG(QX_LOG_ERROR, "----lru cache use count exception when fetch!-----");
    _qx_unlink(_qx_list_of(cache, e), e);
    // A fetched idle entry moves to the front of in_use; an in-use one just gains another holder.
    e->use_count = e->use_count < 0 ? 1 : e->use_count + 1;
    _qx_push_front(&cache->in_use, e);
    return e->value;
}

void qx_lru_cache_return(qx_lru_cache* cache, const void* key) {
    qx_lru_entry* e = _qx_find(cache, key);
    if (!e) {
        QX_LOG(QX_LOG_ERROR, "lru cache return failed: key not found");
        return;
    }
    // A return for an entry with no holders is only logged; its count does not go below zero.
    if (e->use_count <= 0) {
        // An unbalanced return: the entry already sits in the idle list; keep it there.
        QX_LOG(QX_LOG_ERROR, "----lru cache use count exception when return!-----");
        return;
    }
    // The last holder's return moves the entry to the idle front, so the idle back is always the
    // entry returned longest ago.
    if (--e->use_count == 0) {
        _qx_unlink(&cache->in_use, e);
        _qx_push_front(&cache->idle, e);
    }
}

int qx_lru_cache_insert(qx_lru_cache* cache, const void* key, void* value) {
    qx_lru_entry* e = new (std::nothrow) qx_lru_entry();
    if (!e) return QX_STATUS_NO_MEMORY;
    qx_lru_entry probe;
    _qx_make_probe(cache, key, &probe);
    *e = probe;
    e->value = value;
    e->use_count = 1;
    if (qx_hash_insert(&cache->table, &e->head) != QX_STATUS_OK) {
        delete e;
        return QX_STATUS_NO_MEMORY;
    }
    _qx_push_front(&cache->in_use, e);
    ++cache->count;
    // capacity is the count that triggers eviction; it starts at maximum and grows when nothing
    // can be evicted.
    if (cache->count < cache->capacity) return QX_STATUS_OK;
    // The new entry stays inserted and in use in both cases below; strict only changes the
    // returned status.
    if (!cache->idle.back) {
        if (cache->strict) return QX_CACHE_STRICT_FULL;
        ++cache->capacity;
        return QX_STATUS_OK;
    }
    // Only idle entries are evicted, least recently returned first.
    while (cache->count >= cache->maximum && cache->idle.back) _qx_evict(cache, cache->idle.back);
    // Capacity then sits one above the count, so the next insert checks again.
    cache->capacity = cache->count + 1;
    return QX_STATUS_OK;
}

bool qx_lru_cache_remove(qx_lru_cache* cache, const void* key) {
    qx_lru_entry* e = _qx_find(cache, key);
    if (!e) return false;
    // The entry is removed and freed even while it is still held.
    _qx_unlink(_qx_list_of(cache, e), e);
    qx_hash_remove(&cache->table, &e->head);
    --cache->count;
    _qx_free_entry(cache, e);
    return true;
}

void qx_lru_cache_clear(qx_lru_cache* cache) {
    while (cache->idle.back) _qx_evict(cache, cache->idle.back);
    // Held entries survive clearing, so capacity stays at least their count.
    cache->capacity = cache->count > cache->maximum ? cache->count : cache->maximum;
}

uint32_t qx_tile_key_hash(const void* key) {
    int32_t xyz[3];
    memcpy(xyz, key, sizeof(xyz));
    // Reads the first three int32 of the key, so any key hashed here must be at least twelve
    // bytes; wraparound is unsigned, and (1, 2, 3) gives 74069.
    return (uint32_t)xyz[0] * 841u + (uint32_t)xyz[1] * 29u + (uint32_t)xyz[2] + 73167u;
}

int qx_caches_create() {
    // Only the missing caches are created, so a later call can retry those that failed.
    if (!g_qx_caches.data_tiles)
        g_qx_caches.data_tiles = qx_lru_cache_create(1024, sizeof(qx_data_tile_key),
                                                     qx_tile_key_hash, nullptr, nullptr, false);
    if (!g_qx_caches.tile_lists)
        g_qx_caches.tile_lists = qx_lru_cache_create(128, sizeof(qx_tile_list_key),
                                                     qx_tile_key_hash, nullptr, nullptr, false);
    if (!g_qx_caches.region_files)
        g_qx_caches.region_files =
            qx_lru_cache_create(32, sizeof(int32_t), nullptr, nullptr, nullptr, false);
    // On failure the caches already made are kept, and the status reports no memory.
    bool ok = g_qx_caches.data_tiles && g_qx_caches.tile_lists && g_qx_caches.region_files;
    return ok ? QX_STATUS_OK : QX_STATUS_NO_MEMORY;
}

void qx_clear_caches() {
    // The engine-wide write lock is taken before each cache's mutex.
    qx_write_lock();
    if (qx_lru_cache* c = g_qx_caches.region_files) {
        std::lock_guard<std::mutex> guard(c->mutex);
        qx_lru_cache_clear(c);
    }
    if (qx_lru_cache* lists = g_qx_caches.tile_lists) {
        // The tile-list mutex guards the data-tile cache too: freeing a list returns its tiles.
        std::lock_guard<std::mutex> guard(lists->mutex);
        qx_lru_cache_clear(lists);
        // The lists are cleared first, so tiles they return can already be idle when the data-tile
        // cache is cleared.
        if (g_qx_caches.data_tiles) qx_lru_cache_clear(g_qx_caches.data_tiles);
    }
    qx_write_unlock();
}
