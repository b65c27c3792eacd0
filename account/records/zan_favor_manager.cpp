#include "account/records/zan_favor_manager.h"

#include "kit/base/paths.h"
#include "kit/base/plist.h"

ZanFavorManager::ZanFavorManager(std::string successFileName, std::string failFileName, std::string cancelFileName)
    : successFileName_(std::move(successFileName)),
      failFileName_(std::move(failFileName)),
      cancelFileName_(std::move(cancelFileName)),
      success_(load(successFileName_)),
      fail_(load(failFileName_)),
      cancel_(load(cancelFileName_)) {}

ZanFavorManager::Marks ZanFavorManager::load(const std::string& fileName) {
    Marks marks;
    auto list = kit::readPropertyList(kit::Paths::documents() / fileName);
    const auto* entries = list ? list->dictionary() : nullptr;
    if (!entries) return marks;
    for (const auto& [id, value] : *entries)
        if (auto date = value.date()) marks[id] = *date;
    return marks;
}
