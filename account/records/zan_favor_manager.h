// Ids marked by the user with the date of the mark, in three files of Documents: confirmed by
// the server, waiting to be sent, and cancellations waiting to be sent. Each file is a property
// list dictionary from id to date; a missing or unreadable file is an empty dictionary.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "kit/base/date.h"

class ZanFavorManager {
public:
    using Marks = std::map<std::string, kit::Date>;

    ZanFavorManager(std::string successFileName, std::string failFileName, std::string cancelFileName);
    virtual ~ZanFavorManager() = default;

    const std::string& successZanFavorFileName() const { return successFileName_; }
    const std::string& failZanFavorFileName() const { return failFileName_; }
    const std::string& cancelZanFavorFileName() const { return cancelFileName_; }

    const Marks& successZanFavorDic() const { return success_; }
    const Marks& failZanFavorDic() const { return fail_; }
    const Marks& cancelZanFavorDic() const { return cancel_; }

private:
    static Marks load(const std::string& fileName);

    std::string successFileName_, failFileName_, cancelFileName_;
    Marks success_, fail_, cancel_;
};
