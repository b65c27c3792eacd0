#include "personal/stores/bookmark.h"

#include "transit/records/bus_line.h"
#include "transit/records/traffic_plan.h"

#include <optional>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "kit/base/paths.h"

namespace {
const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
}  // namespace

Bookmark::Bookmark(int type, std::string fileName) : type_(type), fileName_(std::move(fileName)) {
    readAllRecordsFromFile();
}

std::filesystem::path Bookmark::filePath() const { return kit::Paths::documents() / fileName_; }

void Bookmark::readAllRecordsFromFile() {
    auto bytes = kit::readFile(filePath(), kMaxFileSize);
    if (!bytes || bytes->empty()) return;
    xmlDocPtr doc = xmlReadMemory(reinterpret_cast<const char*>(bytes->data()),
                                  static_cast<int>(bytes->size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return;
    if (xmlNodePtr root = xmlDocGetRootElement(doc)) {
        for (xmlNodePtr node = root->children; node; node = node->next) {
            if (node->type != XML_ELEMENT_NODE || xmlStrcmp(node->name, X("record"))) continue;
            Record record;
            for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
                xmlChar* value = xmlNodeListGetString(doc, attr->children, 1);
                record[reinterpret_cast<const char*>(attr->name)] =
                    value ? reinterpret_cast<const char*>(value) : "";
                xmlFree(value);
            }
            records_.push_back(std::move(record));
        }
    }
    xmlFreeDoc(doc);
}

bool Bookmark::writeAllRecordsToFile() const {
    xmlDocPtr doc = xmlNewDoc(X("1.0"));
    xmlNodePtr root = xmlNewNode(nullptr, X("bookmarks"));
    xmlDocSetRootElement(doc, root);
    xmlSetProp(root, X("type"), X(std::to_string(type_).c_str()));
    for (const Record& record : records_) {
        xmlNodePtr node = xmlNewChild(root, nullptr, X("record"), nullptr);
        for (const auto& [name, value] : record) xmlSetProp(node, X(name.c_str()), X(value.c_str()));
    }
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &text, &size, "UTF-8", 1);
    bool ok = text && kit::writeFileAtomically(
                          filePath(), std::string_view(reinterpret_cast<const char*>(text), size));
    xmlFree(text);
    xmlFreeDoc(doc);
    return ok;
}

namespace {

std::optional<std::string> field(const Bookmark::Record& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end()) return std::nullopt;
    return it->second;
}

bool isLineRecord(const Bookmark::Record& record) {
    return field(record, "trafficPlanType") == std::to_string(BusLine::kTrafficPlanType);
}

}  // namespace

TrafficBookmark::TrafficBookmark(int type, std::string fileName) : Bookmark(type, std::move(fileName)) {
    const std::string version = std::to_string(kDataVersion);
    std::erase_if(records(), [&](const Record& r) {
        auto bytes = field(r, "base64Data");
        return field(r, "dataVersion") != version || !bytes || bytes->empty();
    });
    for (Record& r : records())
        if (isLineRecord(r)) r.erase("lineInfo");
}

Bookmark::Record TrafficBookmark::writeRecord(const BusLine& line) {
    Record record;
    record["trafficPlanType"] = std::to_string(line.trafficPlanType);
    record["lineName"] = line.lineName;
    if (line.startName) record["startName"] = *line.startName;
    if (line.endName) record["endName"] = *line.endName;
    record["dataVersion"] = std::to_string(line.dataVersion);
    if (line.lineInfo) record["lineInfo"] = *line.lineInfo;
    if (line.base64Data) record["base64Data"] = *line.base64Data;
    return record;
}

Bookmark::Record TrafficBookmark::writeRecord(const TrafficPlan& plan) {
    Record record{{"trafficPlanType", std::to_string(plan.trafficPlanType)},
                  {"dataVersion", std::to_string(plan.dataVersion)}};
    if (plan.base64Data) record["base64Data"] = *plan.base64Data;
    if (plan.startName) record["startName"] = *plan.startName;
    if (plan.endName) record["endName"] = *plan.endName;
    return record;
}

int TrafficBookmark::getRecordIndexWithObject(const Record& record) const {
    const bool line = isLineRecord(record);
    for (size_t i = 0; i < records().size(); ++i) {
        const Record& kept = records()[i];
        if (field(kept, "trafficPlanType") != field(record, "trafficPlanType")) continue;
        if (line) {
            if (field(kept, "lineName") != field(record, "lineName")) continue;
            auto keptInfo = field(kept, "lineInfo");
            const bool reversed = field(record, "startName") == field(kept, "endName") &&
                                  (!keptInfo || keptInfo == field(record, "lineInfo"));
            const bool sameEnds = field(record, "startName") == field(kept, "startName") &&
                                  field(record, "endName") == field(kept, "endName");
            if (reversed || sameEnds) return static_cast<int>(i);
        } else {
            auto bytes = field(record, "base64Data");
            if (bytes && !bytes->empty() && bytes == field(kept, "base64Data")) return static_cast<int>(i);
        }
    }
    return -1;
}

void TrafficBookmark::addRecord(const Record& record) {
    Record added = record;
    const int index = getRecordIndexWithObject(record);
    if (index >= 0) {
        const Record& kept = records()[static_cast<size_t>(index)];
        if (auto alias = field(kept, "alias"); alias && !added.count("alias")) added["alias"] = *alias;
        records().erase(records().begin() + index);
    }
    records().push_back(std::move(added));
    const size_t limit = isRecentList() ? kMaxRecent : kMaxBookmarks;
    while (records().size() > limit) records().erase(records().begin());
    writeAllRecordsToFile();
}

void TrafficBookmark::deleteRecord(const Record& record) {
    const int index = getRecordIndexWithObject(record);
    if (index < 0) return;
    records().erase(records().begin() + index);
    writeAllRecordsToFile();
}
