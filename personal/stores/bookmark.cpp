#include "personal/stores/bookmark.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "kit/base/paths.h"
#include "kit/base/utf16.h"
#include "kit/base/xml.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kClosingTagLength = 11;

// One element's attributes that carry a value, and its body without the blank runs around it.
BookmarkElement readElement(const kit::XmlElement& node) {
    BookmarkElement element;
    for (const auto& [name, value] : node.attributes)
        if (!value.empty()) element.attributes.emplace_back(name, value);
    size_t length = node.text.size();
    const int start = Bookmark::deleteBeginEndBlankChar(node.text.c_str(), length);
    if (start >= 0 && length > 0) element.body = node.text.substr(static_cast<size_t>(start), length);
    return element;
}

// The record elements of a file that does not read as a whole, each read on its own, so one
// unreadable record costs only itself. Records stand between the root's tags, one element each.
std::vector<kit::XmlElement> readableRecords(std::string_view text) {
    std::vector<kit::XmlElement> records;
    size_t at = text.find("<bookmark>");
    if (at == std::string_view::npos) return records;
    at += std::strlen("<bookmark>");
    for (size_t open = text.find('<', at); open != std::string_view::npos; open = text.find('<', at)) {
        const size_t nameEnd = text.find_first_of(" \t\r\n/>", open + 1);
        const size_t tagEnd = text.find('>', open + 1);
        if (nameEnd == std::string_view::npos || tagEnd == std::string_view::npos) break;
        const std::string_view name = text.substr(open + 1, nameEnd - open - 1);
        if (name.empty() || name[0] == '!' || name[0] == '?') {
            at = open + 1;  // a closing tag, a comment or a declaration
            continue;
        }
        size_t end = tagEnd + 1;
        if (text[tagEnd - 1] != '/') {
            const std::string closing = "</" + std::string(name) + ">";
            const size_t close = text.find(closing, tagEnd);
            if (close == std::string_view::npos) break;
            end = close + closing.size();
        }
        if (auto element = kit::parseXml(text.substr(open, end - open), Bookmark::kMaxFileSize))
            records.push_back(std::move(*element));
        at = end;
    }
    return records;
}

// Moves a damaged file aside under a name no earlier damaged copy holds.
void setAside(const fs::path& file) {
    std::error_code ec;
    fs::path aside = file;
    aside += ".damaged";
    for (int copy = 2; fs::exists(aside, ec); ++copy) {
        aside = file;
        aside += ".damaged." + std::to_string(copy);
    }
    if (!ec) fs::rename(file, aside, ec);
}

// What an XML document can carry: tab, line feed, carriage return and the characters from the
// space up, without the surrogates and U+FFFE, U+FFFF.
bool xmlCanHold(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

Bookmark::Bookmark(int type, const std::string& fileName)
    : type_(type), maxNum_((type | 2) == 2 ? kBookmarkLimit : kRecentLimit) {
    if (!fileName.empty()) fileName_ = kit::Paths::documents() / fileName;
}

void Bookmark::load() {
    if (fileName_.empty()) return;
    std::error_code ec;
    if (!fs::exists(fileName_, ec)) {
        clearAllRecord();
        return;
    }
    if (auto root = kit::readXmlFile(fileName_, kMaxFileSize)) {
        for (const kit::XmlElement& node : root->children) getAllRecordFromXmlNode(readElement(node));
        return;
    }
    // The damaged file is kept beside the new one; the records still readable in it are kept
    // and written back, so a bookmark appended later lands in a whole file.
    const std::optional<std::string> text = kit::readTextFile(fileName_, kMaxFileSize);
    setAside(fileName_);
    clearAllRecord();
    if (!text) return;
    for (const kit::XmlElement& node : readableRecords(*text)) getAllRecordFromXmlNode(readElement(node));
    if (count() > 0) writeAllRecordsToFile();
}

bool Bookmark::clearAllRecord() {
    if (fileName_.empty()) return false;
    return kit::writeFileAtomically(fileName_, std::string_view(kEmptyDocument));
}

FILE* Bookmark::prepareToWriteRecordToFile(bool& tailMismatch) {
    tailMismatch = false;
    if (fileName_.empty()) return nullptr;
    FILE* file = std::fopen(fileName_.c_str(), "r+");
    if (!file) return nullptr;
    char tail[kClosingTagLength] = {};
    if (std::fseek(file, -static_cast<long>(kClosingTagLength), SEEK_END) != 0 ||
        std::fread(tail, 1, kClosingTagLength, file) != kClosingTagLength ||
        std::memcmp(tail, kClosingTag, kClosingTagLength) != 0 ||
        std::fseek(file, -static_cast<long>(kClosingTagLength), SEEK_END) != 0) {
        // Writing over whatever ends the file would leave it unreadable.
        tailMismatch = true;
        std::fclose(file);
        return nullptr;
    }
    return file;
}

void Bookmark::finishWriteRecordToFile(FILE* file) {
    if (!file) return;
    std::fwrite(kClosingTag, 1, kClosingTagLength, file);
    std::fclose(file);
}

bool Bookmark::writeAllRecordsToFile() {
    if (fileName_.empty()) return false;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<bookmark>\n";
    for (size_t i = 0; i < count(); ++i) writeRecordAt(i, out);
    out += kClosingTag;
    // One atomic replacement: the same bytes as the empty document followed by appends.
    return kit::writeFileAtomically(fileName_, std::string_view(out));
}

void Bookmark::writeRecordToFile(size_t index) {
    if (index >= count()) return;
    bool tailMismatch = false;
    FILE* file = prepareToWriteRecordToFile(tailMismatch);
    if (!file) {
        if (tailMismatch) writeAllRecordsToFile();
        return;
    }
    std::string out;
    writeRecordAt(index, out);
    std::fwrite(out.data(), 1, out.size(), file);
    std::fflush(file);
    finishWriteRecordToFile(file);
}

void Bookmark::didAppendRecord() {
    if (count() > static_cast<size_t>(maxNum_)) {
        eraseAt(0);
        if (isBookmarkStore()) writeAllRecordsToFile();
    } else if (isBookmarkStore()) {
        writeRecordToFile(count() - 1);
    }
}

void Bookmark::deleteAllRecord() {
    for (size_t i = 0; i < count(); ++i) clearAliasAt(i);
    while (count() > 0) eraseAt(count() - 1);
    if (isBookmarkStore()) writeAllRecordsToFile();
}

void Bookmark::deleteRecordWithIndex(int index) {
    if (index < 0 || static_cast<size_t>(index) >= count()) return;
    clearAliasAt(static_cast<size_t>(index));
    eraseAt(static_cast<size_t>(index));
    if (isBookmarkStore()) writeAllRecordsToFile();
}

int Bookmark::deleteBeginEndBlankChar(const char* text, size_t& length) {
    if (!text) return -1;
    auto blank = [](char c) { return c == '\t' || c == '\n'; };
    size_t start = 0;
    while (start < length && blank(text[start])) ++start;
    size_t end = length;
    while (end > start && blank(text[end - 1])) --end;
    length = end - start;
    return static_cast<int>(start);
}

void Bookmark::appendAttribute(std::string& out, const char* name, const std::string& value) {
    out += ' ';
    out += name;
    out += "='";
    // A server's name may hold bytes that are not UTF-8 (written as U+FFFD) or control
    // characters (dropped): written raw, either would make the whole file unreadable.
    for (size_t at = 0; at < value.size();) {
        const kit::Utf8Char c = kit::decodeUtf8(value, at);
        if (c.bytes == 0) break;
        at += c.bytes;
        switch (c.codePoint) {
            case '&': out += "&amp;"; break;
            case '\'': out += "&apos;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                if (xmlCanHold(c.codePoint)) kit::appendUtf8(out, c.codePoint);
        }
    }
    out += '\'';
}

std::string Bookmark::formatFloat(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0.000000");
}

namespace {

// The number at the start of the text as the C functions find it: blanks and a plus sign
// skipped.
const char* numberStart(const std::string& text) {
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
    if (*p == '+' && p[1] != '-') ++p;
    return p;
}

}  // namespace

double Bookmark::parseFloat(const std::string& text) {
    const char* p = numberStart(text);
    double value = 0;
    auto [end, ec] = std::from_chars(p, text.c_str() + text.size(), value);
    return ec == std::errc() ? value : 0.0;
}

int Bookmark::parseInt(const std::string& text) {
    const char* p = numberStart(text);
    int value = 0;
    auto [end, ec] = std::from_chars(p, text.c_str() + text.size(), value);
    return ec == std::errc() ? value : 0;
}
