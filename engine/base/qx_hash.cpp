// Open-addressing hash table with double hashing over prime sizes and a dead-slot marker.
#include "engine/base/qx_hash.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/qx_status.h"

namespace {

// Table sizes, each prime and roughly double the one before; a table starts at 43 and only ever
// takes one of these sizes, and growing past the last one fails with QX_STATUS_NO_MEMORY.
const size_t kPrimes[] = {43,       73,        151,       283,      571,     1153,     2269,
                          4519,     9013,      18043,     36109,    72091,   144409,   288361,
                          576883,   1153459,   2307163,   4613893,  9227641, 18455029, 36911011,
                          73819861, 147639589, 295279081, 590559793};
const size_t kPrimeCount = sizeof(kPrimes) / sizeof(kPrimes[0]);

// Removed entries leave this marker so that probe chains through them stay intact.
qx_hash_entry g_dead_marker;
qx_hash_entry* const kDead = &g_dead_marker;

// Default keys-equal: _qx_same has already compared the hashes, so any two entries of equal hash
// match.
bool _qx_equal_hashes(const qx_hash_entry*, const qx_hash_entry*) { return true; }

bool _qx_same(const qx_hash_table* table, const qx_hash_entry* a, const qx_hash_entry* b) {
    return a->hash == b->hash && table->equal(a, b);
}

// Probe sequence: start at h mod S, step (h mod (S - 2)) + 1, at most S probes.
struct _qx_probe {
    size_t index, step, size;
    // With a prime size, the step lies between 1 and size − 2 and is coprime to the size, so the
    // probes visit every slot once. Example: hash 100, size 43 starts at slot 14 with step 19,
    // then 33, then 9.
    _qx_probe(uint32_t h, size_t s) : index(h % s), step(h % (s - 2) + 1), size(s) {}
    void next() {
        index += step;
        if (index >= size) index -= size;
    }
};

// Fills a fresh zeroed array that holds fewer entries than slots, so it has no dead markers and an
// empty slot is always found.
void _qx_place(qx_hash_entry** slots, size_t size, qx_hash_entry* entry) {
    _qx_probe p(entry->hash, size);
    for (size_t i = 0; i < size; ++i, p.next()) {
        if (slots[p.index] == nullptr) {
            slots[p.index] = entry;
            return;
        }
    }
}

int _qx_rebuild(qx_hash_table* table, size_t new_size) {
    // The new array is filled before the old one is freed, so on allocation failure the table
    // keeps its old slots.
    qx_hash_entry** slots = (qx_hash_entry**)calloc(new_size, sizeof(qx_hash_entry*));
    if (!slots) return QX_STATUS_NO_MEMORY;
    for (size_t i = 0; i < table->size; ++i) {
        qx_hash_entry* e = table->slots[i];
        if (e && e != kDead) _qx_place(slots, new_size, e);
    }
    free(table->slots);
    table->slots = slots;
    table->size = new_size;
    table->free_slots = new_size - table->live;
    return QX_STATUS_OK;
}

size_t _qx_prime_index(size_t size) {
    for (size_t i = 0; i < kPrimeCount; ++i)
        if (kPrimes[i] == size) return i;
    return 0;
}

// `incoming` counts an entry about to be inserted, so that the table never passes half full.
int _qx_resize(qx_hash_table* table, size_t incoming) {
    size_t live = table->live + incoming;
    size_t s = table->size;
    size_t i = _qx_prime_index(s);
    // Grows when the count would pass half the size: at 43 slots (half 21), inserting the 22nd
    // entry moves the table to 73.
    if (live > s / 2) {
        if (i + 1 >= kPrimeCount) return QX_STATUS_NO_MEMORY;
        return _qx_rebuild(table, kPrimes[i + 1]);
    }
    // Shrinks to the previous prime below one-eighth full, never below 43: at 73 slots (eighth 9),
    // dropping to 8 live entries goes back to 43.
    if (live < s / 8 && s > kPrimes[0]) return _qx_rebuild(table, kPrimes[i - 1]);
    // Rebuilds at the same size once a quarter or fewer of the slots were never used, clearing the
    // dead markers that lengthen misses, since probes stop only at empty slots.
    if (table->free_slots <= s / 4) return _qx_rebuild(table, s);
    return QX_STATUS_OK;
}

}  // namespace

int qx_hash_init(qx_hash_table* table, qx_hash_equal_fn equal) {
    memset(table, 0, sizeof(*table));
    table->equal = equal ? equal : _qx_equal_hashes;
    table->slots = (qx_hash_entry**)calloc(kPrimes[0], sizeof(qx_hash_entry*));
    if (!table->slots) return QX_STATUS_NO_MEMORY;
    table->size = kPrimes[0];
    table->free_slots = kPrimes[0];
    return QX_STATUS_OK;
}

void qx_hash_destroy(qx_hash_table* table) {
    free(table->slots);
    memset(table, 0, sizeof(*table));
}

qx_hash_entry* qx_hash_lookup(qx_hash_table* table, const qx_hash_entry* probe) {
    // A one-entry cache for each value of the hash's low five bits answers repeated lookups
    // without probing.
    qx_hash_entry*& recent = table->recent[probe->hash & 31];
    if (recent && _qx_same(table, recent, probe)) return recent;
    _qx_probe p(probe->hash, table->size);
    for (size_t i = 0; i < table->size; ++i, p.next()) {
        qx_hash_entry* e = table->slots[p.index];
        // An empty slot ends the chain: insertion fills the first empty or dead slot along it, so
        // an equal entry cannot lie further on.
        if (e == nullptr) return nullptr;
        if (e != kDead && _qx_same(table, e, probe)) {
            recent = e;
            return e;
        }
    }
    return nullptr;
}

int qx_hash_insert(qx_hash_table* table, qx_hash_entry* entry) {
    // During a walk the slots must not move, so there is no resize, and the check keeps at least
    // one slot open for the probe.
    if (!table->iterating) {
        int status = _qx_resize(table, 1);
        if (status != QX_STATUS_OK) return status;
    } else if (table->live + 1 >= table->size) {
        return QX_STATUS_NO_MEMORY;  // no room and no resize while a walk runs
    }
    _qx_probe p(entry->hash, table->size);
    for (size_t i = 0; i < table->size; ++i, p.next()) {
        qx_hash_entry* e = table->slots[p.index];
        // A dead slot is reused, and only filling a never-used slot uses up free_slots. Duplicates
        // are not checked, so an equal entry already present stays.
        if (e == nullptr || e == kDead) {
            if (e == nullptr) --table->free_slots;
            table->slots[p.index] = entry;
            table->recent[entry->hash & 31] = entry;
            ++table->live;
            return QX_STATUS_OK;
        }
    }
    return QX_STATUS_NO_MEMORY;
}

bool qx_hash_remove(qx_hash_table* table, qx_hash_entry* entry) {
    _qx_probe p(entry->hash, table->size);
    for (size_t i = 0; i < table->size; ++i, p.next()) {
        qx_hash_entry* e = table->slots[p.index];
        if (e == nullptr) return false;
        if (e == entry) {
            // Marked dead rather than emptied, so lookups for entries placed past this slot keep
            // probing.
            table->slots[p.index] = kDead;
            --table->live;
            table->recent[entry->hash & 31] = nullptr;
            if (!table->iterating) _qx_resize(table, 0);
            return true;
        }
    }
    return false;
}

void qx_hash_for_each(qx_hash_table* table, void (*fn)(qx_hash_entry* entry, void* context),
                      void* context) {
    // A counter rather than a flag, so walks can nest; inserts and removals made during a walk
    // skip resizing, and the end of the outermost walk catches up.
    ++table->iterating;
    for (size_t i = 0; i < table->size; ++i) {
        qx_hash_entry* e = table->slots[i];
        if (e && e != kDead) fn(e, context);
    }
    if (--table->iterating == 0) _qx_resize(table, 0);
}
