/*
 * Keeps ZanFavorManager's three id sets (success, fail and cancel) consistent when a like is
 * withdrawn or set again, or when the server confirms removals. Each id is stamped with the time
 * it entered a set. A set's file is saved only when that set changed.
 */
#include "personal/stores/favor_manager.h"

#include "context/context.h"
#include "context/kept_objects.h"
#include "kit/base/paths.h"

FavorManager::FavorManager()
    : ZanFavorManager(kSuccessFileName, kFailFileName, kCancelFileName), documents_(kit::Paths::documents()) {}

std::shared_ptr<FavorManager> FavorManager::sharedFavorManager() {
    auto documents = kit::Paths::documents();
    // The kept objects are guarded by a lock, so threads racing for the first use get one store.
    return Context::current().keptObjects().get<FavorManager>(
        [&](const FavorManager& kept) { return kept.documents_ == documents; },
        [] { return std::make_shared<FavorManager>(); });
}

void FavorManager::withdrawSentZanFavorWithId(const std::string& id) {
    if (id.empty()) return;
    // The id leaves the fail and success sets before it enters the cancel set, so afterwards it
    // sits only in the cancel set.
    if (zanFailDic.erase(id)) saveFailRuzaRaduZan();
    if (zanSuccessDic.erase(id)) saveSuccessRuzaRaduZan();
    zanCancelDic[id] = kit::Date::now();
    saveCancelRuzaRaduZan();
}

void FavorManager::readdSentCancelZanFavorWithId(const std::string& id) {
    if (id.empty()) return;
    if (zanCancelDic.erase(id)) saveCancelRuzaRaduZan();
    if (zanSuccessDic.erase(id)) saveSuccessRuzaRaduZan();
    zanFailDic[id] = kit::Date::now();
    saveFailRuzaRaduZan();
}

void FavorManager::cancelZanFavorSuccess(const std::vector<std::string>& ids) {
    bool dropped = false;
    // The loop keeps going after a first hit so that every listed id is erased. dropped collects
    // whether any erase hit, so the cancel file is written at most once.
    for (const auto& id : ids) dropped = zanCancelDic.erase(id) > 0 || dropped;
    if (dropped) saveCancelRuzaRaduZan();
}
