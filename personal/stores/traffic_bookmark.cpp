/*
 * Reads and writes stored routes and bus lines as "traffic" elements. The busorcar attribute tells
 * a bus line from a foot, bus or car route plan. Loading builds a BusLine or a TrafficPlan from
 * the attributes and keeps the Base64 body undecoded. Writing gives each kind its own attributes,
 * with bias written only for car plans. Lookup compares lines by their names and plans by kind,
 * line text and nearby points. Type 2 uses the bookmark alias and any other type uses the
 * recent-browse alias.
 */
#include "personal/stores/traffic_bookmark.h"

#include <cmath>
#include <cstring>

#include "transit/records/bus_line.h"
#include "transit/records/traffic_plan.h"

namespace {

constexpr int kBusLineType = 4;
constexpr int kCarType = 3;
// Two coordinates closer than this count as the same. Example: 116.3001 and 116.3003 differ by
// 0.0002 and match.
constexpr double kSamePointDegrees = 0.0003;

// The search resumes after the inserted text, so replaced text is not scanned again. Example: ">"
// to "→" on "A>B>C" gives "A→B→C".
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The difference is taken in double, so subtracting the two floats is not rounded again.
bool near(float a, float b) { return std::fabs(double(a) - double(b)) < kSamePointDegrees; }

void openElement(std::string& out) {
    out += "\t<";
    out += TrafficBookmark::kElementName;
}

// A missing body still writes an empty line between the opening and closing tags.
void closeElement(const std::optional<std::string>& body, std::string& out) {
    out += ">\n";
    if (body) out += *body;
    out += "\n\t</";
    out += TrafficBookmark::kElementName;
    out += ">\n";
}

void writeAliases(const std::optional<std::string>& bookmark, const std::optional<std::string>& recent,
                  std::string& out) {
    if (bookmark) Bookmark::appendAttribute(out, "alias", *bookmark);
    if (recent) Bookmark::appendAttribute(out, "aliasForRecentBrowser", *recent);
}

}  // namespace

std::shared_ptr<TrafficBookmark> TrafficBookmark::initWithType(int type, const std::string& fileName) {
    std::shared_ptr<TrafficBookmark> store(new TrafficBookmark(type, fileName));
    store->load();
    return store;
}

int TrafficBookmark::getTrafficPlanTypeWithTypeStr(const char* text) {
    // A null text gives -1, the same as an unknown name.
    if (!text) return -1;
    if (!std::strcmp(text, "bus")) return 2;
    if (!std::strcmp(text, "car")) return 3;
    if (!std::strcmp(text, "foot")) return 1;
    if (!std::strcmp(text, "busline")) return 4;
    return -1;
}

const char* TrafficBookmark::getTypeStrWithTrafficPlanType(int type) {
    switch (type) {
        case 1: return "foot";
        case 2: return "bus";
        case 3: return "car";
        case 4: return "busline";
        default: return nullptr;
    }
}

bool TrafficBookmark::isNull(const TrafficRecord& record) const {
    return std::visit([](const auto& p) { return !p; }, record);
}

std::optional<std::string>& TrafficBookmark::aliasOf(const TrafficRecord& record) const {
    return std::visit(
        [this](const auto& p) -> std::optional<std::string>& {
            // std::visit lets one lambda reach the alias fields that both record kinds share. The
            // reference returned points into the held object.
            return type() == 2 ? p->aliasForBookmark : p->aliasForRecentBrowser;
        },
        record);
}

void TrafficBookmark::clearAliasAt(size_t index) {
    if (!isNull(recordArray_[index])) aliasOf(recordArray_[index]).reset();
}

void TrafficBookmark::getAllRecordFromXmlNode(const BookmarkElement& element) {
    // The defaults are: kind -1 for a missing or unknown busorcar, version -1 so an element
    // without v is dropped, and bias 1 for a car plan that lacks the attribute.
    int kind = -1, version = -1, bias = 1;
    float sx = -1, sy = -1, ex = -1, ey = -1;
    std::optional<std::string> sn, en, alias, recentAlias, lineName, fs;
    for (const auto& [name, value] : element.attributes) {
        if (name == "busorcar") kind = getTrafficPlanTypeWithTypeStr(value.c_str());
        else if (name == "sx") sx = static_cast<float>(parseFloat(value));
        else if (name == "sy") sy = static_cast<float>(parseFloat(value));
        else if (name == "ex") ex = static_cast<float>(parseFloat(value));
        else if (name == "ey") ey = static_cast<float>(parseFloat(value));
        else if (name == "v") version = parseInt(value);
        else if (name == "sn") sn = value;
        else if (name == "en") en = value;
        else if (name == "alias") alias = value;
        else if (name == "aliasForRecentBrowser") recentAlias = value;
        else if (name == "linename") lineName = value;
        else if (name == "fs") fs = replaceAll(value, ">", "→");
        else if (name == "bias") bias = parseInt(value);
    }
    // Only version 13 elements that have a body are loaded; everything else is skipped.
    if (version != 13 || !element.body) return;
    // A bus line keeps no points, so sx, sy, ex and ey are not used for it.
    if (kind == kBusLineType) {
        auto line = std::make_shared<BusLine>();
        line->startName = sn;
        line->endName = en;
        line->lineName = lineName.value_or("");
        line->aliasForBookmark = alias;
        line->aliasForRecentBrowser = recentAlias;
        line->trafficPlanType = kBusLineType;
        line->dataVersion = version;
        line->base64Data = element.body;
        recordArray_.emplace_back(std::move(line));
        return;
    }
    // Any kind other than 4 becomes a plan, including -1 from an unknown busorcar.
    auto plan = std::make_shared<TrafficPlan>(kind);
    // A zero or negative coordinate leaves the plan's default point for that end.
    if (sx > 0 && sy > 0) plan->startLocation = {sx, sy};
    if (ex > 0 && ey > 0) plan->endLocation = {ex, ey};
    plan->startName = sn;
    plan->endName = en;
    plan->aliasForBookmark = alias;
    plan->aliasForRecentBrowser = recentAlias;
    plan->dataVersion = version;
    plan->base64Data = element.body;
    // busLineInfo holds the fs text with every ">" already turned into "→". A missing fs gives an
    // empty text, and that text also takes part in matching.
    plan->busLineInfo = fs.value_or("");
    // Bias is kept only for car plans, which matches how writing and lookup treat it.
    if (kind == kCarType) plan->bias = bias;
    recordArray_.emplace_back(std::move(plan));
}

void TrafficBookmark::writeRecordAt(size_t index, std::string& out) const {
    const TrafficRecord& record = recordArray_[index];
    if (isNull(record)) return;
    // get_if picks the bus line alternative. Otherwise the record holds a plan, and isNull above
    // has already ruled out an empty pointer.
    if (auto* held = std::get_if<std::shared_ptr<BusLine>>(&record)) {
        const BusLine& line = **held;
        openElement(out);
        appendAttribute(out, "busorcar", "busline");
        appendAttribute(out, "sn", line.startName.value_or(""));
        appendAttribute(out, "en", line.endName.value_or(""));
        appendAttribute(out, "linename", line.lineName);
        appendAttribute(out, "v", std::to_string(line.dataVersion));
        // A line writes fs only when its line information is set and non-empty.
        if (line.lineInfo && !line.lineInfo->empty()) appendAttribute(out, "fs", *line.lineInfo);
        writeAliases(line.aliasForBookmark, line.aliasForRecentBrowser, out);
        closeElement(line.base64Data, out);
        return;
    }
    const TrafficPlan& plan = *std::get<std::shared_ptr<TrafficPlan>>(record);
    const char* kind = getTypeStrWithTrafficPlanType(plan.trafficPlanType);
    openElement(out);
    // An unknown kind is written as an empty busorcar, which reads back as -1.
    appendAttribute(out, "busorcar", kind ? kind : "");
    appendAttribute(out, "sn", plan.startName.value_or(""));
    appendAttribute(out, "en", plan.endName.value_or(""));
    // Both ends are written even when unset. An unset end comes back as a non-positive value and
    // is then ignored on load.
    appendAttribute(out, "sx", formatFloat(plan.startLocation.x));
    appendAttribute(out, "sy", formatFloat(plan.startLocation.y));
    appendAttribute(out, "ex", formatFloat(plan.endLocation.x));
    appendAttribute(out, "ey", formatFloat(plan.endLocation.y));
    appendAttribute(out, "fs", plan.busLineInfo);
    appendAttribute(out, "v", std::to_string(plan.dataVersion));
    writeAliases(plan.aliasForBookmark, plan.aliasForRecentBrowser, out);
    if (plan.trafficPlanType == kCarType) appendAttribute(out, "bias", std::to_string(plan.bias));
    closeElement(plan.base64Data, out);
}

int TrafficBookmark::getRecordIndexWithObject(const TrafficRecord& record) const {
    if (isNull(record)) return -1;
    // A given line is compared only with stored lines, and a plan only with stored plans.
    if (auto* given = std::get_if<std::shared_ptr<BusLine>>(&record)) {
        const BusLine& line = **given;
        for (size_t i = 0; i < recordArray_.size(); ++i) {
            auto* held = std::get_if<std::shared_ptr<BusLine>>(&recordArray_[i]);
            if (!held || !*held) continue;
            const BusLine& kept = **held;
            if (kept.lineName != line.lineName) continue;
            // This is the reversed-direction case. Example: a stored line A to B matches a given
            // line starting at B that has the same name. If the stored line's information differs,
            // that entry is skipped without trying the both-ends rule. Two missing names compare
            // equal.
            if (line.startName == kept.endName) {
                if (!kept.lineInfo || kept.lineInfo == line.lineInfo) return static_cast<int>(i);
                continue;
            }
            if (line.startName == kept.startName && line.endName == kept.endName) return static_cast<int>(i);
        }
        return -1;
    }
    const TrafficPlan& plan = *std::get<std::shared_ptr<TrafficPlan>>(record);
    for (size_t i = 0; i < recordArray_.size(); ++i) {
        auto* held = std::get_if<std::shared_ptr<TrafficPlan>>(&recordArray_[i]);
        if (!held || !*held) continue;
        const TrafficPlan& kept = **held;
        // The cheap exact checks on kind and line text run before the point comparisons.
        if (kept.trafficPlanType != plan.trafficPlanType || kept.busLineInfo != plan.busLineInfo) continue;
        if (!near(kept.startLocation.x, plan.startLocation.x) || !near(kept.startLocation.y, plan.startLocation.y) ||
            !near(kept.endLocation.x, plan.endLocation.x) || !near(kept.endLocation.y, plan.endLocation.y))
            continue;
        // Bias separates car plans only; the other kinds ignore it.
        if (plan.trafficPlanType == kCarType && kept.bias != plan.bias) continue;
        return static_cast<int>(i);
    }
    return -1;
}
