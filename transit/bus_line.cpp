/*
 * A line has length info only when the text is present and non-empty.
 */
#include "transit/bus_line.h"

bool BusLine::hasTotalLengthInfo() const { return totalLengthInfo && !totalLengthInfo->empty(); }
