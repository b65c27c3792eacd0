// The dish favourites of the process: the id store of the review likes with its own three files.
#pragma once

#include <memory>

#include "account/records/zan_favor_manager.h"

class FavorManager : public ZanFavorManager {
public:
    static constexpr const char* kSuccessFileName = "favorSuccessDic";
    static constexpr const char* kFailFileName = "favorFailDic";
    static constexpr const char* kCancelFileName = "favorCancelDic";

    FavorManager() : ZanFavorManager(kSuccessFileName, kFailFileName, kCancelFileName) {}
    // Made once, on first use, for the whole process.
    static std::shared_ptr<FavorManager> sharedFavorManager();
};
