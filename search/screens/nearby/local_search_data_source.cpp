/*
 * Loads two property lists as arrays of dictionaries and answers queries on them. Categories come
 * from the user's saved file, or from the bundled default when that file is missing, unreadable or
 * empty. Channel groups always come from the bundle. Each category dictionary maps names to flags,
 * and a missing or non-boolean flag counts as unselected. setCategoryValue is the only mutator,
 * and it rewrites the whole user file after each change.
 */
#include "search/screens/nearby/local_search_data_source.h"

#include "kit/base/paths.h"

namespace {

// Any read failure, or a root that is not an array, gives an empty array; the constructor cannot
// tell that apart from an empty file.
kit::PlistValue::Array readArray(const std::filesystem::path& file) {
    auto value = kit::readPropertyList(file);
    if (!value || !value->array()) return {};
    return *value->array();
}

}  // namespace

std::filesystem::path LocalSearchDataSource::userCategoryPath() { return kit::Paths::documents() / kCategoryFile; }

std::filesystem::path LocalSearchDataSource::resourcePath(const char* fileName) {
    return kit::Paths::resources() / "i18n.bundle" / "i18n" / fileName;
}

LocalSearchDataSource::LocalSearchDataSource() {
    categoryArray_ = readArray(userCategoryPath());
    if (categoryArray_.empty()) categoryArray_ = readArray(resourcePath(kCategoryFile));
    channelArray_ = readArray(resourcePath(kChannelFile));
}

// Counts every true key, so a dictionary with two true keys adds two.
int LocalSearchDataSource::getSelectedCategoryNum() const {
    int count = 0;
    for (const auto& category : categoryArray_)
        if (const auto* dic = category.dictionary())
            for (const auto& [name, flag] : *dic) count += flag.boolean().value_or(false) ? 1 : 0;
    return count;
}

std::vector<std::pair<std::string, int>> LocalSearchDataSource::getSelectedCategoryArray() const {
    std::vector<std::pair<std::string, int>> selected;
    for (size_t i = 0; i < categoryArray_.size(); ++i)
        if (const auto* dic = categoryArray_[i].dictionary())
            for (const auto& [name, flag] : *dic)
                if (flag.boolean().value_or(false)) selected.emplace_back(name, static_cast<int>(i));
    return selected;
}

std::optional<std::string> LocalSearchDataSource::getCategoryNameAtIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(categoryArray_.size())) return std::nullopt;
    // Returns the first non-empty key; a category with only an empty key has no name.
    if (const auto* dic = categoryArray_[static_cast<size_t>(index)].dictionary())
        for (const auto& [name, flag] : *dic)
            if (!name.empty()) return name;
    return std::nullopt;
}

bool LocalSearchDataSource::isSelectedCategoryAtIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(categoryArray_.size())) return false;
    const auto* dic = categoryArray_[static_cast<size_t>(index)].dictionary();
    // An out-of-range index, a non-dictionary entry or an empty dictionary all read as unselected.
    if (!dic || dic->empty()) return false;
    return dic->front().second.boolean().value_or(false);
}

void LocalSearchDataSource::setCategoryValue(bool value, int index) {
    // An out-of-range index changes nothing and writes nothing.
    if (index < 0 || index >= static_cast<int>(categoryArray_.size())) return;
    if (auto* dic = categoryArray_[static_cast<size_t>(index)].dictionary())
        for (auto& entry : *dic) entry.second = kit::PlistValue(value);
    // A failed write leaves the previous file; the choice stays in memory for this run.
    kit::writePropertyListXml(userCategoryPath(), kit::PlistValue(categoryArray_));
}

std::vector<std::pair<std::string, std::vector<std::string>>> LocalSearchDataSource::channelGroups() const {
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    for (const auto& group : channelArray_) {
        const auto* dic = group.dictionary();
        // Non-dictionary entries are skipped, and non-string names in a list are dropped. A
        // dictionary with several keys yields one group per key.
        if (!dic) continue;
        for (const auto& [name, entries] : *dic) {
            std::vector<std::string> names;
            if (const auto* list = entries.array())
                for (const auto& entry : *list)
                    if (const std::string* text = entry.string()) names.push_back(*text);
            groups.emplace_back(name, std::move(names));
        }
    }
    return groups;
}
