// The context's calls into the layers above it, apart from context/context.h so that only their
// callers pay for std::function.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RequestResult;

namespace kit {
class NavigationController;
class ViewController;
class WeChatKit;
}  // namespace kit

// Calls into the layers above the context. The app registers them when it builds the
// context (app/kovra_map_init.cpp); tests replace them through Options::callbacks or
// callbacks(). An empty one does nothing, or answers no.
struct ContextCallbacks {
    // The action log (the user-behaviour request): codes, the shown launch image's digest,
    // the start (0), exit (1) and new-day (2) markers, and a fresh log that uploads what the
    // file held.
    std::function<void(const std::string& code)> addRecord;
    std::function<void(const std::optional<std::string>& md5)> setDisplayMd5;
    std::function<void(int kind)> writeStartExitToFile;
    std::function<void()> truncateFileToDeleteExit;
    std::function<void()> newDayIsComing;
    std::function<void()> reallocAndSendUserBehaviorRequest;

    // Bootstrap login; the server's log-upload switch (nothing before the first answer);
    // whether its upgrade record carries an upgrade address.
    std::function<void()> logIn;
    std::function<std::optional<std::string>()> uploadLogSwitch;
    std::function<bool()> upgradeUrlOffered;
    // The server's payment switch (nothing without a bootstrap request or before its answer):
    // web pages hand the payment step to the payment application only while it is "on".
    std::function<std::optional<std::string>()> alixPaySwitch;

    // The location service as the application leaves and comes back.
    std::function<void()> setStateForAppEnterBackground;
    std::function<void()> setStateForAppEnterForeground;

    // Subway packages: the check for a city after a delay, and its cancelling.
    std::function<void(int cityId, double seconds)> downloadSubwayMapAfterDelay;
    std::function<void()> cancelSubwayMapRequest;

    // The shared map view: its tile engine's memory and drawing, and its common state
    // (north up, no bubbles) after a screen moved the map to a city.
    std::function<void()> clearTileImageMemoryCache;
    std::function<void()> drawOff;
    std::function<void()> drawOn;
    std::function<void()> enterMapInitState;
    std::function<void()> refreshMap;

    // The offline map screen's list of cities not downloaded.
    std::function<void()> writeAllUndownloadCityNameToFile;

    // WeChat's sharing kit that the application delegate registered at launch: what sharing
    // asks (installed, API version) and hands messages and answers to. Null: nothing is sent.
    std::function<std::shared_ptr<kit::WeChatKit>()> weChatKit;

    // After the settings changed: the navigation bar decides the upgrade offer again (its
    // badge and the "more" screen's banner); the map view shows or hides its zoom buttons.
    std::function<void()> setBannerImageView;
    std::function<void()> setZoomBtnShow;

    // Empties the map's tile folder on disk through the tile cache, under its own lock; true
    // when it is empty afterwards (or there is no tile cache).
    std::function<bool()> clearTileDiskCache;

    // Alerts, action sheets and full-screen views registered in the context.
    std::function<void()> dismissOtherAlertView;
    std::function<void()> dismissOtherActionSheet;
    std::function<void()> dismissAllFullScreenView;

    // The login session ended by the server: the user record forgets it and the "more"
    // screen shows the login entry again.
    std::function<void()> endLoginSession;
    // The login session changed: the "more" screen shows the login or the user-centre entry
    // as the user record now has it; a nickname changed: it rebuilds its banner.
    std::function<void()> resetUserCenterItem;
    std::function<void()> reloadMoreBanner;
    // Whether the stack holds the user centre; popping to just below it (no when it is
    // missing or the root).
    std::function<bool(const kit::NavigationController& stack)> holdsUserCenter;
    std::function<bool(kit::NavigationController& stack)> popToBelowUserCenter;
    // The login screen for a caller (its delegate and what runs after a nick or a login),
    // popping up over it or not.
    std::function<std::shared_ptr<kit::ViewController>(
        std::weak_ptr<void> delegate, std::function<void()> nickViewAction,
        std::function<void()> loginViewAction, bool popup)>
        makeLoginScreen;

    // The location service's ties: the city list and the location help screens it opens,
    // the position report and the user survey it sends on the first fix, and whether a bus
    // alarm keeps it running in the background.
    std::function<std::shared_ptr<kit::ViewController>()> makeSwitchCityScreen;
    std::function<std::shared_ptr<kit::ViewController>()> makeLocationHelpScreen;
    std::function<void()> sendPositionInfo;
    std::function<void(int cityId)> retrieveUserSurvey;
    std::function<bool()> busAlarmEnabled;

    // What the requests below the account's and the places' records ask of them: the
    // logged-in user's session id (nothing when nobody is logged in), and a new, empty
    // result of the place or channel record kind that a data type reads into (null for a
    // kind nobody knows).
    std::function<std::optional<std::string>()> userSessionId;
    std::function<std::shared_ptr<RequestResult>(int dty)> recordResultForDataType;
};
