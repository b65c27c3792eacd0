// The sample servers' roads: each file answers one family of requests (accounts, channels,
// hotels …) on the shared loopback servers, and names what it answers for `--list`.
#pragma once

#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/place_answer_builder.h"
#include "tests/support/protocol_server.h"
#include "tests/support/xobject_writer.h"

namespace sample {

using testing_support::XValue;
using Answer = testing_support::ProtocolServer::Answer;
using Received = testing_support::ProtocolServer::Received;
using Responder = testing_support::ProtocolServer::Responder;

// The search server's path: places, routes, bus lines, data operations, feedback and the
// action log all arrive here, told apart by their action type ("at") and data type ("dty").
inline constexpr const char* kSearchPath = "/ruvarovir/local";

// A success answer: code 200 and its description, then the given keys.
XValue ok(testing_support::Pairs extra = {});

class SampleServers {
public:
    explicit SampleServers(testing_support::ProtocolServer& server);

    // Answers the requests on `path` whose "at" and "dty" parameters are these ("" matches
    // any). The most particular match answers; a request no road takes is answered ok().
    void on(const std::string& path, const std::string& at, const std::string& dty, Responder responder);
    // The same for the requests that also carry the parameter piece `also` ("subty=1"): such
    // a route is more particular than any without.
    void on(const std::string& path, const std::string& at, const std::string& dty, const std::string& also,
            Responder responder);
    // A fixed answer for every request on `path` that no responder takes.
    void on(const std::string& path, Answer answer);

    // For a server of the test support that takes a whole path as it is made and hands on what
    // it does not answer itself: the path's roads here, for it to hand them to. The registry
    // then leaves the path to that server, whichever road installs first.
    Responder handOver(const std::string& path);
    // Keeps a road's servers (those above) as long as the registry.
    void keep(std::shared_ptr<void> servers) { kept_.push_back(std::move(servers)); }
    // A fixed answer on the map-download server's host: the program fetches some files (the
    // suggestion lexicon) from there, not from the search server.
    void onDownloadHost(const std::string& path, std::vector<uint8_t> bytes);
    const std::map<std::string, std::vector<uint8_t>>& downloadHostAnswers() const { return downloadHost_; }

    // A plain file (a page, a picture, a package) at the path of the search server's port, for
    // addresses that the answers or the options below name.
    void file(const std::string& path, std::string body, std::string contentType);
    // "http://<this server>/path".
    std::string url(const std::string& path) const { return "http://" + server_.host() + path; }
    // A program option that points something at these servers ("--setting helpServerHost=…"),
    // printed with the hosts.
    void option(const std::string& text) { options_.push_back(text); }
    const std::vector<std::string>& options() const { return options_; }

    // City ids of the region table to their Latin names (the subway packages' folders) and
    // their names; empty for `--list`.
    std::map<int, std::string> cityLatinNames, cityNames;

    // One line of `--list`: the road and what it answers.
    void road(const std::string& name, const std::string& what);
    const std::vector<std::pair<std::string, std::string>>& roads() const { return roads_; }

    testing_support::ProtocolServer& server() { return server_; }

private:
    struct Route {
        std::string at, dty, also;
        Responder responder;
    };
    Answer answer(const std::string& path, const Received& request);

    testing_support::ProtocolServer& server_;
    std::map<std::string, std::vector<Route>> routes_;
    std::set<std::string> handedOver_;
    std::vector<std::pair<std::string, std::string>> roads_;
    std::vector<std::shared_ptr<void>> kept_;
    std::map<std::string, std::vector<uint8_t>> downloadHost_;
    std::vector<std::string> options_;
};

// Each road file installs its answers. The map data is served apart (main.cpp).
void installStartRoads(SampleServers& servers);   // bootstrap, notices, suggestion lexicon
void installSearchRoads(SampleServers& servers);  // place search, position lookup, bus lines
void installRouteRoads(SampleServers& servers);   // bus, car and walking routes
void installMiscRoads(SampleServers& servers);    // subway packages, help, about, recommended apps
// The bootstrap answer's recommended applications (their icons and pages served as files).
XValue recommendedApps(SampleServers& servers);
void installReportRoads(SampleServers& servers);  // feedback, error reports, new merchants, photos
void installAccountRoads(SampleServers& servers);  // accounts on the user path, reviews on the search path
void installChannelRoads(SampleServers& servers);  // deals, partners, orders and the purchase page
void installChannelItemRoads(SampleServers& servers);  // films, shows, exhibitions, shops, dishes, coupons

// The sample region's places: eateries around its centre, "sample-<n>", n from 0 to 11.
testing_support::PlaceSpec samplePlace(int n, const std::string& kind = "");
// The channel entries of the sample place that sells the first deal and has dishes and coupons.
std::vector<XValue> placeChannelEntries();
// Hotel search on the plain servers; orders and the partner service on the HTTPS ones.
void installHotelRoads(SampleServers& servers, SampleServers& secure);

}  // namespace sample
