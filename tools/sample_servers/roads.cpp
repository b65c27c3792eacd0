// The road registry: one responder per path that hands each request to the road that asked for
// its action and data type.
#include "tools/sample_servers/roads.h"

namespace sample {
namespace {

// Whether the request has the parameter piece "name=value".
bool carries(const Received& request, const std::string& piece) {
    const size_t equals = piece.find('=');
    return request.parameter(piece.substr(0, equals)) == piece.substr(equals + 1);
}

}  // namespace

XValue ok(testing_support::Pairs extra) {
    testing_support::Pairs pairs{{0, XValue::integer(200)}, {1, XValue::text("ok")}};
    for (auto& p : extra) pairs.push_back(std::move(p));
    return XValue::map(std::move(pairs));
}

SampleServers::SampleServers(testing_support::ProtocolServer& server) : server_(server) {}

void SampleServers::on(const std::string& path, const std::string& at, const std::string& dty,
                       Responder responder) {
    on(path, at, dty, "", std::move(responder));
}

void SampleServers::on(const std::string& path, const std::string& at, const std::string& dty,
                       const std::string& also, Responder responder) {
    const bool first = routes_.find(path) == routes_.end();
    routes_[path].push_back({at, dty, also, std::move(responder)});
    if (first && !handedOver_.count(path)) server_.respond(path, [this, path](const Received& r) { return answer(path, r); });
}

void SampleServers::on(const std::string& path, Answer answer) {
    on(path, "", "", [answer](const Received&) { return answer; });
}

Responder SampleServers::handOver(const std::string& path) {
    handedOver_.insert(path);
    return [this, path](const Received& r) { return answer(path, r); };
}

void SampleServers::onDownloadHost(const std::string& path, std::vector<uint8_t> bytes) {
    downloadHost_[path] = std::move(bytes);
}

void SampleServers::file(const std::string& path, std::string body, std::string contentType) {
    server_.LoopbackServer::answer(path, 200, std::move(body), std::move(contentType));
}

void SampleServers::road(const std::string& name, const std::string& what) { roads_.emplace_back(name, what); }

Answer SampleServers::answer(const std::string& path, const Received& request) {
    const std::string at = request.parameter("at").value_or("");
    const std::string dty = request.parameter("dty").value_or("");
    // The routes never change once the servers run: read without a lock.
    const Route* best = nullptr;
    int bestScore = -1;
    const auto routes = routes_.find(path);
    if (routes == routes_.end()) return Answer::map(ok());
    for (const Route& route : routes->second) {
        if ((!route.at.empty() && route.at != at) || (!route.dty.empty() && route.dty != dty)) continue;
        if (!route.also.empty() && !carries(request, route.also)) continue;
        const int score = (route.also.empty() ? 0 : 4) + (route.at.empty() ? 0 : 2) + (route.dty.empty() ? 0 : 1);
        if (score > bestScore) best = &route, bestScore = score;
    }
    return best ? best->responder(request) : Answer::map(ok());
}

}  // namespace sample
