/*
 * Queries the shared reachability monitor; Wi-Fi reachability is true only when the probe host is
 * reachable as well.
 */
#include "context/net_state.h"

#include "kit/net/reachability.h"

bool NetState::isReachable() const { return kit::Reachability::shared().isHostReachable(kProbeHost); }

bool NetState::isReachableViaWiFi() const {
    return isReachable() && kit::Reachability::shared().isReachableViaWiFi();
}
