// Liked ids kept on the device: pending, confirmed by the server, and pending withdrawal, each
// an XML property list in Documents (id -> date entered), written whole after every change.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/base/date.h"

class ZanFavorManager {
public:
    using Dictionary = std::map<std::string, kit::Date>;

    // An empty name keeps no dictionary and no file for that kind.
    ZanFavorManager(const std::string& successFileName, const std::string& failFileName,
                    const std::string& cancelFileName);
    virtual ~ZanFavorManager() = default;

    // Pending, unless a withdrawal of it is pending: then confirmed again (the server still
    // holds it). An empty id does nothing.
    void addZanFavorWithId(const std::string& id);
    // A pending id is simply dropped, any other waits to be withdrawn; either way it is no
    // longer confirmed.
    void addCancelZanFavorWithId(const std::string& id);
    // 1 pending, 2 confirmed, -1 withdrawal pending, 0 unknown (and for an empty id).
    int getZanFavorType(const std::string& id) const;
    bool zanFavorExist(const std::string& id) const {
        int type = getZanFavorType(id);
        return type == 1 || type == 2;
    }
    std::vector<std::string> getAllFailZanFavor() const;
    std::vector<std::string> getAllFailCancelZanFavor() const;
    // Pending then confirmed ids, newest date first.
    std::vector<std::string> getAllZanFavorAccordingDate() const;
    // The server took every pending id: they become confirmed.
    void allZanFavorSuccess();
    // The server took only these ids (those sent); ids entered since stay pending.
    void zanFavorSuccess(const std::vector<std::string>& ids);
    void allCancelZanFavorSuccess();

    void saveSuccessRuzaRaduZan() const { save(successFileName, zanSuccessDic); }
    void saveFailRuzaRaduZan() const { save(failFileName, zanFailDic); }
    void saveCancelRuzaRaduZan() const { save(cancelFileName, zanCancelDic); }

    const Dictionary& getZanSuccessDic() const { return zanSuccessDic; }
    const Dictionary& getZanFailDic() const { return zanFailDic; }
    const Dictionary& getZanCancelDic() const { return zanCancelDic; }

    // Full paths; empty for a kind without a file.
    std::filesystem::path successFileName, failFileName, cancelFileName;

protected:
    static Dictionary load(const std::filesystem::path& file);
    static void save(const std::filesystem::path& file, const Dictionary& dictionary);

    Dictionary zanSuccessDic, zanFailDic, zanCancelDic;
};

// The review likes: "zanSuccessDic" and "zanFailDic"; a review like cannot be withdrawn.
class ZanManager : public ZanFavorManager {
public:
    ZanManager();
    // The one store of the context (read again when the Documents folder changes).
    static std::shared_ptr<ZanManager> sharedZanManager();

private:
    std::filesystem::path documents_;
};
