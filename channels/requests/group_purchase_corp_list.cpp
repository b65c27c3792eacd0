#include "channels/requests/group_purchase_corp_list.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "channels/requests/group_purchase_corp_request.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "engine/map_engine.h"
#include "kit/base/paths.h"
#include "kit/base/xml.h"

namespace {

namespace fs = std::filesystem;

const char* const kSeedLogos[] = {"corp1000.png", "corp1001.png", "corp1002.png"};

fs::path logoPath(int corpId) { return kit::Paths::documents() / ("corp" + std::to_string(corpId) + ".png"); }

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

void copyIgnoringFailure(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
}

// Leading digits after an optional sign, as atoi reads them; 0 without any.
int leadingInteger(const std::string& text) {
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int>(value);
}

std::string orSpace(const std::optional<std::string>& value) {
    return value ? kit::escapeXml(*value) : std::string(" ");
}

}  // namespace

// ---- the cache file ----

GroupCorpBookmark::GroupCorpBookmark(GroupPurchaseCorpDictionary& dic) : dic_(dic) {
    if (!isRegularFile(filePath())) seedFromResources();
    xmlFileParse();
}

fs::path GroupCorpBookmark::filePath() { return kit::Paths::documents() / kFileName; }

void GroupCorpBookmark::seedFromResources() const {
    kit::createDirectories(kit::Paths::documents());
    const fs::path resources = kit::Paths::resources();
    copyIgnoringFailure(resources / "i18n.bundle" / "i18n" / kFileName, filePath());
    for (const char* logo : kSeedLogos)
        copyIgnoringFailure(resources / "images.bundle" / "imagesx2" / logo, kit::Paths::documents() / logo);
}

void GroupCorpBookmark::xmlFileParse() {
    auto root = kit::readXmlFile(filePath());
    if (!root) return;
    for (const kit::XmlElement& node : root->children) {
        auto corp = std::make_shared<GroupPurchaseCorp>();
        for (const auto& [name, value] : node.attributes) {
            if (value.empty()) continue;
            if (name == "corpId") {
                corp->corpId = leadingInteger(value);
                corp->logo = kit::readFile(logoPath(corp->corpId));
            } else if (name == "corpName") {
                corp->name = value;
            } else if (name == "corpTel") {
                corp->tel = value;
            } else if (name == "refundDes") {
                corp->refundDes = value;
            }
        }
        dic_[std::to_string(corp->corpId)] = std::move(corp);
    }
}

std::string GroupCorpBookmark::recordText() const {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<corpList version=\"1.0.0\">\n ";
    for (const auto& [key, corp] : dic_) {
        if (!corp) continue;
        text += "\t<corp corpId='" + std::to_string(corp->corpId) + "' corpName='" + orSpace(corp->name) +
                "' corpTel='" + orSpace(corp->tel) + "' refundDes='" + orSpace(corp->refundDes) + "'></corp>\n";
    }
    text += "</corpList>\n";
    return text;
}

bool GroupCorpBookmark::writeRecord() const {
    kit::createDirectories(kit::Paths::documents());
    for (const auto& [key, corp] : dic_) {
        // A partner whose logo arrived empty keeps the logo file it has; a file that already
        // holds these bytes is not written again.
        if (!corp || !corp->logo || corp->logo->empty()) continue;
        const fs::path path = logoPath(corp->corpId);
        if (kit::readFile(path, corp->logo->size()) == corp->logo) continue;
        kit::writeFileAtomically(path, std::span<const uint8_t>(*corp->logo));
    }
    auto bytes = kit::utf16LeWithBom(recordText());
    return kit::writeFileAtomically(filePath(), std::span<const uint8_t>(bytes));
}

// ---- the registry ----

GroupPurchaseCorpList::GroupPurchaseCorpList() : groupCorpBookmark_(groupPurchaseCorpDic) {}

GroupPurchaseCorpList::~GroupPurchaseCorpList() {
    if (corpsRequest_) corpsRequest_->cancelRequest();
}

void GroupPurchaseCorpList::sendNewRequest() {
    if (isLoading) return;
    if (!corpsRequest_) {
        std::weak_ptr<GroupPurchaseCorpList> weak = weak_from_this();
        corpsRequest_ = std::make_shared<GroupPurchaseCorpRequest>(
            weak, [weak](const std::shared_ptr<RequestResult>& result) {
                if (auto list = weak.lock()) list->setGroupPurchaseCorpDic(std::dynamic_pointer_cast<GrpPchseCorpResult>(result));
            });
        corpsRequest_->nf = kRegistryFields;
    }
    isLoading = true;
    Context& context = Context::current();
    if (context.mapEngine()) corpsRequest_->c = context.mapEngine()->getCityIdFromCityName(context.selectedCity());
    ++requestsSent;
    corpsRequest_->sendNewRequest();
}

std::shared_ptr<GroupPurchaseCorp> GroupPurchaseCorpList::getGroupPurchaseCorpWithKey(
    const std::optional<std::string>& key) {
    if (!key) return nullptr;
    if (auto found = groupPurchaseCorpDic.find(*key); found != groupPurchaseCorpDic.end() && found->second)
        return found->second;
    sendNewRequest();
    return nullptr;
}

bool GroupPurchaseCorpList::writeRecord() const { return groupCorpBookmark_.writeRecord(); }

void GroupPurchaseCorpList::setGroupPurchaseCorpDic(const std::shared_ptr<GrpPchseCorpResult>& result) {
    isLoading = false;
    if (!result) return;
    if (result->responseCode != 200) {
        AuxiliaryFunc::getResponseDesWithResponseCode(result->responseCode);
        return;
    }
    for (const auto& corp : result->corpArray)
        if (corp) groupPurchaseCorpDic[std::to_string(corp->corpId)] = corp;
}
