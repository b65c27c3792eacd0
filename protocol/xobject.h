// The self-describing binary values that every server answer is made of, as decoded trees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class XobjectArena;

// Where a run of bytes lies in a buffer.
struct DataRange {
    uint32_t location = 0;
    uint32_t length = 0;
    bool operator==(const DataRange&) const = default;
};

// Read position over one buffer. A read that would pass the end (or nest too deep) reads
// nothing and sets `failed`; the entry points then give nothing for the whole value, so a
// damaged answer never turns into half a tree.
struct XobjectCursor {
    static constexpr int kMaxDepth = 64;
    // Values and pairs one decode may create: a one-byte value costs far more as an object,
    // so a hostile answer could otherwise turn megabytes into gigabytes.
    static constexpr size_t kMaxValues = size_t{1} << 22;

    std::span<const uint8_t> data;
    size_t offset = 0;
    int depth = 0;
    size_t values = 0;
    bool failed = false;
    // Where the decoded values are allocated; without one, each on its own.
    XobjectArena* arena = nullptr;

    size_t remaining() const { return offset < data.size() ? data.size() - offset : 0; }
};

class Xmap;

class Xobject {
public:
    static constexpr uint8_t kTagInt = 0x10;
    static constexpr uint8_t kTagString = 0x11;
    static constexpr uint8_t kTagBinaryData = 0x12;
    static constexpr uint8_t kTagDouble = 0x13;
    static constexpr uint8_t kTagArray = 0x20;
    static constexpr uint8_t kTagMap = 0x21;

    explicit Xobject(uint8_t tag = 0) : type(tag) {}
    virtual ~Xobject() = default;

    // The tag of the value's kind (0x21 also for a map read without its tag).
    uint8_t type;

    // Reads this kind's body at the cursor and advances it; the base reads nothing.
    virtual void decodeWithData(XobjectCursor& cursor);

    // One tagged value at the cursor: nothing, with the cursor unchanged, for an unknown tag.
    static std::shared_ptr<Xobject> getXobjectWithData(XobjectCursor& cursor);
    // One map body without its tag.
    static std::shared_ptr<Xmap> getXmapWithData(XobjectCursor& cursor);
    // An empty value of the tag's kind; nothing for any other tag.
    static std::shared_ptr<Xobject> createXobjectWithType(uint8_t tag);
    // The same, in the cursor's arena when it has one.
    static std::shared_ptr<Xobject> createXobjectWithType(uint8_t tag, const XobjectCursor& cursor);
    static bool isKnownTag(uint8_t tag) {
        return (tag >= kTagInt && tag <= kTagDouble) || tag == kTagArray || tag == kTagMap;
    }

    // Consumes the tag byte into `type`, then reads the body.
    void decodeXobjectWithData(XobjectCursor& cursor);
};

class Xint : public Xobject {
public:
    static constexpr uint8_t kTag = kTagInt;
    Xint() : Xobject(kTag) {}
    void decodeWithData(XobjectCursor& cursor) override;
    int64_t value = 0;
};

// The text of an Xstring. A decoded text's bytes sit in its answer's arena, which the value keeps
// alive, so a text costs no heap allocation of its own. Reads like std::optional<std::string_view>
// and converts to std::optional<std::string> for records to keep. A copy, and a text set by hand,
// own their bytes.
class XstringText {
public:
    XstringText() = default;
    XstringText(std::nullopt_t) {}
    XstringText(std::string_view text) { own(text); }
    XstringText(const std::string& text) : XstringText(std::string_view(text)) {}
    XstringText(const char* text) : XstringText(std::string_view(text)) {}
    XstringText(const XstringText& other) { *this = other; }
    XstringText(XstringText&&) = default;  // owned bytes move with their pointer
    XstringText& operator=(const XstringText& other);
    XstringText& operator=(XstringText&&) = default;

    // Bytes kept elsewhere for as long as this text lives (an arena's).
    static XstringText borrowing(std::string_view bytes);

    bool has_value() const { return has_; }
    explicit operator bool() const { return has_; }
    std::string_view operator*() const { return view_; }
    const std::string_view* operator->() const { return &view_; }
    std::string value_or(std::string_view fallback) const {
        return std::string(has_ ? view_ : fallback);
    }
    operator std::optional<std::string>() const {
        if (!has_) return std::nullopt;
        return std::string(view_);
    }
    bool operator==(std::string_view text) const { return has_ && view_ == text; }

private:
    void own(std::string_view text);

    std::string_view view_;
    bool has_ = false;
    std::unique_ptr<char[]> owned_;
};

class Xstring : public Xobject {
public:
    static constexpr uint8_t kTag = kTagString;
    Xstring() : Xobject(kTag) {}
    void decodeWithData(XobjectCursor& cursor) override;
    // Absent for an empty text, one running past the end, or bytes that are not UTF-8.
    XstringText string;
};

class XbinaryData : public Xobject {
public:
    static constexpr uint8_t kTag = kTagBinaryData;
    XbinaryData() : Xobject(kTag) {}
    void decodeWithData(XobjectCursor& cursor) override;
    std::optional<std::vector<uint8_t>> binaryData;
};

class Xdouble : public Xobject {
public:
    static constexpr uint8_t kTag = kTagDouble;
    Xdouble() : Xobject(kTag) {}
    void decodeWithData(XobjectCursor& cursor) override;
    double doubleValue = 0;
};

class Xarray : public Xobject {
public:
    static constexpr uint8_t kTag = kTagArray;
    Xarray() : Xobject(kTag) {}
    void decodeWithData(XobjectCursor& cursor) override;
    uint8_t elementType = 0;
    // Absent when the count was below 1; empty when the element tag was unknown.
    std::optional<std::vector<std::shared_ptr<Xobject>>> elementArray;
};

struct XkeyValuePair {
    uint8_t key = 0;
    std::shared_ptr<Xobject> xObject;  // null when the value's tag was unknown
};

// Checked downcast: the value when it is of kind T, else null. A value of another kind than a
// key defines is never taken for the expected one.
template <class T>
std::shared_ptr<T> xobject_cast(const std::shared_ptr<Xobject>& object) {
    if (!object || object->type != T::kTag) return nullptr;
    return std::static_pointer_cast<T>(object);
}

class Xmap : public Xobject {
public:
    static constexpr uint8_t kTag = kTagMap;
    Xmap() : Xobject(kTag) {}
    void decodeWithData(XobjectCursor& cursor) override;

    // Sets `type` to 0x21 and reads a map body.
    void decodeXmapWithData(XobjectCursor& cursor);

    // The first value stored under the key, or null.
    std::shared_ptr<Xobject> valueForKey(uint8_t key) const;
    // The first value under the key when it is of kind T, else null.
    template <class T>
    std::shared_ptr<T> get(uint8_t key) const {
        return xobject_cast<T>(valueForKey(key));
    }

    // The map's body in the buffer it came from: first byte of the count, bytes taken.
    DataRange dataRange;
    // Absent when the count was below 1.
    std::optional<std::vector<XkeyValuePair>> xkeyValuePairArray;
};
