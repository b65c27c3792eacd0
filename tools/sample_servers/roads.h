// The sample servers' roads: each file answers one family of requests (accounts, channels,
// hotels …) on the shared loopback servers, and names what it answers for `--list`.
#pragma once

#include <functional>
#include <map>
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
    std::vector<std::pair<std::string, std::string>> roads_;
};

// Each road file installs its answers. The map data is served apart (main.cpp).
void installStartRoads(SampleServers& servers);   // bootstrap, notices, suggestion lexicon
void installSearchRoads(SampleServers& servers);  // place search, position lookup, routes, bus lines
// Hotel search on the plain servers; orders and the partner service on the HTTPS ones.
void installHotelRoads(SampleServers& servers, SampleServers& secure);

}  // namespace sample
