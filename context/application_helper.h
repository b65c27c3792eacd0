// The counter behind the status bar's network activity indicator.
#pragma once

#include <functional>

// Class operations only; used on the main thread.
class ApplicationHelper {
public:
    ApplicationHelper() = delete;

    // A transfer started: the counter (reset first when negative) goes up and the indicator
    // is shown.
    static void increaseNetworkActivityIndicator();
    // A transfer ended or failed: the counter goes down unless at 0; below 1 the indicator
    // is hidden.
    static void decreaseNetworkActivityIndicator();

    static int networkActivityCount();
    static bool isNetworkActivityIndicatorVisible();
    // The status bar follows the indicator through this; it is told each time it changes.
    static void setNetworkActivityIndicatorHandler(std::function<void(bool visible)> handler);
};
