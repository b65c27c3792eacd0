// The dish favourites of the process: the id store of the review likes with its own three files.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "account/records/zan_favor_manager.h"

class FavorManager : public ZanFavorManager {
public:
    static constexpr const char* kSuccessFileName = "favorSuccessDic";
    static constexpr const char* kFailFileName = "favorFailDic";
    static constexpr const char* kCancelFileName = "favorCancelDic";

    FavorManager();
    // One per context, made on first use (read again when the Documents folder changes).
    static std::shared_ptr<FavorManager> sharedFavorManager();

    // A mark cleared while a sync that carries it may already have reached the server: it
    // waits as a removal even when it was still pending, so the server never keeps a mark the
    // device dropped.
    void withdrawSentZanFavorWithId(const std::string& id);
    // A mark set again while a sync that removes it may already have reached the server: it
    // waits as a new mark instead of counting as confirmed.
    void readdSentCancelZanFavorWithId(const std::string& id);
    // The server took these removals; removals entered since stay pending.
    void cancelZanFavorSuccess(const std::vector<std::string>& ids);

private:
    std::filesystem::path documents_;
};
