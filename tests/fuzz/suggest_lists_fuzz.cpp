// Suggestion lists from outside bytes: update packages applied to a stored list, and stored lists
// opened and searched. The first input byte chooses which.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/qx_log.h"
#include "engine/data/qx_suggest.h"

namespace {

const int kCity = 7;

// One fixed folder, emptied at start, so runs leave at most this one behind. Memory-backed when
// possible: every input writes a few small files.
const std::string& folder() {
    static const std::string path = [] {
        std::error_code ec;
        std::string made = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/kovra-fuzz-suggest"
                                                                     : "/tmp/kovra-fuzz-suggest";
        std::filesystem::remove_all(made, ec);
        if (!std::filesystem::create_directories(made, ec)) abort();
        return made;
    }();
    return path;
}

void put(const std::string& name, const uint8_t* bytes, size_t n) {
    FILE* f = fopen((folder() + "/" + name).c_str(), "wb");
    if (!f) abort();
    if (n) fwrite(bytes, 1, n, f);
    fclose(f);
}

// A stored list with one key 'a' holding one short and one long word.
void storeList() {
    std::vector<uint8_t> index = {1, 0, 0, 0, 'a', 0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::vector<uint8_t> s(24, 0), l(36, 0);
    s[0] = 'b';
    l[0] = 'c';
    put("sw2_7_index", index.data(), index.size());
    put("sw2_7_s", s.data(), s.size());
    put("sw2_7_l", l.data(), l.size());
}

void lookups(const uint8_t* data, size_t size) {
    if (qx_suggest_init(folder().c_str(), "", kCity) != 1) return;
    std::string typed;
    for (size_t i = 0; i < size && i < 6; ++i) {
        typed.push_back(char(data[i] ? data[i] : 'a'));
        int hit = 0;
        qx_suggest_get_words(typed.c_str(), data[i] % 3, &hit);
    }
    qx_suggest_destroy();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qx_log_set_listener([](const char*) {});
    if (size < 1) return 0;
    uint8_t mode = data[0] & 1;
    ++data, --size;
    if (mode == 0) {
        storeList();
        put(std::to_string(kCity), data, size);
        qx_suggest_apply_update(kCity, folder().c_str());
        lookups(data, size);
    } else {
        // Two length bytes each for the index and the short list; the rest is the long list.
        if (size < 4) return 0;
        size_t a = std::min<size_t>(size - 4, data[0] | data[1] << 8);
        size_t b = std::min<size_t>(size - 4 - a, data[2] | data[3] << 8);
        const uint8_t* p = data + 4;
        put("sw2_7_index", p, a);
        put("sw2_7_s", p + a, b);
        put("sw2_7_l", p + a + b, size - 4 - a - b);
        qx_suggest_get_revision(folder().c_str(), kCity);
        storeList();
        put("sw2_7_s", p + a, b);
        lookups(p, size - 4);
    }
    return 0;
}
