/*
 * Loads and saves bookmark lists as XML: a root element holding one record element per record,
 * whose attributes are that record's fields. The constructor reads the file once into the record
 * vector. TrafficBookmark edits that vector and then rewrites the whole file through
 * writeAllRecordsToFile. Traffic records are matched by lineName, startName and endName, so adding
 * a known line replaces it.
 */
#include "personal/bookmark.h"

#include "transit/bus_line.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "kit/base/paths.h"

namespace {
// libxml2 takes unsigned xmlChar strings, so plain C strings are cast for its calls.
const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
}  // namespace

Bookmark::Bookmark(int type, std::string fileName) : type_(type), fileName_(std::move(fileName)) {
    readAllRecordsFromFile();
}

std::filesystem::path Bookmark::filePath() const { return kit::Paths::documents() / fileName_; }

void Bookmark::readAllRecordsFromFile() {
    // No bytes or an empty file leaves the list empty, as for a new user.
    auto bytes = kit::readFile(filePath(), kMaxFileSize);
    if (!bytes || bytes->empty()) return;
    // Network access is off and parse messages are silenced; a document that fails to parse leaves
    // the list empty.
    xmlDocPtr doc = xmlReadMemory(reinterpret_cast<const char*>(bytes->data()),
                                  static_cast<int>(bytes->size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return;
    if (xmlNodePtr root = xmlDocGetRootElement(doc)) {
        for (xmlNodePtr node = root->children; node; node = node->next) {
            // Only element children named record are read; text, comments and other elements are
            // skipped, and the root's name and type attribute are not checked.
            if (node->type != XML_ELEMENT_NODE || xmlStrcmp(node->name, X("record"))) continue;
            Record record;
            for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
                // The final 1 has libxml2 expand entity references in the value; a null value is
                // stored as an empty field.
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
    // The type is written on the root but never read back; the constructor's type is what counts.
    xmlSetProp(root, X("type"), X(std::to_string(type_).c_str()));
    for (const Record& record : records_) {
        xmlNodePtr node = xmlNewChild(root, nullptr, X("record"), nullptr);
        for (const auto& [name, value] : record) xmlSetProp(node, X(name.c_str()), X(value.c_str()));
    }
    xmlChar* text = nullptr;
    int size = 0;
    // Indented UTF-8 output; libxml2 allocates the text, which is freed with xmlFree below.
    xmlDocDumpFormatMemoryEnc(doc, &text, &size, "UTF-8", 1);
    // False when serialising or the atomic write fails; the records in memory stay as they are
    // either way.
    bool ok = text && kit::writeFileAtomically(
                          filePath(), std::string_view(reinterpret_cast<const char*>(text), size));
    xmlFree(text);
    xmlFreeDoc(doc);
    return ok;
}

Bookmark::Record TrafficBookmark::writeRecord(const BusLine& line) {
    Record record;
    // Absent optional fields are left out rather than stored empty, and matching treats a missing
    // startName or endName as different from an empty one.
    record["trafficPlanType"] = std::to_string(line.trafficPlanType);
    record["lineName"] = line.lineName;
    if (line.startName) record["startName"] = *line.startName;
    if (line.endName) record["endName"] = *line.endName;
    record["dataVersion"] = std::to_string(line.dataVersion);
    if (line.lineInfo) record["lineInfo"] = *line.lineInfo;
    if (line.base64Data) record["base64Data"] = *line.base64Data;
    return record;
}

int TrafficBookmark::getRecordIndexWithObject(const Record& record) const {
    // Two records agree on a key when both lack it, or both have it with equal text;
    // {lineName:"5"} and {lineName:"5", startName:""} differ.
    auto same = [](const Record& a, const Record& b, const char* key) {
        auto x = a.find(key);
        auto y = b.find(key);
        return (x == a.end()) == (y == b.end()) && (x == a.end() || x->second == y->second);
    };
    // Linear scan; the first match wins, and -1 means none.
    for (size_t i = 0; i < records().size(); ++i) {
        const Record& kept = records()[i];
        if (same(kept, record, "lineName") && same(kept, record, "startName") && same(kept, record, "endName"))
            return static_cast<int>(i);
    }
    return -1;
}

void TrafficBookmark::addRecord(const Record& record) {
    const int index = getRecordIndexWithObject(record);
    // Removing the old copy before appending moves a re-added line to the end with its new fields:
    // A, B, C re-adding B gives A, C, B.
    if (index >= 0) records().erase(records().begin() + index);
    records().push_back(record);
    writeAllRecordsToFile();
}

void TrafficBookmark::deleteRecord(const Record& record) {
    const int index = getRecordIndexWithObject(record);
    // An unknown record changes nothing and the file is not rewritten.
    if (index < 0) return;
    records().erase(records().begin() + index);
    writeAllRecordsToFile();
}
