#include "search/screens/input/merchant_type_data_source.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "kit/base/paths.h"

namespace {

std::string wordOf(xmlNode* node) {
    xmlChar* value = xmlGetProp(node, BAD_CAST "word");
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    if (value) xmlFree(value);
    return text;
}

}  // namespace

std::string MerchantTypeDataSource::resourcePath(const std::string& fileName) {
    return (kit::Paths::resources() / "i18n.bundle" / "i18n" / fileName).string();
}

std::shared_ptr<MerchantTypeDataSource> MerchantTypeDataSource::initWithFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    auto source = std::make_shared<MerchantTypeDataSource>();
    // No network: a tree file never pulls anything from outside.
    source->xmlFile = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    source->xmlFileParse();
    return source;
}

MerchantTypeDataSource::~MerchantTypeDataSource() {
    // Only this document: the parser's global state is shared with other readers, which may be
    // parsing right now, so it is never cleaned up here.
    if (xmlFile) xmlFreeDoc(xmlFile);
}

void MerchantTypeDataSource::xmlFileParse() {
    std::vector<std::string> mains;
    std::vector<std::vector<std::string>> subs;
    xmlNode* root = xmlFile ? xmlDocGetRootElement(xmlFile) : nullptr;
    for (xmlNode* main = root ? root->children : nullptr; main; main = main->next) {
        if (main->type != XML_ELEMENT_NODE) continue;
        mains.push_back(wordOf(main));
        subs.emplace_back();
        for (xmlNode* sub = main->children; sub; sub = sub->next)
            if (sub->type == XML_ELEMENT_NODE) subs.back().push_back(wordOf(sub));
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
