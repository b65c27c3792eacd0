// Opening, checking and looking up the suggestion word lists. The facade serialises every call,
// so the one open list lives in process-wide state without a lock of its own.
#include "engine/data/qx_suggest.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/data/qx_suggest_files.h"

// Cleared at the start of each look-up.
qx_suggest_result qx_suggest_results[QX_SUGGEST_MAX_RESULTS + 1];

namespace {

// One decoded short or long record. The text field is sized for a long word; text_len comes from
// strnlen, so text that fills the whole field has no zero after it.
struct _qx_suggest_word {
    char text[QX_SUGGEST_LONG_TEXT];
    size_t text_len;
    uint16_t type;
    uint16_t weight;
    int32_t value_a;
    int32_t value_b;
};

// open is set only after the index is loaded and both list files are open. key and key_loaded
// record which key the candidates belong to.
struct _qx_suggest_state {
    bool open = false;
    uint32_t revision = 0;
    std::vector<_qx_suggest_key_range> index;
    int short_fd = -1;  // read with pread: no stale stdio buffer between look-ups
    int long_fd = -1;
    bool key_loaded = false;
    uint8_t key[2] = {0, 0};
    std::vector<_qx_suggest_word> candidates;
};

// qx_suggest_destroy resets this by assigning a default-constructed state.
_qx_suggest_state g_suggest;

// The error_code overloads turn a missing, non-regular or unsized file into false instead of an
// exception.
bool _qx_file_size(const std::string& path, uint64_t* size) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    uint64_t s = std::filesystem::file_size(path, ec);
    if (ec) return false;
    *size = s;
    return true;
}

// Removal errors are ignored, so any pieces that remain are removed and the missing ones are
// skipped.
void _qx_suggest_delete_list(const char* folder, int city_id) {
    std::error_code ec;
    for (auto which : {QX_SUGGEST_INDEX_FILE, QX_SUGGEST_SHORT_FILE, QX_SUGGEST_LONG_FILE})
        std::filesystem::remove(_qx_suggest_path(folder, which, city_id), ec);
}

// A word's key is one byte when it starts with an ASCII letter or digit, else two bytes.
size_t _qx_suggest_key_length(uint8_t first) {
    // Any other byte, such as a GB18030 lead byte, takes a two-byte key. For example, 'b' gives 1
    // and 0xB1 gives 2.
    bool alnum = (first >= '0' && first <= '9') || (first >= 'a' && first <= 'z') ||
                 (first >= 'A' && first <= 'Z');
    return alnum ? 1 : 2;
}

// Reads at most `limit` records of [first, end) of one list file; a short read keeps what came.
std::vector<_qx_suggest_word> _qx_suggest_read_words(int fd, size_t record_size,
                                                     size_t text_size, uint16_t first,
                                                     uint16_t end, size_t limit) {
    std::vector<_qx_suggest_word> words;
    // A closed file or an empty range yields no words.
    if (fd < 0 || end <= first) return words;
    // For example, the range 10..2510 with a limit of 2000 reads 2000 records.
    size_t count = std::min<size_t>(end - first, limit);
    std::vector<uint8_t> bytes(count * record_size);
    // pread reads at first * record_size without using or moving the file position.
    ssize_t n = pread(fd, bytes.data(), bytes.size(), off_t(first) * off_t(record_size));
    // A partial last record is dropped, and an error gives none. For example, 50 bytes read with
    // 24-byte records keeps 2 records.
    size_t got = n > 0 ? size_t(n) / record_size : 0;
    words.reserve(got);
    for (size_t i = 0; i < got; ++i) {
        const uint8_t* r = bytes.data() + i * record_size;
        _qx_suggest_word w{};
        memcpy(w.text, r, text_size);
        w.text_len = strnlen(w.text, text_size);
        w.type = _qx_le16(r + text_size);
        w.weight = _qx_le16(r + text_size + 2);
        w.value_a = int32_t(_qx_le32(r + text_size + 4));
        w.value_b = int32_t(_qx_le32(r + text_size + 8));
        words.push_back(w);
    }
    return words;
}

// Loads the candidates of one key: its short and long words merged by weight, largest first,
// a short word winning a tie.
void _qx_suggest_load_candidates(uint16_t key) {
    // Cleared first, so a key that is not in the index leaves no candidates.
    g_suggest.candidates.clear();
    const auto& index = g_suggest.index;
    // Binary search, which relies on the index being sorted by key.
    auto it = std::lower_bound(index.begin(), index.end(), key,
                               [](const _qx_suggest_key_range& r, uint16_t k) { return r.key < k; });
    if (it == index.end() || it->key != key) return;
    auto shorts = _qx_suggest_read_words(g_suggest.short_fd, QX_SUGGEST_SHORT_RECORD,
                                         QX_SUGGEST_SHORT_TEXT, it->short_first, it->short_end,
                                         QX_SUGGEST_MAX_CANDIDATES);
    auto longs = _qx_suggest_read_words(g_suggest.long_fd, QX_SUGGEST_LONG_RECORD,
                                        QX_SUGGEST_LONG_TEXT, it->long_first, it->long_end,
                                        QX_SUGGEST_MAX_CANDIDATES);
    // Two-way merge, capped at the candidate limit. For example, short weights 9, 5 and long
    // weight 7 give 9 (short), 7 (long), 5 (short).
    size_t s = 0, l = 0;
    while (g_suggest.candidates.size() < QX_SUGGEST_MAX_CANDIDATES &&
           (s < shorts.size() || l < longs.size())) {
        bool take_short =
            l == longs.size() || (s < shorts.size() && shorts[s].weight >= longs[l].weight);
        g_suggest.candidates.push_back(take_short ? shorts[s++] : longs[l++]);
    }
}

}  // namespace

std::string _qx_suggest_path(const char* folder, _qx_suggest_file which, int city_id) {
    // Indexed by _qx_suggest_file: index, short, long.
    static const char* const kFormats[] = {"sw2_%d_index", "sw2_%d_s", "sw2_%d_l"};
    char name[64];
    snprintf(name, sizeof name, kFormats[which], city_id);
    return std::string(folder) + "/" + name;
}

bool _qx_suggest_read_file(const std::string& path, size_t max_size, std::vector<uint8_t>* out) {
    uint64_t size = 0;
    if (!_qx_file_size(path, &size) || size > max_size) return false;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    out->resize(size_t(size));
    // An empty file reads nothing and still succeeds, because 0 == size.
    size_t got = size ? fread(out->data(), 1, size_t(size), f) : 0;
    fclose(f);
    return got == size;
}

bool _qx_suggest_load_index(const char* folder, int city_id, uint32_t* revision,
                            std::vector<_qx_suggest_key_range>* records) {
    // A null folder fails without deleting anything.
    if (!folder) return false;
    uint64_t sizes[3] = {0, 0, 0};
    for (auto which : {QX_SUGGEST_INDEX_FILE, QX_SUGGEST_SHORT_FILE, QX_SUGGEST_LONG_FILE}) {
        // If any of the three files is missing, all three are deleted.
        if (!_qx_file_size(_qx_suggest_path(folder, which, city_id), &sizes[which])) {
            _qx_suggest_delete_list(folder, city_id);
            return false;
        }
    }
    // A 4-byte revision plus at most one 10-byte record per 16-bit key.
    const size_t max_index = 4 + size_t(QX_SUGGEST_INDEX_RECORD) * QX_SUGGEST_MAX_KEYS;
    std::vector<uint8_t> bytes;
    bool consistent = sizes[QX_SUGGEST_INDEX_FILE] >= 4 && sizes[QX_SUGGEST_INDEX_FILE] <= max_index;
    if (consistent &&
        !_qx_suggest_read_file(_qx_suggest_path(folder, QX_SUGGEST_INDEX_FILE, city_id), max_index,
                               &bytes))
        return false;  // unreadable now; not proven broken, so kept
    uint64_t short_bytes = 0, long_bytes = 0;
    records->clear();
    if (consistent) {
        // A trailing partial record is ignored. For example, 4 + 25 bytes gives 2 records.
        size_t count = (bytes.size() - 4) / QX_SUGGEST_INDEX_RECORD;
        records->reserve(count);
        for (size_t i = 0; i < count && consistent; ++i) {
            const uint8_t* p = bytes.data() + 4 + i * QX_SUGGEST_INDEX_RECORD;
            _qx_suggest_key_range r{_qx_le16(p), _qx_le16(p + 2), _qx_le16(p + 4),
                                    _qx_le16(p + 6), _qx_le16(p + 8)};
            // A range must lie inside its file, or a look-up would read records of other keys.
            consistent = r.short_first <= r.short_end && r.long_first <= r.long_end &&
                         uint64_t(r.short_end) * QX_SUGGEST_SHORT_RECORD <= sizes[1] &&
                         uint64_t(r.long_end) * QX_SUGGEST_LONG_RECORD <= sizes[2];
            short_bytes += uint64_t(r.short_end - r.short_first) * QX_SUGGEST_SHORT_RECORD;
            long_bytes += uint64_t(r.long_end - r.long_first) * QX_SUGGEST_LONG_RECORD;
            records->push_back(r);
        }
        // The ranges must add up to exactly both file sizes. For example, a 48-byte short file
        // needs ranges covering 2 records in all.
        consistent = consistent && short_bytes == sizes[1] && long_bytes == sizes[2];
    }
    if (!consistent) {
        records->clear();
        _qx_suggest_delete_list(folder, city_id);
        return false;
    }
    *revision = _qx_le32(bytes.data());
    return true;
}

int qx_suggest_init(const char* folder, const char* common_folder, int city_id) {
    (void)common_folder;
    // Called first, so a failed init leaves no list open.
    qx_suggest_destroy();
    uint32_t revision = 0;
    std::vector<_qx_suggest_key_range> index;
    if (!_qx_suggest_load_index(folder, city_id, &revision, &index)) return 0;
    int s = open(_qx_suggest_path(folder, QX_SUGGEST_SHORT_FILE, city_id).c_str(), O_RDONLY | O_CLOEXEC);
    int l = open(_qx_suggest_path(folder, QX_SUGGEST_LONG_FILE, city_id).c_str(), O_RDONLY | O_CLOEXEC);
    // Whichever descriptor did open is closed, and no state changes.
    if (s < 0 || l < 0) {
        if (s >= 0) close(s);
        if (l >= 0) close(l);
        return 0;
    }
    g_suggest.open = true;
    g_suggest.revision = revision;
    g_suggest.index = std::move(index);
    g_suggest.short_fd = s;
    g_suggest.long_fd = l;
    return 1;
}

void qx_suggest_destroy() {
    if (g_suggest.short_fd >= 0) close(g_suggest.short_fd);
    if (g_suggest.long_fd >= 0) close(g_suggest.long_fd);
    // The reset also drops the cached key and candidates, so the next look-up reloads them.
    g_suggest = _qx_suggest_state{};
}

int qx_suggest_get_words(const char* text, int type, int* hit) {
    // Cleared even when 0 is returned.
    memset(qx_suggest_results, 0, sizeof qx_suggest_results);
    if (hit) *hit = 0;
    if (!g_suggest.open || !text || !text[0]) return 0;
    size_t len = strlen(text);
    size_t key_len = _qx_suggest_key_length(uint8_t(text[0]));
    // An ASCII key is that character followed by zero, whatever is typed after it.
    uint8_t key[2] = {uint8_t(text[0]), key_len == 2 ? uint8_t(text[1]) : uint8_t(0)};
    // For an ASCII key only the first byte is compared, since its second byte is always zero.
    if (!g_suggest.key_loaded || key[0] != g_suggest.key[0] ||
        (key_len == 2 && key[1] != g_suggest.key[1])) {
        // The key number is little-endian. For example, 'a' (0x61) alone gives 0x0061.
        _qx_suggest_load_candidates(uint16_t(key[0] | key[1] << 8));
        g_suggest.key_loaded = true;
        g_suggest.key[0] = key[0];
        g_suggest.key[1] = key[1];
    }
    // If the text is only the key, the rest is empty and matches every candidate.
    const char* rest = len > key_len ? text + key_len : "";
    size_t rest_len = strlen(rest);
    int count = 0;
    for (const auto& w : g_suggest.candidates) {
        if (count == QX_SUGGEST_MAX_RESULTS) break;
        // The rest typed after the key must be a prefix of the stored word.
        if (rest_len > w.text_len || memcmp(rest, w.text, rest_len) != 0) continue;
        if (type != QX_SUGGEST_TYPE_ANY && w.type != type) continue;
        // At most 15 slots are filled, so the 16th stays zeroed.
        qx_suggest_result& r = qx_suggest_results[count++];
        // At most 2 key bytes plus 24 word bytes makes 26, under the 28-byte field, so the memset
        // above leaves a terminating zero.
        memcpy(r.text, key, key_len);
        memcpy(r.text + key_len, w.text, w.text_len);
        r.value_a = w.value_a;
        r.value_b = w.value_b;
    }
    if (hit) *hit = count > 0;
    return count;
}

uint32_t qx_suggest_get_revision(const char* folder, int city_id) {
    uint32_t revision = 0;
    std::vector<_qx_suggest_key_range> index;
    // The open list is not touched, but a broken list is still deleted by the index load.
    return _qx_suggest_load_index(folder, city_id, &revision, &index) ? revision : 0;
}
