// Screen tour stop of the subway map: a small Beijing package whose page draws two lines and their
// stations, drawn by the web engine as in the program's window.
#include <filesystem>
#include <fstream>

#include "kit/base/paths.h"
#include "kit/ui/containers/web_view.h"
#include "tools/screen_tour/tour.h"
#include "transit/screens/subway/subway_screens.h"

namespace {

constexpr const char* kIndex = R"(<html><head><meta charset="utf-8"></head>
<body style="margin:0;background:#fbfbf7;font-family:sans-serif">
<canvas id="map" width="320" height="460"></canvas>
<script>
function is_ios() { return true; }
var g = document.getElementById('map').getContext('2d');
var lines = [
  {color: '#c23a30', stations: [[20, 120, '苹果园'], [90, 120, '公主坟'], [160, 120, '西单'], [230, 120, '王府井'], [300, 120, '国贸']]},
  {color: '#006098', stations: [[160, 40, '西直门'], [160, 120, '西单'], [160, 220, '宣武门'], [230, 300, '崇文门'], [300, 380, '北京站']]},
];
g.lineCap = 'round';
g.lineJoin = 'round';
lines.forEach(function (line) {
  g.strokeStyle = line.color;
  g.lineWidth = 8;
  g.beginPath();
  line.stations.forEach(function (s, i) { if (i) g.lineTo(s[0], s[1]); else g.moveTo(s[0], s[1]); });
  g.stroke();
});
g.font = '13px sans-serif';
lines.forEach(function (line) {
  line.stations.forEach(function (s) {
    g.fillStyle = '#ffffff';
    g.strokeStyle = '#333333';
    g.lineWidth = 2;
    g.beginPath();
    g.arc(s[0], s[1], 6, 0, 2 * Math.PI);
    g.fill();
    g.stroke();
    g.fillStyle = '#222222';
    g.fillText(s[2], s[0] - 18, s[1] - 12);
  });
});
</script></body></html>)";

// The package on the device, then the screen as the program opens it.
bool subwayMap(Tour& tour) {
    const std::filesystem::path city = kit::Paths::documents() / "subwayMap" / "sw_beijing";
    std::filesystem::create_directories(city);
    std::ofstream(city / "version.txt") << "1";
    std::ofstream(city / "index.html") << kIndex;
    tour.showPages();
    auto screen = SubwayMapViewController::initWithCityId(1);
    tour.navigation->pushViewController(screen, false);
    tour.waitForPage([&] { return screen->webView.get(); });
    // The screen shows the page a moment after its load.
    tour.ui.advance(SubwayMapViewController::kShowDelay + 0.1);
    return tour.shoot("806_subway_map.png");
}

TourStopRegistration subwayMapStop(806, "subway map", subwayMap);

}  // namespace
