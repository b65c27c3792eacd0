/*
 * Keeps one count of open transfers and one visibility flag in file-local state. setVisible calls
 * the handler only when the flag actually flips, so a second increase while the indicator is
 * already shown does not call it again.
 */
#include "context/application_helper.h"

namespace {

int gCount = 0;
bool gVisible = false;
std::function<void(bool)> gHandler;

void setVisible(bool visible) {
    if (gVisible == visible) return;
    gVisible = visible;
    if (gHandler) gHandler(visible);
}

}  // namespace

void ApplicationHelper::increaseNetworkActivityIndicator() {
    if (gCount < 0) gCount = 0;
    ++gCount;
    setVisible(true);
}

void ApplicationHelper::decreaseNetworkActivityIndicator() {
    if (gCount > 0) --gCount;
    if (gCount < 1) setVisible(false);
}

int ApplicationHelper::networkActivityCount() { return gCount; }

bool ApplicationHelper::isNetworkActivityIndicatorVisible() { return gVisible; }

void ApplicationHelper::setNetworkActivityIndicatorHandler(std::function<void(bool)> handler) {
    gHandler = std::move(handler);
}
