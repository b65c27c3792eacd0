// Conversion of server arrays into plain lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/xobject.h"

namespace AuxiliaryFunc {

// Each does nothing when the array is null or has no element list; otherwise the list is
// emptied and then filled in element order. Missing elements and elements of another kind are
// skipped.

// The elements' integer values.
void parseIntArray(std::vector<int64_t>& list, const Xarray* xarray);
// Integer values in units of 1e-5 degrees, as degrees, divided in single precision.
void parseNormalFloatArray(std::vector<float>& list, const Xarray* xarray);
// Delta-coded integers: each entry is the running 32-bit sum so far, in units of 1e-5, as degrees.
void parseAscendingFloatArray(std::vector<float>& list, const Xarray* xarray);
// The elements' texts; elements without text are skipped.
void parseStringArray(std::vector<std::string>& list, const Xarray* xarray);

}  // namespace AuxiliaryFunc
