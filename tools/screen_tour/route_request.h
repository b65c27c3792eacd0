// A bus route request between the tour's two stops, carrying an answer as the request would have
// read it from the server.
#pragma once

#include <memory>

#include "tests/support/route_answer_builder.h"

class TrafficRequest;

std::shared_ptr<TrafficRequest> answeredBusRequest(const testing_support::RouteAnswer& answer);
