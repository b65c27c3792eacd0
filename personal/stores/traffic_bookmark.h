// Routes and bus lines the user bookmarked (type 2, "trafficbookmark.xml") or viewed (type 3,
// "recentbrowsetraffic.xml").
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "personal/stores/bookmark_list.h"

class BusLine;
class TrafficPlan;

// A route plan or a bus line; an empty pointer stands for no record.
using TrafficRecord = std::variant<std::shared_ptr<TrafficPlan>, std::shared_ptr<BusLine>>;

class TrafficBookmark : public BookmarkList<TrafficRecord> {
public:
    static constexpr const char* kElementName = "traffic";

    static std::shared_ptr<TrafficBookmark> initWithType(int type, const std::string& fileName);

    // "bus" 2, "car" 3, "foot" 1, "busline" 4, anything else and nothing -1.
    static int getTrafficPlanTypeWithTypeStr(const char* text);
    // The reverse; nothing for another number.
    static const char* getTypeStrWithTrafficPlanType(int type);

    // Lines: equal names, then either the given line starts where the stored one ends (and the
    // stored one has no line information or the same), or both ends agree. Plans: equal kind and
    // line texts, each coordinate within 0.0003, and for car plans the same bias.
    int getRecordIndexWithObject(const TrafficRecord& record) const override;

    // The alias this kind of store shows and edits.
    std::optional<std::string>& aliasOf(const TrafficRecord& record) const;

protected:
    using BookmarkList::BookmarkList;
    bool isNull(const TrafficRecord& record) const override;
    void getAllRecordFromXmlNode(const BookmarkElement& element) override;
    void writeRecordAt(size_t index, std::string& out) const override;
    void clearAliasAt(size_t index) override;
};
