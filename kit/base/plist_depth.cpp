/*
 * Pre-checks a property list before libplist reads it, so that deep, cyclic or malformed input is
 * refused without recursing. For the binary form, the trailer is read first. The object graph is
 * then walked from the top object with an explicit stack bounded by maxDepth, and every offset,
 * reference and length is bounds-checked. Dictionary keys must be strings with no NUL characters.
 * For XML, the check only counts open tags against maxDepth. When it cannot judge the text, it
 * leaves the verdict to the reader.
 */
#include "kit/base/plist_depth.h"

#include <vector>

namespace kit {

namespace {

// Reads big-endian unsigned integers of 1 to 8 bytes, and refuses any read that would pass the end
// of the buffer.
struct BinaryReader {
    std::span<const uint8_t> b;

    bool uintAt(uint64_t pos, unsigned size, uint64_t& out) const {
        // Testing pos first keeps b.size() - pos from wrapping around.
        if (size == 0 || size > 8 || pos > b.size() || b.size() - pos < size) return false;
        out = 0;
        // For example, the bytes 01 02 give 0x0102 = 258.
        for (unsigned k = 0; k < size; ++k) out = (out << 8) | b[pos + k];
        return true;
    }
};

}  // namespace

bool binaryPlistNestingOk(std::span<const uint8_t> bytes, int maxDepth) {
    constexpr size_t kHeader = 8, kTrailer = 32;
    // 40 bytes is the least that holds both the header and the trailer.
    if (bytes.size() < kHeader + kTrailer) return false;
    BinaryReader r{bytes};
    size_t t = bytes.size() - kTrailer;
    unsigned offsetSize = bytes[t + 6], refSize = bytes[t + 7];
    uint64_t count, top, tableOffset;
    if (!r.uintAt(t + 8, 8, count) || !r.uintAt(t + 16, 8, top) || !r.uintAt(t + 24, 8, tableOffset))
        return false;
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8) return false;
    // The offset table must lie between the header and the trailer and hold count entries. The
    // division keeps count * offsetSize from overflowing.
    if (count == 0 || top >= count || tableOffset < kHeader || tableOffset > t ||
        (t - tableOffset) / offsetSize < count)
        return false;

    // Callers pass only object numbers below count, so the table entry read here lies inside the
    // table checked above.
    auto offsetOf = [&](uint64_t obj, uint64_t& off) {
        return r.uintAt(tableOffset + obj * offsetSize, offsetSize, off) && off >= kHeader && off < t;
    };
    // Where a container's references start and how many there are (keys and values of a
    // dictionary together); false for a malformed container. Leaves get n = 0.
    auto children = [&](uint64_t obj, uint64_t& refsAt, uint64_t& n) {
        uint64_t off;
        if (!offsetOf(obj, off)) return false;
        uint8_t marker = bytes[off];
        unsigned type = marker >> 4;
        n = 0;
        if (type != 0xA && type != 0xC && type != 0xD) return true;
        uint64_t len = marker & 0x0F;
        refsAt = off + 1;
        // A low nibble of 0x0F means the length follows as an integer object. For example a nibble
        // of 1 in its marker gives 1 << 1 = 2 length bytes.
        if (len == 0x0F) {
            if (refsAt >= t) return false;
            uint8_t intMarker = bytes[refsAt];
            if ((intMarker >> 4) != 0x1 || (intMarker & 0x0F) > 3) return false;
            unsigned size = 1u << (intMarker & 0x0F);
            if (!r.uintAt(refsAt + 1, size, len)) return false;
            refsAt += 1 + size;
        }
        n = type == 0xD ? len * 2 : len;
        // The reference list must fit before the trailer. The division avoids overflow for huge
        // lengths.
        if (len > t || refsAt > t || (t - refsAt) / refSize < n) return false;
        return true;
    };

    // Depth-first walk with an explicit stack; each object is finished once, so shared
    // objects cost nothing more and a reference back into the stack is a cycle.
    enum : uint8_t { kNew, kOpen, kDone };
    // One byte of walk state per object. A shared object is walked only once, and reaching an open
    // object again means a cycle.
    std::vector<uint8_t> state(size_t(count), kNew);
    struct Frame {
        uint64_t obj, refsAt, n, next;
        bool isDict;
    };
    // A key must be a string without NUL characters: libplist aborts on either fault.
    auto isCleanKey = [&](uint64_t obj) {
        uint64_t off;
        if (!offsetOf(obj, off)) return false;
        unsigned type = bytes[off] >> 4;
        if (type != 0x5 && type != 0x6) return false;
        uint64_t len = bytes[off] & 0x0F, at = off + 1;
        if (len == 0x0F) {
            if (at >= t || (bytes[at] >> 4) != 0x1 || (bytes[at] & 0x0F) > 3) return false;
            unsigned size = 1u << (bytes[at] & 0x0F);
            if (!r.uintAt(at + 1, size, len)) return false;
            at += 1 + size;
        }
        unsigned unit = type == 0x6 ? 2 : 1;
        if (at > t || len > (t - at) / unit) return false;
        for (uint64_t k = 0; k < len; ++k) {
            bool zero = unit == 1 ? bytes[at + k] == 0 : (bytes[at + 2 * k] | bytes[at + 2 * k + 1]) == 0;
            if (zero) return false;
        }
        return true;
    };
    std::vector<Frame> stack;
    auto open = [&](uint64_t obj) {
        Frame f{obj, 0, 0, 0, false};
        if (!children(obj, f.refsAt, f.n)) return false;
        uint64_t off;
        f.isDict = offsetOf(obj, off) && (bytes[off] >> 4) == 0xD;
        // The top object already counts as one level, so at most maxDepth containers are open at
        // once.
        if (int(stack.size()) >= maxDepth) return false;
        state[obj] = kOpen;
        stack.push_back(f);
        return true;
    };
    if (!open(top)) return false;
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next == f.n) {
            state[f.obj] = kDone;
            stack.pop_back();
            continue;
        }
        uint64_t child;
        // A reference must be readable within the buffer and name an existing object.
        if (!r.uintAt(f.refsAt + f.next * refSize, refSize, child) || child >= count) return false;
        // In the dictionary form, the first half of the references are keys and the second half
        // values, so only the first half is checked as keys.
        if (f.isDict && f.next < f.n / 2 && !isCleanKey(child)) return false;
        // Advances before open, because open may grow the stack and leave f dangling.
        ++f.next;
        if (state[child] == kOpen) return false;
        // Objects already done are skipped, so shared objects are not walked twice.
        if (state[child] == kNew && !open(child)) return false;
    }
    return true;
}

// Counts how deeply tags nest; it does not validate the document.
bool xmlNestingOk(std::string_view s, int maxDepth) {
    int depth = 0;
    size_t i = 0;
    while ((i = s.find('<', i)) != std::string_view::npos) {
        std::string_view rest = s.substr(i);
        size_t end;
        if (rest.starts_with("<!--")) {
            end = s.find("-->", i + 4);
            if (end == std::string_view::npos) return true;  // unclosed: the reader refuses it
            i = end + 3;
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            end = s.find("]]>", i + 9);
            if (end == std::string_view::npos) return true;
            i = end + 3;
            continue;
        }
        // This also catches an unclosed tag at the end of the text, and such text is left to the
        // reader.
        end = s.find('>', i + 1);
        if (end == std::string_view::npos) return true;
        char first = i + 1 < s.size() ? s[i + 1] : '\0';
        if (first == '/') {
            --depth;
        } else if (first != '?' && first != '!' && s[end - 1] != '/') {
            if (++depth > maxDepth) return false;
        }
        i = end + 1;
    }
    return true;
}

}  // namespace kit
