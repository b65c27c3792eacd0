// Draws one map tile of a data folder to PNG and prints its label, building and lost-data records.
//   draw_tile RESOURCES DATA ZOOM LONGITUDE LATITUDE OUT.png
//   draw_tile RESOURCES DATA ZOOM --tile X Y OUT.png
// RESOURCES is the engine resource folder (style file and resource tables), DATA the folder of
// the region files (Documents/mapdata).
#include <cstring>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/qx_frame.h"
#include "engine/base/qx_geometry.h"
#include "engine/draw/qx_render.h"
#include "engine/draw/qx_style.h"
#include "engine/base/qx_text_code.h"

namespace {

// Label text arrives as GB18030 and is printed as UTF-8; "?" is printed when the conversion
// reports failure.
std::string utf8_of(const char* gb) {
    std::string out;
    return qx_gb18030_to_utf8(gb, strlen(gb), &out) ? out : "?";
}

int usage() {
    fprintf(stderr,
            "usage: draw_tile [--verbose] RESOURCES DATA ZOOM (LONGITUDE LATITUDE | --tile X Y) OUT.png\n"
            "  --verbose lists the tile's labels, buildings and missing data\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // "--verbose" is recognised only as the first argument. Shifting argv past it lets both forms
    // use the same indices below.
    const bool verbose = argc > 1 && std::string(argv[1]) == "--verbose";
    if (verbose) {
        --argc;
        ++argv;
    }
    // Seven arguments is the longitude and latitude form, eight is the --tile form, both counted
    // after removing --verbose.
    if (argc != 7 && argc != 8) return usage();
    const char* resources = argv[1];
    const char* data = argv[2];
    int zoom = atoi(argv[3]);
    if (zoom < 0 || zoom > 19) return usage();
    int x, y;
    const char* out;
    if (argc == 8) {
        if (std::string(argv[4]) != "--tile") return usage();
        x = atoi(argv[5]);
        y = atoi(argv[6]);
        out = argv[7];
    } else {
        int64_t gx, gy;
        if (!qx_lonlat_to_global(atof(argv[4]), atof(argv[5]), &gx, &gy)) return usage();
        // Shifting a global coordinate right by 24 - zoom gives the tile index at that zoom. At
        // zoom 16 the shift is 8, so gx 0x123456 becomes x 0x1234.
        x = (int)(gx >> (24 - zoom));
        y = (int)(gy >> (24 - zoom));
        out = argv[6];
    }

    qx_style_install_hooks();
    int rc = qx_init(resources, data, 512);
    // A nonzero start code is only reported. Drawing still goes ahead, and its outcome shows in
    // the label result.
    if (rc != 0) fprintf(stderr, "engine start: code %d\n", rc);
    // 512 × 512 pixels of 4 bytes each, matching the 512 given to qx_init. The vector outlives
    // qx_render_context_destroy below.
    std::vector<unsigned char> pixels(512 * 512 * 4);
    if (qx_render_context_init(pixels.data(), 8, true) != 0) return 1;

    int count = 0;
    // A null result marks a failed drawing. The status line and count are printed either way, and
    // the exit code reflects it at the end.
    _qx_label* labels = qx_render_tile(x, y, zoom, &count);
    printf("tile %d %d zoom %d: %s (code %d), %d labels\n", x, y, zoom, labels ? "drawn" : "failed", qx_get_error(),
           count);
    for (int i = 0; verbose && i < count; ++i) {
        const _qx_label& l = labels[i];
        printf("label \"%s\" type %d priority %d size %d icon %d anchors %d at (%d, %d)\n", utf8_of(l.text).c_str(),
               l.type, l.priority, l.font_size, l.icon, l.point_count, l.points[0].x, l.points[0].y);
    }
    int buildings = 0;
    _qx_building* b = qx_get_tile_buildings(&buildings);
    for (int i = 0; verbose && i < buildings; ++i)
        printf("building %d points, height %d, pieces %d%s\n", b[i].point_count, b[i].height, b[i].piece_marks,
               b[i].crosses_tile ? ", crosses the tile edge" : "");
    int lost = 0;
    _qx_lostdata* l = qx_get_lost_data_list(&lost);
    // The number of missing pieces is printed even without --verbose; only the details need it.
    if (lost) printf("%d pieces of data missing\n", lost);
    for (int i = 0; verbose && i < lost; ++i)
        printf("lost data: region %d offset %d length %d type %d\n", l[i].region_id, l[i].offset, l[i].length,
               l[i].type);
    qx_render_context* c = qx_render_context_get();
    // Flushing lets pending drawing reach the surface before it is saved.
    cairo_surface_flush(c->surface);
    cairo_status_t st = cairo_surface_write_to_png(c->surface, out);
    // The context and engine are torn down before the write result is checked, so both exits below
    // have released them.
    qx_render_context_destroy();
    qx_destroy();
    if (st != CAIRO_STATUS_SUCCESS) {
        fprintf(stderr, "cannot write %s\n", out);
        return 1;
    }
    printf("wrote %s\n", out);
    // The picture is written even when drawing failed, but the exit code is still 1 then.
    return labels ? 0 : 1;
}
