/*
 * Converts between degrees and Mercator pixel coordinates at a zoom, derives tile indices, wraps x
 * around the world width and answers which tiles overlap or cover one another. initUtil fills
 * per-zoom tables of world width and tile count from TILE_SIZE; worldWidth and tilesAcross read
 * them once filled and otherwise compute directly. Tile indices derived from doubles pass through
 * geoClampToInt32 and zoom differences through zoomFactor, so huge input is pinned rather than
 * cast raw.
 */
#include "render/base/geo_util.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_set>

#include "render/base/geo_config.h"

namespace {

double gWorldWidth[GeoUtil::kTableZooms];
int64_t gTilesAcross[GeoUtil::kTableZooms];
bool gTablesReady = false;
int32_t gTablesTileSize = 0;

// 2^k for a difference of zoom levels, kept within what 64-bit tile arithmetic can carry.
int64_t zoomFactor(int32_t k) { return int64_t{1} << std::clamp(k, 0, 30); }

}  // namespace

// The cast truncates toward zero, so -3.7 gives -3; callers wanting tile indices floor first. NaN
// gives 0 and anything past the int32 range is pinned to its edge.
int32_t geoClampToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Needs calling again after TILE_SIZE changes: worldWidth then falls back to direct computation,
// while tilesAcross does not depend on the size. With TILE_SIZE 512, zoom 3 holds 8 tiles and a
// width of 4096.
void GeoUtil::initUtil() {
    for (int z = 0; z < kTableZooms; ++z) {
        gTilesAcross[z] = int64_t{1} << z;
        gWorldWidth[z] = static_cast<double>(TILE_SIZE) * static_cast<double>(gTilesAcross[z]);
    }
    gTablesTileSize = TILE_SIZE;
    gTablesReady = true;
}

double GeoUtil::worldWidth(int32_t zoom) {
    if (gTablesReady && gTablesTileSize == TILE_SIZE && zoom >= 0 && zoom < kTableZooms) {
        return gWorldWidth[zoom];
    }
    return std::ldexp(static_cast<double>(TILE_SIZE), std::clamp(zoom, 0, 62));
}

int64_t GeoUtil::tilesAcross(int32_t zoom) {
    if (gTablesReady && zoom >= 0 && zoom < kTableZooms) return gTilesAcross[zoom];
    return int64_t{1} << std::clamp(zoom, 0, 30);
}

double GeoUtil::radsPerPixel(int32_t tileSize, float zoom) {
    return 2 * M_PI / (tileSize * std::pow(2.0, static_cast<double>(zoom)));
}

// Pixel 0 is longitude 0: at zoom 0 with TILE_SIZE 256, longitude 180 gives π divided by 2π/256,
// that is 128, half the world width.
double GeoUtil::lon2pix(double lon, double scale) { return (lon / 180 * M_PI) / scale; }

double GeoUtil::lat2pix(double lat, double scale, float) {
    const double s = std::sin(lat * M_PI / 180);
    return 0.5 * std::log((1 + s) / (1 - s)) / scale;
}

double GeoUtil::pix2Lon(double x, double scale) { return x * scale * 180 / M_PI; }

// Recomputes the scale from TILE_SIZE and the whole zoomLevel instead of using its scale argument;
// asin of tanh undoes lat2pix's inverse hyperbolic tangent of sin lat.
double GeoUtil::pix2lat(double y, double, int32_t zoomLevel) {
    const double u = y * 2 * M_PI / (TILE_SIZE * std::pow(2.0, zoomLevel));
    // tanh(u) is (e^2u - 1) / (e^2u + 1) without the overflow to inf / inf near the poles.
    return std::asin(std::tanh(u)) * 180 / M_PI;
}

GeoXYDouble GeoUtil::posToMercPix(const GeoPosition& pos, float zoom) {
    const double r = radsPerPixel(TILE_SIZE, zoom);
    return {lon2pix(pos.lon(), r), lat2pix(pos.lat(), r, zoom)};
}

GeoPosition GeoUtil::mercPixToPos(const GeoXYDouble& p, float zoom) {
    const double r = radsPerPixel(TILE_SIZE, zoom);
    return GeoPosition(pix2lat(p.y, r, geoClampToInt32(zoom)), pix2Lon(p.x, r));
}

double GeoUtil::metersPerPixel(int32_t tileSize, float zoom, double lat) {
    return radsPerPixel(tileSize, zoom) * kEarthRadius * std::cos(lat * M_PI / 180);
}

GeoXYInteger GeoUtil::mercXYToNE(const GeoXYDouble& p) {
    return {geoClampToInt32(std::floor(p.x / TILE_SIZE)),
            geoClampToInt32(std::floor(p.y / TILE_SIZE))};
}

// Wraps x into [-w/2, w/2). Example, w 512: 300.5 gives i 300 and fmod(556, 512) = 44, so 0.5 -
// 256 + 44 = -211.5; the outer fmod lifts a negative remainder, so -300.5 ends at 211.5.
double GeoUtil::mercXMod(double x, int32_t zoom) {
    const double w = worldWidth(zoom);
    if (-w / 2 <= x && x < w / 2) return x;
    // The integer arithmetic of the wrap, done in doubles so that no value is cast.
    const double i = std::trunc(x);
    const double k = std::fmod(std::fmod(w / 2 + i, w) + w, w);
    return (x - i) + (-w / 2 + k);
}

// The same wrap for tile indices, in 64 bits so x + n/2 cannot overflow. With n 4 the range is
// [-2, 2) and 3 becomes -1; at zoom 0 every index becomes 0.
int32_t GeoUtil::indexXMod(int32_t x, int32_t zoom) {
    const int64_t n = tilesAcross(zoom);
    if (-n / 2 <= x && x < n / 2) return x;
    return static_cast<int32_t>(-n / 2 + (((int64_t{x} + n / 2) % n) + n) % n);
}

// Smallest power of two not below n: the shifts set every bit under the highest set one, and v -
// (v >> 1) keeps just that bit. Example: 100 fills to 127, h is 64, so 128 is returned; 64 comes
// back as is.
int32_t GeoUtil::getPower2(int32_t n) {
    if (n <= 0) return 0;
    uint32_t v = static_cast<uint32_t>(n);
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    const uint32_t h = v - (v >> 1);
    if (h == static_cast<uint32_t>(n)) return n;
    // Beyond the largest 32-bit power of two there is no answer; pin to it.
    return h >= (1u << 30) ? (1 << 30) : static_cast<int32_t>(2 * h);
}

// NaN fails the range test and throws too. fx and fy are the position inside the tile, in [0, s),
// and floorDiv rounds toward minus infinity. Example, s 256: X 300 gives fx 44, x offset 84, tile
// 1; X -10 gives fx 246, tile -1.
GeoTileGridResponse GeoUtil::handlePortrayMapRequest(const GeoXYDouble& p, int32_t z) {
    const double ry = std::round(p.y);
    if (!(ry > -2147483648.0 && ry < 2147483647.0)) {
        throw GeoException("MERCATOR_Y_INFINITY", "Mercator y infinite");
    }
    if (!std::isfinite(p.x)) throw GeoException("MERCATOR_X_INVALID", "Mercator x not finite");
    const int64_t s = TILE_SIZE;
    const double rx = std::round(p.x);
    // Far beyond any world width; the wrapped value would be the same tile grid.
    const int64_t X = static_cast<int64_t>(std::clamp(rx, -4.0e18, 4.0e18));
    const int64_t Y = static_cast<int64_t>(ry);
    const int64_t fx = ((X % s) + s) % s;
    const int64_t fy = ((Y % s) + s) % s;

    GeoTileGridResponse r;
    r.fixedGridPixelOffset = {static_cast<float>(-(fx - s / 2)), static_cast<float>(fy - s / 2)};
    auto floorDiv = [s](int64_t v) { return v >= 0 ? v / s : -((-v + s - 1) / s); };
    r.centerXYZ = {geoClampToInt32(static_cast<double>(floorDiv(X))),
                   geoClampToInt32(static_cast<double>(floorDiv(Y))), z};
    r.centerXY = p;
    const double lat = pix2lat(p.y, 0, z);
    r.radiusY = GeoLength(static_cast<double>(s / 2) * radsPerPixel(TILE_SIZE, z) * kEarthRadius *
                              std::cos(lat * M_PI / 180),
                          0);
    return r;
}

// Every tile is taken to be at the first tile's zoom. Going finer, each distinct tile expands to f
// by f children: zs 3, a 5 gives f 4, and tile (1, 2) yields x 4 to 7, y 8 to 11. Going coarser,
// (-1, 9) with f 4 gives (-1, 2); duplicates are dropped in first-seen order.
std::optional<std::vector<GeoXYInteger>> GeoUtil::findOverlapXYs(const std::vector<GeoTile>& tiles,
                                                                 int32_t a) {
    if (tiles.empty()) return std::nullopt;
    const int32_t zs = tiles.front().xyz().z;
    std::vector<GeoXYInteger> out;
    std::unordered_set<GeoXYInteger> seen;
    auto addOnce = [&](GeoXYInteger v) {
        if (seen.insert(v).second) out.push_back(v);
    };
    if (a > zs) {
        const int64_t f = zoomFactor(a - zs);
        for (const auto& t : tiles) {
            const GeoXYInteger xy{t.xyz().x, t.xyz().y};
            if (!seen.insert(xy).second) continue;
            for (int64_t j = xy.x * f; j < (xy.x + int64_t{1}) * f; ++j) {
                for (int64_t k = xy.y * f; k < (xy.y + int64_t{1}) * f; ++k) {
                    out.push_back({geoClampToInt32(static_cast<double>(j)),
                                   geoClampToInt32(static_cast<double>(k))});
                }
            }
        }
    } else if (a == zs) {
        for (const auto& t : tiles) addOnce({t.xyz().x, t.xyz().y});
    } else {
        const float f = static_cast<float>(zoomFactor(zs - a));
        for (const auto& t : tiles) {
            addOnce({geoClampToInt32(std::floor(static_cast<float>(t.xyz().x) / f)),
                     geoClampToInt32(std::floor(static_cast<float>(t.xyz().y) / f))});
        }
    }
    return out;
}

// Spans the square of half-side radius around p, both ends inclusive: s 256, x 250, radius 10
// covers columns 0 and 1. A span of 64 still passes, so at most 65 by 65 tiles.
std::vector<GeoTile> GeoUtil::getTouchTilesAtMerc(const GeoXYDouble& p, int32_t z, double radius) {
    std::vector<GeoTile> out;
    const double s = TILE_SIZE;
    const int32_t x0 = geoClampToInt32(std::floor((p.x - radius) / s));
    const int32_t x1 = geoClampToInt32(std::floor((p.x + radius) / s));
    const int32_t y0 = geoClampToInt32(std::floor((p.y - radius) / s));
    const int32_t y1 = geoClampToInt32(std::floor((p.y + radius) / s));
    // A circle covers a handful of tiles; anything wider is a caller's mistake, not a request
    // for millions of keys.
    if (int64_t{x1} - x0 > 64 || int64_t{y1} - y0 > 64) return out;
    auto property = GeoMapLayerProperty::getInstance(0);
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            GeoTile t(property);
            t.xyz() = {x, y, z};
            out.push_back(std::move(t));
        }
    }
    return out;
}

// Coarser p: true when every child inside the visible rectangle, x wrapped at zoom a, is in q, or
// when none is visible. Otherwise p.x is wrapped in place, visible to the caller, and the answer
// is whether p's zoom-a ancestor, p itself at equal zooms, is in q.
bool GeoUtil::covered(GeoXYZ& p, const std::vector<GeoXYZ>& q, int32_t a, int32_t blX,
                      int32_t blY, int32_t trX, int32_t trY) {
    auto holds = [&q](const GeoXYZ& v) { return std::find(q.begin(), q.end(), v) != q.end(); };
    if (p.z < a) {
        const int64_t f = zoomFactor(a - p.z);
        const int64_t cx0 = std::max<int64_t>(p.x * f, blX);
        const int64_t cx1 = std::min<int64_t>((p.x + int64_t{1}) * f - 1, trX);
        const int64_t cy0 = std::max<int64_t>(p.y * f, blY);
        const int64_t cy1 = std::min<int64_t>((p.y + int64_t{1}) * f - 1, trY);
        if (cx1 < cx0 || cy1 < cy0) {
            GeoLogger::warn(geoFormat(
                "Util coveredByTiles xyz:%s invisible,z:%d,blx:%d,blY:%d,trX:%d,trY:%d",
                p.description().c_str(), a, blX, blY, trX, trY));
            return true;
        }
        for (int64_t x = cx0; x <= cx1; ++x) {
            for (int64_t y = cy0; y <= cy1; ++y) {
                if (!holds({indexXMod(static_cast<int32_t>(x), a), static_cast<int32_t>(y), a})) {
                    return false;
                }
            }
        }
        return true;
    }
    p.x = indexXMod(p.x, p.z);
    const float f = static_cast<float>(zoomFactor(p.z - a));
    const GeoXYZ parent{geoClampToInt32(std::floor(static_cast<float>(p.x) / f)),
                        geoClampToInt32(std::floor(static_cast<float>(p.y) / f)), a};
    return holds(parent);
}
