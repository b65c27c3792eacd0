/*
 * Builds a two-level category list from an XML file. initWithFile checks that the path is a
 * regular file, reads it with the shared XML reader and passes the root to xmlFileParse.
 * xmlFileParse takes each root child's "word" attribute as a main title and each grandchild's as a
 * sub title of that main, then stores both lists through the base setter. The query methods read
 * those stored lists back.
 */
#include "search/screens/input/merchant_type_data_source.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "kit/base/paths.h"
#include "kit/base/xml.h"

namespace {

// An element without a "word" attribute still takes a row, with an empty title, so main and sub
// indexes stay aligned.
std::string wordOf(const kit::XmlElement& node) {
    const std::string* word = node.attribute("word");
    return word ? *word : std::string();
}

}  // namespace

std::string MerchantTypeDataSource::resourcePath(const std::string& fileName) {
    return (kit::Paths::resources() / "i18n.bundle" / "i18n" / fileName).string();
}

std::shared_ptr<MerchantTypeDataSource> MerchantTypeDataSource::initWithFile(const std::string& path) {
    std::error_code error;
    // The error_code overload makes a missing or unreadable path return null instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    auto source = std::make_shared<MerchantTypeDataSource>();
    // The shared reader: no network, no entities, a size cap.
    auto root = kit::readXmlFile(path);
    source->xmlFileParse(root ? &*root : nullptr);
    return source;
}

MerchantTypeDataSource::~MerchantTypeDataSource() = default;

void MerchantTypeDataSource::xmlFileParse(const kit::XmlElement* root) {
    std::vector<std::string> mains;
    std::vector<std::vector<std::string>> subs;
    if (root) {
        for (const kit::XmlElement& main : root->children) {
            mains.push_back(wordOf(main));
            // The sub list is opened before its children are read, so subs[i] always belongs to
            // mains[i], even for a main with no children.
            subs.emplace_back();
            for (const kit::XmlElement& sub : main.children) subs.back().push_back(wordOf(sub));
        }
    }
    setWithSubRow(-1, 0, std::move(subs), std::move(mains), 2);
}

bool MerchantTypeDataSource::shouldShowAccessoryDisclosureIndicatorForRow(int row) {
    if (row < 0 || row >= static_cast<int>(subArray_.size())) return true;
    return !subArray_[static_cast<size_t>(row)].empty();
}

bool MerchantTypeDataSource::includeCategory(const std::string& text) const {
    if (std::find(mainArray_.begin(), mainArray_.end(), text) != mainArray_.end()) return true;
    for (const auto& subs : subArray_)
        if (std::find(subs.begin(), subs.end(), text) != subs.end()) return true;
    return false;
}

bool MerchantTypeDataSource::isLocalTree() { return getSubTitleWithMainIndex(0, 0) == std::string(kLocalTreeMark); }
