// Places that WeChat asks the application to open, and the WeChat button of the detail screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kit {
class NavigationController;
}

class RespForWeChatController {
public:
    RespForWeChatController() = delete;

    // The main navigation stack: the one of the root map screen; null before it exists.
    static kit::NavigationController* getNavigationController();
    // Opens the place named by the text's query ("…?c=<city id>&uid=<place id>"): with both
    // keys present every registered alert, sheet and full-screen view goes away; with both
    // also non-empty the place's loading screen is pushed over the root screen.
    static void showPoiDetailView(std::string_view text);
    // The detail screen on top shows or hides its WeChat button.
    static void refreshPoiDetailView();

    // The city id and place id of a query; keys compared lower-cased, later pieces win, a
    // piece that does not split into exactly two parts at "=" is skipped.
    struct PlaceQuery {
        std::optional<std::string> cityId;
        std::optional<std::string> placeId;
    };
    static PlaceQuery parsePlaceQuery(std::string_view text);
};
