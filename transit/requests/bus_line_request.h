// The search for bus and subway lines or stops: by name, by place, or near a position.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "protocol/base_request.h"
#include "transit/records/bus_line.h"

class BusLineRequest : public BaseRequest {
public:
    // Search kinds: stops near (x, y), lines near it, stops by name, lines by name.
    enum Kind { kNone = 0, kStopsNear = 1, kLinesNear = 2, kStopsByName = 3, kLinesByName = 4 };

    BusLineRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

    void setSearchNumber(int number) { s = number; }
    // A new search from the first item; its result replaces the last one.
    void sendNewBusLineRequest() { sendRequest(); }
    // The next page, appended to the current result.
    void sendRetriveMoreBusLineRequest() { sendRetriveMoreRequest(); }

    std::shared_ptr<BusLineResult> busLineResult() const {
        return std::dynamic_pointer_cast<BusLineResult>(result());
    }
    int pageOffset() const { return i; }
    int pageSize() const { return s; }

    std::optional<std::string> k;
    float x = 0, y = 0;
    int bty = kNone;

protected:
    void createQueryPara() override;
    // Only the offset and a new result: a bus-line search sends no device position.
    void resetParaForNewRequest() override;
    void resetParaForRetrieveMore() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;

private:
    int i = 0;
    int s = 10;
    int w = 1;
};
