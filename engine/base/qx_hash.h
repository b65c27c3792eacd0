// Open-addressing hash table of caller-owned entries whose first field is their 32-bit hash.
#pragma once

#include <cstddef>
#include <cstdint>

// Every entry type starts with this record.
struct qx_hash_entry {
    uint32_t hash;
};

// Default keys-equal: equal hashes mean equal keys.
typedef bool (*qx_hash_equal_fn)(const qx_hash_entry* a, const qx_hash_entry* b);

struct qx_hash_table {
    qx_hash_equal_fn equal;
    qx_hash_entry* recent[32];  // recently found entries, indexed by hash & 31
    size_t size;                // a prime from the growth table
    qx_hash_entry** slots;      // nullptr = empty, the dead marker, or an entry
    size_t live;
    size_t free_slots;  // never used since the last rebuild
    int iterating;
};

// 0 or QX_STATUS_NO_MEMORY.
int qx_hash_init(qx_hash_table* table, qx_hash_equal_fn equal);
void qx_hash_destroy(qx_hash_table* table);

// The entry equal to `probe` (same hash and equal keys), or nullptr.
qx_hash_entry* qx_hash_lookup(qx_hash_table* table, const qx_hash_entry* probe);
// 0 or QX_STATUS_NO_MEMORY; the table never holds more than half its size.
int qx_hash_insert(qx_hash_table* table, qx_hash_entry* entry);
// Removes that very entry; false when it is not in the table.
bool qx_hash_remove(qx_hash_table* table, qx_hash_entry* entry);
// Calls fn for every live entry; resizes once the outermost walk ends.
void qx_hash_for_each(qx_hash_table* table, void (*fn)(qx_hash_entry* entry, void* context),
                      void* context);
