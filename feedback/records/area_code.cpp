#include "feedback/records/area_code.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "kit/base/paths.h"
#include "kit/base/utf16.h"

namespace {

bool isValidUtf8(std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        const kit::Utf8Char ch = kit::decodeUtf8(text, at);
        // A replacement character that the bytes did not spell out is a broken sequence.
        if (ch.codePoint == 0xFFFD && text.substr(at, 3) != "\xEF\xBF\xBD") return false;
        at += ch.bytes ? ch.bytes : 1;
    }
    return true;
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + separator.size())
        pieces.push_back(text.substr(start, at - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace

std::string AreaCode::resourcePath() {
    return (kit::Paths::resources() / "i18n.bundle" / "i18n" / "areacode").string();
}

std::shared_ptr<AreaCode> AreaCode::init() { return initWithFile(resourcePath()); }

std::shared_ptr<AreaCode> AreaCode::initWithFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return initWithText(text.str());
}

std::shared_ptr<AreaCode> AreaCode::initWithText(const std::string& text) {
    auto table = std::make_shared<AreaCode>();
    if (!isValidUtf8(text)) return table;
    for (std::string_view line : split(text, "\r\n")) {
        auto fields = split(line, " ");
        if (fields.size() != 2) continue;
        table->table_[std::string(fields[0])] = std::string(fields[1]);
    }
    return table;
}

std::optional<std::string> AreaCode::getAreaCodeWithCityId(int cityId) const {
    auto found = table_.find(std::to_string(cityId));
    if (found == table_.end()) return std::nullopt;
    return found->second;
}
