/*
 * Keeps the channel data-version file in Documents, copying the bundled one from the resources
 * when none is there, and parses its XML into a CdvInfo: a version plus, per city, its channel
 * types sorted by number. The constructor seeds the file and reads it. writeCdvInfoMetaStr
 * replaces the file and reads it again. getCdvInfoVersion reads the file again when no version is
 * held.
 */
#include "channels/records/find_cdv.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "kit/base/paths.h"
#include "kit/base/xml.h"

namespace {

int atoiLike(const std::string& text) {
    // Leading digits count and the rest is ignored: "12x" gives 12, "abc" gives 0, and a value
    // past the int range is clamped to its limit.
    long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

void Cdv::sortResultArray() {
    // The stable sort keeps texts with equal values, such as "7" and "07", in file order.
    std::stable_sort(resultArray.begin(), resultArray.end(),
                     [](const std::string& a, const std::string& b) { return atoiLike(a) < atoiLike(b); });
}

FindCdv::FindCdv() : filePath_(kit::Paths::documents() / kFileName) {
    std::error_code error;
    // A failed copy leaves no file, and the later read then changes nothing.
    if (!std::filesystem::is_regular_file(filePath_, error)) {
        kit::createDirectories(kit::Paths::documents());
        std::filesystem::copy_file(kit::Paths::resources() / "i18n.bundle" / "i18n" / kFileName, filePath_,
                                   std::filesystem::copy_options::overwrite_existing, error);
    }
    reloadCdvInfoInfo();
}

void FindCdv::reloadCdvInfoInfo() {
    auto bytes = kit::readFile(filePath_, kit::kXmlMaxBytes);
    if (!bytes || bytes->empty()) return;
    xmlFileParse(*bytes);
}

void FindCdv::xmlFileParse(const std::vector<uint8_t>& bytes) {
    auto info = std::make_shared<CdvInfo>();
    // Text that does not parse still replaces the held info with an empty one that has no version.
    if (auto root = kit::parseXml(std::span<const uint8_t>(bytes))) {
        if (const std::string* version = root->attribute("version")) info->version = *version;
        for (const kit::XmlElement& city : root->children) {
            auto cdv = std::make_shared<Cdv>();
            // A city without seq_id gets id 0; a later city with the same id replaces an earlier
            // one.
            if (const std::string* id = city.attribute("seq_id")) cdv->cityId = atoiLike(*id);
            for (const kit::XmlElement& type : city.children) {
                cdv->resultArray.push_back(type.text);
                cdv->sortResultArray();
            }
            info->cdvDic[std::to_string(cdv->cityId)] = std::move(cdv);
        }
    }
    cdvInfo_ = std::move(info);
}

std::optional<std::string> FindCdv::getCdvInfoVersion() {
    if (!cdvInfo_ || !cdvInfo_->version) reloadCdvInfoInfo();
    return cdvInfo_ ? cdvInfo_->version : std::nullopt;
}

int FindCdv::writeCdvInfoMetaStr(const std::optional<std::string>& text) {
    if (!text || text->empty()) return -1;
    // The text is written as UTF-16 little-endian with a byte-order mark.
    auto bytes = kit::utf16LeWithBom(*text);
    if (!kit::writeFileAtomically(filePath_, std::span<const uint8_t>(bytes))) return -1;
    reloadCdvInfoInfo();
    return 0;
}
