// Hash table and keyed caches: probing, resizing, eviction of idle entries only, use counts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/qx_cache.h"
#include "engine/base/qx_hash.h"
#include "engine/base/qx_log.h"

namespace {

std::vector<std::string> g_messages;
void _collect(const char* text) { g_messages.push_back(text); }

struct LogCapture {
    LogCapture() {
        g_messages.clear();
        qx_log_set_listener(_collect);
    }
    ~LogCapture() { qx_log_set_listener(nullptr); }
};

std::vector<int> g_freed;
void _record_free(const void* key, void*) {
    int id;
    memcpy(&id, key, sizeof(id));
    g_freed.push_back(id);
}

TEST(HashTable, NeverPassesHalfFullAndShrinksBack) {
    qx_hash_table t;
    ASSERT_EQ(qx_hash_init(&t, nullptr), 0);
    std::vector<qx_hash_entry> entries(1000);
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].hash = (uint32_t)(i * 2654435761u);
        ASSERT_EQ(qx_hash_insert(&t, &entries[i]), 0);
        ASSERT_LE(t.live * 2, t.size) << "after " << i + 1;
    }
    EXPECT_EQ(t.size, 2269u);
    for (auto& e : entries) EXPECT_EQ(qx_hash_lookup(&t, &e), &e);
    for (size_t i = 0; i < 990; ++i) ASSERT_TRUE(qx_hash_remove(&t, &entries[i]));
    EXPECT_LT(t.size, 2269u);
    for (size_t i = 990; i < 1000; ++i) EXPECT_EQ(qx_hash_lookup(&t, &entries[i]), &entries[i]);
    qx_hash_entry absent{12345};
    EXPECT_EQ(qx_hash_lookup(&t, &absent), nullptr);
    qx_hash_destroy(&t);
}

TEST(HashTable, ManyRemovalsRebuildAtTheSameSize) {
    qx_hash_table t;
    ASSERT_EQ(qx_hash_init(&t, nullptr), 0);
    std::vector<qx_hash_entry> entries(200);
    for (size_t i = 0; i < entries.size(); ++i) entries[i].hash = (uint32_t)(i * 7919u + 1);
    // Churn 15 live entries through a 43-slot table: dead slots pile up until a same-size rebuild.
    for (size_t i = 0; i < 15; ++i) qx_hash_insert(&t, &entries[i]);
    size_t min_free = t.free_slots;
    for (size_t i = 15; i < entries.size(); ++i) {
        qx_hash_remove(&t, &entries[i - 15]);
        qx_hash_insert(&t, &entries[i]);
        EXPECT_EQ(t.size, 43u);
        EXPECT_GT(t.free_slots, 43u / 4 - 1);
        min_free = std::min(min_free, t.free_slots);
    }
    EXPECT_LE(min_free, 43u / 4 + 1);
    for (size_t i = entries.size() - 15; i < entries.size(); ++i)
        EXPECT_EQ(qx_hash_lookup(&t, &entries[i]), &entries[i]);
    qx_hash_destroy(&t);
}

TEST(LruCache, HeldEntriesRaiseTheCapacityAndReturnedOnesAreEvictedLater) {
    g_freed.clear();
    qx_lru_cache* c =
        qx_lru_cache_create(32, sizeof(int32_t), nullptr, nullptr, _record_free, false);
    int value = 0;
    for (int32_t id = 0; id < 33; ++id) ASSERT_EQ(qx_lru_cache_insert(c, &id, &value), 0);
    EXPECT_EQ(c->count, 33);
    EXPECT_EQ(c->capacity, 34);
    EXPECT_TRUE(g_freed.empty());
    for (int32_t id = 0; id < 33; ++id) qx_lru_cache_return(c, &id);
    int32_t fresh = 100;
    ASSERT_EQ(qx_lru_cache_insert(c, &fresh, &value), 0);
    EXPECT_EQ(c->count, 31);
    EXPECT_EQ(c->capacity, 32);
    EXPECT_EQ(g_freed, (std::vector<int>{0, 1, 2}));  // least recently returned first
    int32_t first = 0, kept = 3;
    EXPECT_EQ(qx_lru_cache_fetch(c, &first), nullptr);
    EXPECT_EQ(qx_lru_cache_fetch(c, &kept), &value);
    qx_lru_cache_destroy(c);
    EXPECT_EQ(g_freed.size(), 34u);
}

TEST(LruCache, StrictFullRefusesButKeepsTheEntry) {
    qx_lru_cache* c = qx_lru_cache_create(2, sizeof(int32_t), nullptr, nullptr, nullptr, true);
    int value = 0;
    int32_t a = 1, b = 2;
    EXPECT_EQ(qx_lru_cache_insert(c, &a, &value), 0);
    EXPECT_EQ(qx_lru_cache_insert(c, &b, &value), QX_CACHE_STRICT_FULL);
    EXPECT_EQ(qx_lru_cache_fetch(c, &b), &value);
    qx_lru_cache_destroy(c);
}

TEST(LruCache, UnbalancedReturnsAreLogged) {
    LogCapture capture;
    qx_lru_cache* c = qx_lru_cache_create(4, sizeof(int32_t), nullptr, nullptr, nullptr, false);
    int value = 0;
    int32_t key = 7, missing = 8;
    qx_lru_cache_insert(c, &key, &value);
    qx_lru_cache_return(c, &key);
    qx_lru_cache_return(c, &key);
    qx_lru_cache_return(c, &missing);
    EXPECT_EQ(g_messages,
              (std::vector<std::string>{"----lru cache use count exception when return!-----",
                                        "lru cache return failed: key not found"}));
    EXPECT_EQ(qx_lru_cache_fetch(c, &key), &value);  // still usable after the bad return
    qx_lru_cache_destroy(c);
}

TEST(LruCache, TileKeysCompareAllFieldsAndClearKeepsEntriesInUse) {
    g_freed.clear();
    qx_lru_cache* c =
        qx_lru_cache_create(8, sizeof(qx_data_tile_key), qx_tile_key_hash, nullptr, nullptr, false);
    int held = 1, idle = 2;
    qx_data_tile_key k1{3, 4, 12, 7}, k2{3, 4, 12, 8};  // same hash, other region
    EXPECT_EQ(qx_tile_key_hash(&k1), qx_tile_key_hash(&k2));
    EXPECT_EQ(qx_tile_key_hash(&k1), 3u * 841 + 4 * 29 + 12 + 73167);
    qx_lru_cache_insert(c, &k1, &held);
    qx_lru_cache_insert(c, &k2, &idle);
    qx_lru_cache_return(c, &k2);
    EXPECT_EQ(qx_lru_cache_fetch(c, &k1), &held);
    qx_lru_cache_clear(c);
    EXPECT_EQ(qx_lru_cache_fetch(c, &k2), nullptr);
    EXPECT_EQ(qx_lru_cache_fetch(c, &k1), &held);
    EXPECT_TRUE(qx_lru_cache_remove(c, &k1));
    EXPECT_EQ(c->count, 0);
    qx_lru_cache_destroy(c);
}

TEST(LruCache, EngineCachesAreCreatedOnceAndCleared) {
    ASSERT_EQ(qx_caches_create(), 0);
    qx_lru_cache* region_files = g_qx_caches.region_files;
    ASSERT_EQ(qx_caches_create(), 0);
    EXPECT_EQ(g_qx_caches.region_files, region_files);
    EXPECT_EQ(region_files->maximum, 32);
    EXPECT_EQ(g_qx_caches.data_tiles->maximum, 1024);
    EXPECT_EQ(g_qx_caches.tile_lists->maximum, 128);
    // The stand-in value is not an open region: while it sits in the cache, no free
    // function of the region code (installed by earlier tests) may see it.
    const qx_cache_free_fn region_free = region_files->free_fn;
    region_files->free_fn = nullptr;
    int value = 0;
    int32_t id = 5;
    {
        std::lock_guard<std::mutex> guard(region_files->mutex);
        qx_lru_cache_insert(region_files, &id, &value);
        qx_lru_cache_return(region_files, &id);
    }
    qx_clear_caches();
    region_files->free_fn = region_free;
    EXPECT_EQ(region_files->count, 0);
}

}  // namespace
