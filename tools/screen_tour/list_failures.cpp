/*
 * Pictures a list's two failure states in one loop; each round scripts, opens, shoots, closes
 * alerts and pops back.
 */
#include "tools/screen_tour/list_failures.h"

#include "tools/screen_tour/tour.h"

using testing_support::ProtocolServer;

std::function<void(bool)> failOrAnswer(Tour& tour, const std::string& path, const ProtocolServer::Answer& noResult) {
    // The server is captured by reference, so the callback must not outlive the tour.
    return [&server = tour.server, path, noResult](bool failing) {
        server.script(path, failing ? ProtocolServer::Answer::status(500) : noResult);
    };
}

bool shootListFailures(Tour& tour, const std::string& stem, const ListFailures& list) {
    auto base = tour.navigation->topViewController();
    bool ok = true;
    for (bool failing : {true, false}) {
        list.script(failing);
        ok = list.open() && tour.shoot(stem + (failing ? "_network_error.png" : "_no_result.png")) && ok;
        while (!tour.ui.alerts().empty() && tour.ui.tapAlertButton(0)) tour.ui.settle(1);
        tour.navigation->popToViewController(base.get(), false);
        tour.ui.settle(1);
    }
    return ok;
}
