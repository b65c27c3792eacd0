#include "account/records/zan_favor_manager.h"

#include <algorithm>

#include "context/context.h"
#include "context/kept_objects.h"
#include "kit/base/paths.h"
#include "kit/base/plist.h"

namespace {

std::filesystem::path documentsPath(const std::string& name) {
    return name.empty() ? std::filesystem::path() : kit::Paths::documents() / name;
}

}  // namespace

ZanFavorManager::ZanFavorManager(const std::string& successFileName, const std::string& failFileName,
                                 const std::string& cancelFileName)
    : successFileName(documentsPath(successFileName)), failFileName(documentsPath(failFileName)),
      cancelFileName(documentsPath(cancelFileName)) {
    zanSuccessDic = load(this->successFileName);
    zanFailDic = load(this->failFileName);
    zanCancelDic = load(this->cancelFileName);
}

ZanFavorManager::Dictionary ZanFavorManager::load(const std::filesystem::path& file) {
    Dictionary out;
    if (file.empty()) return out;
    auto plist = kit::readPropertyList(file);
    const auto* entries = plist ? plist->dictionary() : nullptr;
    if (!entries) return out;
    for (const auto& [id, value] : *entries)
        if (auto date = value.date(); date && !id.empty()) out[id] = *date;
    return out;
}

void ZanFavorManager::save(const std::filesystem::path& file, const Dictionary& dictionary) {
    if (file.empty()) return;
    // The map's keys are unique already: filled in place, without the one-by-one key checks.
    kit::PlistValue root;
    kit::PlistValue::Dictionary& entries = *root.dictionary();
    entries.reserve(dictionary.size());
    for (const auto& [id, date] : dictionary) entries.emplace_back(id, kit::PlistValue(date));
    // A failed write leaves the dictionary as it is in memory; the next change writes it again.
    kit::writePropertyListXml(file, root);
}

void ZanFavorManager::addZanFavorWithId(const std::string& id) {
    if (id.empty()) return;
    kit::Date now = kit::Date::now();
    if (!cancelFileName.empty() && zanCancelDic.erase(id)) {
        saveCancelRuzaRaduZan();
        if (!successFileName.empty()) {
            zanSuccessDic[id] = now;
            saveSuccessRuzaRaduZan();
        }
        return;
    }
    if (failFileName.empty()) return;
    zanFailDic[id] = now;
    saveFailRuzaRaduZan();
}

void ZanFavorManager::addCancelZanFavorWithId(const std::string& id) {
    if (id.empty()) return;
    if (zanFailDic.erase(id)) {
        saveFailRuzaRaduZan();
    } else if (!cancelFileName.empty()) {
        zanCancelDic[id] = kit::Date::now();
        saveCancelRuzaRaduZan();
    }
    if (zanSuccessDic.erase(id)) saveSuccessRuzaRaduZan();
}

int ZanFavorManager::getZanFavorType(const std::string& id) const {
    if (id.empty()) return 0;
    if (zanFailDic.count(id)) return 1;
    if (zanSuccessDic.count(id)) return 2;
    if (zanCancelDic.count(id)) return -1;
    return 0;
}

std::vector<std::string> ZanFavorManager::getAllFailZanFavor() const {
    std::vector<std::string> ids;
    for (const auto& entry : zanFailDic) ids.push_back(entry.first);
    return ids;
}

std::vector<std::string> ZanFavorManager::getAllFailCancelZanFavor() const {
    std::vector<std::string> ids;
    for (const auto& entry : zanCancelDic) ids.push_back(entry.first);
    return ids;
}

std::vector<std::string> ZanFavorManager::getAllZanFavorAccordingDate() const {
    std::vector<std::pair<std::string, kit::Date>> dated(zanFailDic.begin(), zanFailDic.end());
    dated.insert(dated.end(), zanSuccessDic.begin(), zanSuccessDic.end());
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> ids;
    for (auto& entry : dated) ids.push_back(std::move(entry.first));
    return ids;
}

void ZanFavorManager::allZanFavorSuccess() {
    if (zanFailDic.empty()) return;
    for (const auto& [id, date] : zanFailDic) zanSuccessDic[id] = date;
    zanFailDic.clear();
    saveFailRuzaRaduZan();
    saveSuccessRuzaRaduZan();
}

void ZanFavorManager::zanFavorSuccess(const std::vector<std::string>& ids) {
    bool moved = false;
    for (const auto& id : ids) {
        auto found = zanFailDic.find(id);
        if (found == zanFailDic.end()) continue;
        zanSuccessDic[id] = found->second;
        zanFailDic.erase(found);
        moved = true;
    }
    if (!moved) return;
    saveFailRuzaRaduZan();
    saveSuccessRuzaRaduZan();
}

void ZanFavorManager::allCancelZanFavorSuccess() {
    if (zanCancelDic.empty()) return;
    zanCancelDic.clear();
    saveCancelRuzaRaduZan();
}

ZanManager::ZanManager() : ZanFavorManager("zanSuccessDic", "zanFailDic", ""), documents_(kit::Paths::documents()) {}

std::shared_ptr<ZanManager> ZanManager::sharedZanManager() {
    auto documents = kit::Paths::documents();
    return Context::current().keptObjects().get<ZanManager>(
        [&](const ZanManager& kept) { return kept.documents_ == documents; },
        [] { return std::make_shared<ZanManager>(); });
}
