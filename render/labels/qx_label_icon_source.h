// What labels need from the skin: its map icons, the nine-patch backgrounds and the pool of
// label icon textures. The skin implements it; tests give their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "render/base/geo_dictionary.h"

namespace kit {
class Image;
}
class qxNinePatchDrawable;

// Texture names by key; evicting a name deletes its texture.
using qxTexturePool = GeoDictionary<std::string, uint32_t>;

class qxLabelIconSource {
public:
    virtual ~qxLabelIconSource() = default;
    // Number of entries in the map icon table; ids at or above it have no icon.
    virtual int32_t mapIconCount() const = 0;
    // The icon of a table id, or null.
    virtual std::shared_ptr<kit::Image> mapIcon(int32_t id) const = 0;
    // The background drawable of a nine-patch index (icon id - 101), or null.
    virtual qxNinePatchDrawable* ninePatch(int32_t index) const = 0;
    virtual qxTexturePool& mapIconPool() = 0;
};
