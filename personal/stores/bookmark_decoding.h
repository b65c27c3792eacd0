// Turns a stored record's Base64 body back into the record's full data when it is shown or
// opened; the stores themselves never decode.
#pragma once

#include <memory>

class BusLine;
class Poi;
class TrafficPlan;

// Fills the place from its body once (a common place without dynamic abstracts) and its review
// list from that list's own body. False when the body is not a complete record: the place is
// then left as it was.
bool decodeBookmarkedPoi(Poi& poi);
// False only for a place whose stored body is there but does not read: such a place is not
// opened or handed on. A place without a body (made in memory) is used as it is.
bool readableBookmarkedPoi(Poi& poi);
// Fills the line from its body once; false when the body is not a complete record.
bool decodeBookmarkedBusLine(BusLine& line);
// A fresh plan read from the stored one's body, carrying its names, ends, aliases and bias;
// nothing without a complete body.
std::shared_ptr<TrafficPlan> decodeBookmarkedPlan(const TrafficPlan& stored);
