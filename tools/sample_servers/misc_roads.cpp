// The subway package of every city the region table knows (a made-up subway map page), the help
// page, the about screen's addresses and the recommended applications with their icons.
#include <string>
#include <vector>

#include "context/server_url_list.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "protocol/xobject.h"
#include "tests/support/subway_package_server.h"
#include "tools/sample_servers/roads.h"

namespace sample {
namespace {

using namespace testing_support;

constexpr const char* kSubwayVersion = "20260101";

// The page: two made-up lines across the city, drawn as the package's own SVG; the position the
// program passes ("lx", "ly") is written under it.
std::string subwayPage(const std::string& city) {
    return R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">
<title>示例地铁图</title>
<style>body{margin:0;font-family:sans-serif;background:#fff}h1{font-size:16px;margin:8px}
p{font-size:12px;margin:8px;color:#555}</style></head>
<body><h1>示例地铁图 · )" + city + R"(</h1>
<svg width="320" height="300" viewBox="0 0 320 300">
<rect x="0" y="60" width="320" height="16" fill="#e4002b"/>
<rect x="152" y="0" width="16" height="300" fill="#0072bc"/>
<circle cx="60" cy="68" r="10" fill="#fff" stroke="#333" stroke-width="3"/>
<circle cx="160" cy="68" r="12" fill="#fff" stroke="#333" stroke-width="3"/>
<circle cx="260" cy="68" r="10" fill="#fff" stroke="#333" stroke-width="3"/>
<circle cx="160" cy="200" r="10" fill="#fff" stroke="#333" stroke-width="3"/>
<text x="40" y="100" font-size="12">云杉站</text><text x="172" y="100" font-size="12">青禾站</text>
<text x="240" y="100" font-size="12">溪畔站</text><text x="176" y="205" font-size="12">银杏站</text>
<text x="8" y="52" font-size="12" fill="#e4002b">示例1线</text>
<text x="176" y="290" font-size="12" fill="#0072bc">示例2线</text>
</svg><p id="at"></p>
<script>
var q = new URLSearchParams(location.search);
document.getElementById("at").textContent = "您的位置：" + q.get("lx") + ", " + q.get("ly");
function is_ios() { return true; }
</script></body></html>
)";
}

std::string packagePath(const std::string& latin) { return "/files/subway/sw_" + latin + ".zip"; }

Answer subwayQuery(const SampleServers& servers, const Received& r) {
    // Only subway packages are offered; any other kind of file is unknown here.
    if (r.parameter("type").value_or("") != "subway") return Answer::map(XValue::map({{0, XValue::integer(404)},
                                                                                     {1, XValue::text("没有这种文件")}}));
    const int city = std::atoi(r.parameter("c").value_or("0").c_str());
    const auto found = servers.cityLatinNames.find(city);
    if (found == servers.cityLatinNames.end())
        return Answer::map(XValue::map({{0, XValue::integer(404)}, {1, XValue::text("这个城市没有地铁图")}}));
    return Answer::map(ok({{2, XValue::map({{1, XValue::text(kSubwayVersion)},
                                           {2, XValue::text(servers.url(packagePath(found->second)))}})}}));
}

// A 57 x 57 icon: a white disc on the colour.
std::string png(uint32_t colour) {
    kit::ImageContext bitmap({57, 57}, 1);
    bitmap.context().setFillColor(kit::Color::rgb(colour));
    bitmap.context().fillRect({0, 0, 57, 57});
    bitmap.context().setFillColor(kit::Color::whiteColor());
    bitmap.context().fillEllipse({16, 16, 25, 25});
    const std::vector<uint8_t> bytes = bitmap.image()->pngData();
    return std::string(bytes.begin(), bytes.end());
}

std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
           "content=\"width=device-width\"><title>" +
           title + "</title></head><body style=\"font-family:sans-serif;margin:12px\"><h2>" + title + "</h2>" +
           body + "</body></html>";
}

struct App {
    const char* name;
    const char* about;
    uint32_t colour;
};
const App kApps[] = {{"晴川记账", "样例应用：一本虚构的随手记账本。", 0x2F8FE0u},
                     {"松间日历", "样例应用：一份虚构的日程与节气日历。", 0x3AAA35u},
                     {"南巷菜谱", "样例应用：一些虚构的家常菜做法。", 0xFF9000u}};

}  // namespace

XValue recommendedApps(SampleServers& servers) {
    std::vector<XValue> items;
    int n = 0;
    for (const App& app : kApps) {
        ++n;
        const std::string icon = "/files/apps/icon" + std::to_string(n) + ".png";
        servers.file(icon, png(app.colour), "image/png");
        const std::string home = "/files/apps/" + std::to_string(n) + ".html";
        servers.file(home, page(app.name, std::string("<p>") + app.about + "</p>"), "text/html; charset=utf-8");
        items.push_back(XValue::map({{1, XValue::text(app.name)},
                                     {2, XValue::text(app.about)},
                                     {3, XValue::text(servers.url(home))},
                                     {4, XValue::text("sample-app-" + std::to_string(n))},
                                     {5, XValue::text(servers.url(icon))}}));
    }
    return XValue::map({{1, XValue::array(Xobject::kTagMap, std::move(items))}});
}

void installMiscRoads(SampleServers& servers) {
    for (const auto& [id, latin] : servers.cityLatinNames) {
        const std::string folder = "sw_" + latin + "/";
        const std::vector<uint8_t> package = makeSubwayPackage(
            {{folder + "version.txt", kSubwayVersion}, {folder + "index.html", subwayPage(servers.cityNames[id])}});
        servers.file(packagePath(latin), std::string(package.begin(), package.end()), "application/octet-stream");
    }
    servers.on(ServerUrlList::kFileDownloadPath, "", "",
               [&servers](const Received& r) { return subwayQuery(servers, r); });
    servers.road("subway packages", "a made-up subway map page (two lines, four stations) for every city of the "
                                    "region table, version " + std::string(kSubwayVersion) + ", enciphered zip");

    servers.file("/help/13",
                 page("使用帮助", "<p>这是本机样例服务器上的帮助页。</p><h3>搜索</h3><p>在地图上方的搜索框输入"
                                   "地点或公交线路，例如“美食”。</p><h3>路线</h3><p>点底部的“路线”，选公交、驾车或步行，"
                                   "再输入终点。</p><h3>地铁图</h3><p>路线页右下角的“地铁图”打开城市的地铁图。</p>"),
                 "text/html; charset=utf-8");
    servers.option("--setting helpServerHost=" + servers.server().host());
    servers.file("/files/about/site.html", page("KovraMap 样例网站", "<p>本机样例服务器上的官网页面。</p>"),
                 "text/html; charset=utf-8");
    servers.file("/files/about/microblog.html", page("KovraMap 样例微博", "<p>本机样例服务器上的微博页面。</p>"),
                 "text/html; charset=utf-8");
    servers.option("--setting officialWebsiteUrl=" + servers.url("/files/about/site.html"));
    servers.option("--setting microblogUrl=" + servers.url("/files/about/microblog.html"));
    servers.road("help and about", "the help page; the about screen's website and microblog as loopback pages");
    servers.road("recommended applications", "three made-up applications with their icons, in the bootstrap answer");
}

}  // namespace sample
