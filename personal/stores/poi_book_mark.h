// Places the user bookmarked (type 0, "poibookmark.xml") or viewed (type 1, "recentbrowsepoi.xml").
#pragma once

#include <memory>
#include <string>

#include "personal/stores/bookmark_list.h"

class Poi;

class PoiBookMark : public BookmarkList<std::shared_ptr<Poi>> {
public:
    static constexpr const char* kElementName = "poi";

    static std::shared_ptr<PoiBookMark> initWithType(int type, const std::string& fileName);

    // Names equal and both coordinates exactly equal, else both ids set and equal.
    int getRecordIndexWithObject(const std::shared_ptr<Poi>& poi) const override;
    // A complete copy takes the place of an incomplete stored one, keeping its alias.
    void shouldReplaceObject(const std::shared_ptr<Poi>& poi);

    // The alias this kind of store shows and edits.
    std::optional<std::string>& aliasOf(Poi& poi) const;

protected:
    using BookmarkList::BookmarkList;
    bool isNull(const std::shared_ptr<Poi>& poi) const override { return !poi; }
    void getAllRecordFromXmlNode(const BookmarkElement& element) override;
    void writeRecordAt(size_t index, std::string& out) const override;
    void clearAliasAt(size_t index) override;
    void setAliasForObject(const std::shared_ptr<Poi>& fresh, const std::shared_ptr<Poi>& stored) override;
};
