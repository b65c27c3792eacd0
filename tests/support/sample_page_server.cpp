/*
 * Registers a text list at "/list" and one PNG picture per row. The list lines point at the
 * picture paths, and requestsOf counts the recorded requests for each path.
 */
#include "tests/support/sample_page_server.h"

#include <httplib.h>

#include <algorithm>
#include <cstdlib>

#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"

namespace testing_support {

namespace {

// A 30 x 30 disc whose hue follows the row.
std::string pictureBytes(int row) {
    kit::ImageContext bitmap({30, 30}, 2);
    // Even rows are drawn in one colour and odd rows in another.
    bitmap.context().setFillColor(kit::Color::rgb(row % 2 ? 0x2F8FE0u : 0xFF9000u));
    bitmap.context().fillEllipse({2, 2, 26, 26});
    std::vector<uint8_t> png = bitmap.image()->pngData();
    return std::string(png.begin(), png.end());
}

}  // namespace

SamplePageServer::SamplePageServer(int pages) : pages_(pages) {
    handle("/list", [this](const httplib::Request& req, httplib::Response& res) {
        // The failure check comes before paging, so failed requests are still counted.
        if (failPages) {
            res.status = 503;
            return;
        }
        // A missing page parameter means page 1; a non-numeric one parses as 0 and gets 404.
        int page = req.has_param("page") ? std::atoi(req.get_param_value("page").c_str()) : 1;
        if (page < 1 || page > pages_) {
            res.status = 404;
            return;
        }
        std::string body;
        for (int i = 0; i < kRowsPerPage; ++i) {
            // With 3 pages, page 2 lists rows 10 to 19, titled 11 to 20, and ends with "more";
            // page 3 has no "more".
            int row = (page - 1) * kRowsPerPage + i;
            body += "第" + std::to_string(row + 1) + "家 店铺\t" + url(picturePath(row)) + "\n";
        }
        if (page < pages_) body += "more\n";
        res.set_content(body, "text/plain; charset=utf-8");
    });
    // Every picture is registered up front, for rows 0 to pages * 10 - 1.
    for (int row = 0; row < pages_ * kRowsPerPage; ++row) answer(picturePath(row), 200, pictureBytes(row), "image/png");
}

size_t SamplePageServer::requestsOf(const std::string& path) const {
    auto seen = requests();
    return static_cast<size_t>(
        std::count_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.path == path; }));
}

}  // namespace testing_support
