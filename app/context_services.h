// The calls the application frame makes into services that other folders own: one place that
// wires them to the context's members, and one object tests replace to watch them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Each operation reaches the context's member when it exists and does nothing otherwise.
class ContextServices {
public:
    virtual ~ContextServices() = default;

    // The one instance in use; a default one until setShared replaces it (tests).
    static ContextServices& shared();
    // Null puts the default back.
    static void setShared(std::shared_ptr<ContextServices> services);

    // User-action log.
    virtual void addRecord(const std::string& code);
    virtual void setDisplayMd5(const std::optional<std::string>& md5);
    // 0 start, 1 exit, 2 new day.
    virtual void writeStartExitToFile(int kind);
    virtual void truncateFileToDeleteExit();
    virtual void newDayIsComing();
    // A fresh log in place of the current one (shouldReallocUserBehaviorRequest), which then
    // uploads what the file held.
    virtual void reallocAndSendUserBehaviorRequest();

    // Bootstrap login.
    virtual void logIn();
    // The server's log-upload switch; nothing before the first answer.
    virtual std::optional<std::string> uploadLogSwitch();
    // The bootstrap's upgrade record carries an upgrade URL.
    virtual bool upgradeUrlOffered();

    // Location service.
    virtual void setStateForAppEnterBackground();
    virtual void setStateForAppEnterForeground();

    // Subway packages.
    virtual void downloadSubwayMapAfterDelay(int cityId, double seconds);
    virtual void cancelSubwayMapRequest();

    // The map view's tile engine.
    virtual void clearTileImageMemoryCache();
    virtual void drawOff();
    virtual void drawOn();

    // Offline map screen.
    virtual void writeAllUndownloadCityNameToFile();
    // The shared map view back to its common state, north up, without bubbles (after a screen
    // moved the map to a city).
    virtual void enterMapInitState();

    // Sharing: a PNG picture to WeChat (0 a chat, 1 the timeline); the application delegate,
    // which holds the WeChat kit, answers it.
    virtual void sendWeChatImage(const std::vector<uint8_t>& /*png*/, int /*scene*/) {}
    // A place as a web page to WeChat (0 a chat, 1 the timeline), or as the answer to WeChat's
    // pending request for content.
    virtual void sendWeChatPlace(const std::string& /*title*/, const std::string& /*description*/,
                                 const std::string& /*url*/, int /*scene*/) {}
    virtual void respondWeChatPlace(const std::string& /*title*/, const std::string& /*description*/,
                                    const std::string& /*url*/) {}

    // Alerts, action sheets and full-screen views registered in the context.
    virtual void dismissOtherAlertView();
    virtual void dismissOtherActionSheet();
    virtual void dismissAllFullScreenView();
};
