// The hotel vendors by id, asked of the server at start-up and again when a missing one is looked up.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

class Vendor;
class VendorRequest;
class VendorResult;

class VendorList : public std::enable_shared_from_this<VendorList> {
public:
    VendorList();
    ~VendorList();

    // Sends the request for the selected city unless one is running.
    void sendNewRequest();
    // The vendor under the id written as decimal text; a missing one sends the request again
    // (unless one is running) and gives nothing.
    std::shared_ptr<Vendor> getVendorWithKey(const std::optional<std::string>& key);
    // The finish action: the running flag goes; on 200 each vendor is stored under its id, a
    // later one with the same id replacing an earlier one. Earlier vendors always stay.
    void setVendorDic(const std::shared_ptr<VendorResult>& result);

    bool isLoading() const { return isLoading_; }
    const std::map<std::string, std::shared_ptr<Vendor>>& vendorDic() const { return vendorDic_; }

private:
    std::shared_ptr<VendorRequest> vendorRequest_;
    std::map<std::string, std::shared_ptr<Vendor>> vendorDic_;
    bool isLoading_ = false;
};
