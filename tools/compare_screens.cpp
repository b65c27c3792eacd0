// Compares two folders of screen pictures (the screen tour's, before and after a change) pixel by
// pixel: lists every picture that differs, is missing on one side or cannot be read, and exits 1
// if any does.
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Only regular files whose extension is exactly ".png" are taken, from this folder alone and not
// its subfolders. The set keeps names sorted, so the report lists pictures in name order.
std::set<std::string> pngNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            names.insert(entry.path().filename().string());
    return names;
}

// Empty when the pictures match, else what differs.
std::string difference(const fs::path& a, const fs::path& b) {
    // Cairo returns an error surface rather than null when a file is missing or malformed. The
    // status check below therefore covers both cases, and both surfaces are destroyed at the end
    // on every path.
    cairo_surface_t* sa = cairo_image_surface_create_from_png(a.c_str());
    cairo_surface_t* sb = cairo_image_surface_create_from_png(b.c_str());
    std::string result;
    if (cairo_surface_status(sa) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_status(sb) != CAIRO_STATUS_SUCCESS) {
        result = "unreadable";
    } else {
        // Flushing before reading the raw pixel data lets any pending drawing reach memory.
        cairo_surface_flush(sa);
        cairo_surface_flush(sb);
        const int w = cairo_image_surface_get_width(sa), h = cairo_image_surface_get_height(sa);
        if (w != cairo_image_surface_get_width(sb) || h != cairo_image_surface_get_height(sb) ||
            cairo_image_surface_get_format(sa) != cairo_image_surface_get_format(sb)) {
            result = "size or format differs";
        } else {
            // The same byte count is compared on each row, while each picture's row start uses its
            // own stride. For ARGB32 at width 320, that is 1280 bytes per row.
            const int bytes = cairo_format_stride_for_width(cairo_image_surface_get_format(sa), w);
            const int strideA = cairo_image_surface_get_stride(sa);
            const int strideB = cairo_image_surface_get_stride(sb);
            // Counts differing rows, not pixels: three changed rows of a 480-row picture report "3
            // of 480 rows differ".
            long rows = 0;
            for (int y = 0; y < h; ++y)
                if (std::memcmp(cairo_image_surface_get_data(sa) + long(y) * strideA,
                                cairo_image_surface_get_data(sb) + long(y) * strideB, bytes) != 0)
                    ++rows;
            // With no differing rows the result stays empty, which main reads as a match.
            if (rows) result = std::to_string(rows) + " of " + std::to_string(h) + " rows differ";
        }
    }
    cairo_surface_destroy(sa);
    cairo_surface_destroy(sb);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BEFORE_DIR AFTER_DIR\n", argv[0]);
        return 2;
    }
    const fs::path before = argv[1], after = argv[2];
    std::error_code error;
    // The error_code overload makes an unreadable path give false instead of throwing, so it ends
    // in exit code 2.
    if (!fs::is_directory(before, error) || !fs::is_directory(after, error)) {
        std::fprintf(stderr, "%s: both arguments must be folders\n", argv[0]);
        return 2;
    }
    // Merging both sides' names lets a picture present on only one side be reported.
    std::set<std::string> names = pngNames(before), afterNames = pngNames(after);
    names.insert(afterNames.begin(), afterNames.end());
    int differing = 0;
    for (const std::string& name : names) {
        std::string what;
        if (!fs::exists(before / name)) what = "only after";
        else if (!fs::exists(after / name)) what = "only before";
        else what = difference(before / name, after / name);
        if (!what.empty()) {
            std::printf("%s: %s\n", name.c_str(), what.c_str());
            ++differing;
        }
    }
    std::printf("%zu pictures, %d differ\n", names.size(), differing);
    // Exit code 1 means at least one picture differs, is one-sided or is unreadable; 2 is kept for
    // bad arguments.
    return differing ? 1 : 0;
}
