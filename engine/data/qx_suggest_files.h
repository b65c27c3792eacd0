// Internal: file names, record layouts and the consistency check of the suggestion word lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum {
    QX_SUGGEST_SHORT_RECORD = 24,
    QX_SUGGEST_SHORT_TEXT = 12,
    QX_SUGGEST_LONG_RECORD = 36,
    QX_SUGGEST_LONG_TEXT = 24,
    QX_SUGGEST_INDEX_RECORD = 10,
    // Keys are 16-bit, so an index never holds more records than this.
    QX_SUGGEST_MAX_KEYS = 65536,
};

// One index record. The two key bytes are read as a 16-bit little-endian number, like every other
// number of these files; the index is sorted by that number and looked up by it.
struct _qx_suggest_key_range {
    uint16_t key;
    uint16_t short_first, short_end;
    uint16_t long_first, long_end;
};

enum _qx_suggest_file { QX_SUGGEST_INDEX_FILE, QX_SUGGEST_SHORT_FILE, QX_SUGGEST_LONG_FILE };

std::string _qx_suggest_path(const char* folder, _qx_suggest_file which, int city_id);

// Reads and checks the city's list. Missing pieces or an inconsistent list make it delete all
// three files and return false.
bool _qx_suggest_load_index(const char* folder, int city_id, uint32_t* revision,
                            std::vector<_qx_suggest_key_range>* records);

// Reads a whole file of at most max_size bytes; false when it is missing, unreadable or larger.
bool _qx_suggest_read_file(const std::string& path, size_t max_size, std::vector<uint8_t>* out);

inline uint16_t _qx_le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t _qx_le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
