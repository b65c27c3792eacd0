/*
 * Turns a decoded array into a typed list. Each parser replaces the list's content with the
 * elements of one type and skips elements of any other type. The list is left untouched when the
 * array or its elements are missing.
 */
#include "protocol/auxiliary_func_arrays.h"

namespace AuxiliaryFunc {

namespace {

template <class T, class List, class F>
void fill(List& list, const Xarray* xarray, F&& add) {
    // Returning before clear means a missing array keeps the old content instead of emptying it.
    if (!xarray || !xarray->elementArray) return;
    list.clear();
    list.reserve(xarray->elementArray->size());
    for (const std::shared_ptr<Xobject>& element : *xarray->elementArray) {
        if (auto typed = xobject_cast<T>(element)) add(*typed);
    }
}

}  // namespace

void parseIntArray(std::vector<int64_t>& list, const Xarray* xarray) {
    fill<Xint>(list, xarray, [&](const Xint& e) { list.push_back(e.value); });
}

void parseNormalFloatArray(std::vector<float>& list, const Xarray* xarray) {
    fill<Xint>(list, xarray, [&](const Xint& e) {
        // Values are fixed point with five decimals. Example: 11630000 becomes 116.3.
        list.push_back(static_cast<float>(e.value) / 100000.0f);
    });
}

void parseAscendingFloatArray(std::vector<float>& list, const Xarray* xarray) {
    // Each element is the step from the previous value, so the running sum gives the value.
    // Example: 100000 then 50000 gives 1.0 then 1.5. The signed cast lets a wrapped sum read as
    // negative.
    uint32_t sum = 0;  // wraps like the 32-bit sum it stands for
    fill<Xint>(list, xarray, [&](const Xint& e) {
        sum += static_cast<uint32_t>(e.value);
        list.push_back(static_cast<float>(static_cast<int32_t>(sum) / 100000.0));
    });
}

void parseStringArray(std::vector<std::string>& list, const Xarray* xarray) {
    fill<Xstring>(list, xarray, [&](const Xstring& e) {
        // Elements with no string are skipped, so the list can be shorter than the array.
        if (e.string) list.emplace_back(*e.string);
    });
}

}  // namespace AuxiliaryFunc
