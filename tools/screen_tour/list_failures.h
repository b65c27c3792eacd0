// A list screen's two failure states, pictured the same way for every kind of list: the server
// failing and a search that finds nothing.
#pragma once

#include <functional>
#include <string>

#include "tests/support/protocol_server.h"

struct Tour;

struct ListFailures {
    // Readies the server for the list's next search: failing (true) or finding nothing (false).
    std::function<void(bool failing)> script;
    // Opens the list over the screen the stop is on and runs its search; false when it cannot.
    std::function<bool()> open;
};

// The server failing on a path: an error page for every request; finding nothing: the answer.
std::function<void(bool)> failOrAnswer(Tour& tour, const std::string& path,
                                       const testing_support::ProtocolServer::Answer& noResult);

// Opens the list twice, failing and finding nothing, and writes STEM_network_error.png and
// STEM_no_result.png; the screens it opened are left (and their alerts closed) after each.
bool shootListFailures(Tour& tour, const std::string& stem, const ListFailures& list);
