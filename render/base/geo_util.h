// Spherical Mercator in mercator pixels (x east, y north, origin at 0°, 0°), wrapping of x round
// the globe, tile arithmetic between zoom levels and the tile grid around a map centre.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "render/base/geo_position.h"
#include "render/tiles/geo_tile.h"
#include "render/base/geo_xy.h"

// A named failure of the renderer, caught by the operation that started the work.
class GeoException : public std::runtime_error {
public:
    GeoException(std::string name, std::string reason)
        : std::runtime_error(reason), name(std::move(name)), reason(std::move(reason)) {}
    std::string name;
    std::string reason;
};

// The tile grid around a new map centre, adopted by the map view's camera.
struct GeoTileGridResponse {
    GeoLength radiusY;
    std::optional<GeoPosition> centerPosition;
    std::optional<GeoPosition> tileGridCenterPosition;
    GeoXYFloat fixedGridPixelOffset;
    std::string seedTileUrl;
    GeoXYZ centerXYZ;
    GeoXYDouble centerXY;
};

class GeoUtil {
public:
    static constexpr double kEarthRadius = 6371000.0;
    static constexpr int kTableZooms = 21;  // lookup tables cover zoom 0..20

    // Fills the world-width and tiles-across tables from TILE_SIZE.
    static void initUtil();

    static double radsPerPixel(int32_t tileSize, float zoom);
    static double lon2pix(double lon, double scale);
    static double lat2pix(double lat, double scale, float zoomLevel);
    static double pix2Lon(double x, double scale);
    static double pix2lat(double y, double scale, int32_t zoomLevel);
    static GeoXYDouble posToMercPix(const GeoPosition& pos, float zoom);
    static GeoPosition mercPixToPos(const GeoXYDouble& p, float zoom);
    static double metersPerPixel(int32_t tileSize, float zoom, double lat);

    // The tile that holds a mercator pixel (values beyond 32 bits are pinned, NaN gives 0).
    static GeoXYInteger mercXYToNE(const GeoXYDouble& p);
    // x wrapped into [-W/2, W/2) by its whole part, keeping the fraction.
    static double mercXMod(double x, int32_t zoom);
    // A tile column wrapped into [-N/2, N/2).
    static int32_t indexXMod(int32_t x, int32_t zoom);
    // Smallest power of two >= n (0 for 0 and below).
    static int32_t getPower2(int32_t n);

    // Throws GeoException "MERCATOR_Y_INFINITY" when y is infinite (a pole) or beyond 32 bits,
    // and "MERCATOR_X_INVALID" when x is not finite.
    static GeoTileGridResponse handlePortrayMapRequest(const GeoXYDouble& p, int32_t z);
    // The addresses at zoom a that overlap the tiles (all taken at the first tile's zoom); none
    // for an empty list.
    static std::optional<std::vector<GeoXYInteger>> findOverlapXYs(const std::vector<GeoTile>& tiles,
                                                                   int32_t a);
    // Tiles of the type-0 layer touched by a circle, rows outer (low to high), columns inner.
    static std::vector<GeoTile> getTouchTilesAtMerc(const GeoXYDouble& p, int32_t z, double radius);
    // Whether tile p is drawn by the tiles q of zoom a within the bounds; p's column may be
    // wrapped in place.
    static bool covered(GeoXYZ& p, const std::vector<GeoXYZ>& q, int32_t a, int32_t blX,
                        int32_t blY, int32_t trX, int32_t trY);

    // Table values (computed directly outside 0..20).
    static double worldWidth(int32_t zoom);
    static int64_t tilesAcross(int32_t zoom);
};

// Rounds or floors a double to 32 bits without undefined behaviour: NaN gives 0, values beyond
// the range are pinned to its ends.
int32_t geoClampToInt32(double v);
