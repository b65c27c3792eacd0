/*
 * Renders a city table screen inside a navigation controller, and later an alert over it, to PNG
 * files. It checks sampled pixel colours for the bar, rows, section header, the dimming behind the
 * alert and the status strip. inkShare counts dark pixels inside each label's window rect to
 * confirm that text was actually drawn. The first test switches the application to the Pango
 * measurer, so text is measured with the fonts it is drawn with. The second test redraws the bar
 * with a background picture, then hides it, and checks what fills the status strip each time.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/gfx/font_config.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/table_view.h"
#include "tests/support/ui_driver.h"
#include "tests/support/source_paths.h"

using namespace kit;
using testing_support::UiDriver;

namespace {

// Used by the data source and by the ink checks, so rows and checked labels match.
const std::vector<std::string> kCities = {"北京", "上海", "广州", "深圳", "杭州"};

class CityList : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    std::string className() const override { return "CityList"; }
    void viewDidLoad() override {
        setTitle("城市列表");
        view()->backgroundColor = Color::rgb(0xEBEBEB);
        table = make<TableView>(view()->bounds());
        // shared_from_this requires the screen to be owned by a shared_ptr, as the make_shared
        // below ensures. The screen is both the data source and the delegate.
        table->dataSource = std::static_pointer_cast<CityList>(shared_from_this());
        table->setDelegate(std::static_pointer_cast<CityList>(shared_from_this()));
        view()->addSubview(table);
    }
    int numberOfRows(TableView&, int) override { return int(kCities.size()); }
    std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath p) override {
        // When no cell is free for reuse, one is created with the same identifier.
        auto cell = t.dequeueReusableCell("city");
        if (!cell) cell = TableViewCell::create(TableViewCellStyle::Default, "city");
        cell->textLabel()->text = kCities[size_t(p.row)];
        cell->textLabel()->font = Font::system(16);
        cell->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
        return cell;
    }
    std::optional<std::string> titleForHeader(TableView&, int) override { return "热门城市"; }
    std::shared_ptr<TableView> table;
};

// Share of pixels inside a window rect that are much darker than the background (drawn text).
double inkShare(UiDriver& ui, const Rect& r) {
    int dark = 0, total = 0;
    for (float y = r.minY(); y < r.maxY(); y += 0.5f)
        for (float x = r.minX(); x < r.maxX(); x += 0.5f, ++total) {
            Color c = ui.pixel({x, y});
            if (c.r + c.g + c.b < 1.2f) ++dark;
        }
    return total ? double(dark) / total : 0;
}

// Each channel may differ by 0.02; alpha is not compared.
void expectColor(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 0.02) << what;
    EXPECT_NEAR(actual.g, expected.g, 0.02) << what;
    EXPECT_NEAR(actual.b, expected.b, 0.02) << what;
}

TEST(Screenshot, SampleScreenWithBarTableAndAlert) {
    // The font configuration is loaded before the driver and the measurer are used.
    loadFontConfiguration(testing_support::sourceResources() + "/fonts.conf");
    UiDriver ui;
    // Pictures measure with the fonts they draw with.
    Application::shared().setTextMeasurer(
        std::shared_ptr<TextMeasurer>(&PangoTextMeasurer::shared(), [](TextMeasurer*) {}));
    auto screen = std::make_shared<CityList>();
    auto nav = std::make_shared<NavigationController>(screen);
    ui.setRoot(nav);
    ui.settle();

    const std::string shots = testing_support::screenshotDir();
    std::filesystem::create_directories(shots);
    ASSERT_TRUE(ui.screenshot(shots + "/sample_screen_plain.png"));
    expectColor(ui.pixel({5, 40}), Color::rgb(0xF7F7F7), "navigation bar");
    expectColor(ui.pixel({5, 64 + 22 + 40}), Color::whiteColor(), "row background");
    expectColor(ui.pixel({5, 64 + 5}), Color::white(0.9f), "section header");
    // The title and every city name leave ink where their labels are.
    auto* title = ui.findText("城市列表");
    ASSERT_NE(title, nullptr);
    EXPECT_GT(inkShare(ui, title->convertRectTo(title->bounds(), nullptr)), 0.05);
    for (auto& city : kCities) {
        auto* label = ui.findText(city);
        ASSERT_NE(label, nullptr) << city;
        Rect r = label->convertRectTo(label->bounds(), nullptr);
        // Only the first 40 points of each label are sampled.
        EXPECT_GT(inkShare(ui, Rect(r.minX(), r.minY(), 40, r.size.height)), 0.03) << city;
    }

    std::string cancel = "取消";
    auto alert = AlertView::create("提示", "确定清除历史记录吗？", {}, &cancel, {"确定"});
    alert->show();
    ASSERT_TRUE(ui.screenshot(shots + "/sample_screen.png"));
    // Everything around the alert is dimmed by 40 % black; the alert itself is not.
    Color bar = Color::rgb(0xF7F7F7);
    // Dimming by 40 % black leaves 0.6 of each channel.
    expectColor(ui.pixel({5, 40}), Color{bar.r * 0.6f, bar.g * 0.6f, bar.b * 0.6f, 1}, "dimmed bar");
    Rect box = alert->frame();
    expectColor(ui.pixel({box.minX() + 4, box.midY()}), Color::white(0.97f), "alert box");
    auto* message = ui.findText("确定清除历史记录吗？");
    ASSERT_NE(message, nullptr);
    EXPECT_GT(inkShare(ui, message->convertRectTo(message->bounds(), nullptr)), 0.03);
    EXPECT_TRUE(ui.tapAlertButton("取消"));
    // Tapping Cancel removes the only alert.
    EXPECT_TRUE(ui.alerts().empty());
}

TEST(Screenshot, TheStatusStripShowsTheBarsBackground) {
    // From system version 7 a bar just under the status strip draws its background behind the
    // strip too (a 64-point picture fills both); without its bar the screen itself shows there.
    UiDriver ui;
    // The status strip behaviour tested here needs the default system version to be 7 or higher.
    ASSERT_GE(Application::shared().device().systemVersionNumber(), 7);
    auto screen = std::make_shared<CityList>();
    auto nav = std::make_shared<NavigationController>(screen);
    ui.setRoot(nav);
    const std::string shots = testing_support::screenshotDir();
    std::filesystem::create_directories(shots);
    ui.settle();
    // The same file is overwritten after each of the three states.
    ASSERT_TRUE(ui.screenshot(shots + "/status_strip.png"));
    expectColor(ui.pixel({5, 10}), Color::rgb(0xF7F7F7), "strip over a tinted bar");

    // The picture is 64 points high, which covers the strip and the bar, at scale 2.
    ImageContext art({320, 64}, 2);
    art.context().setFillColor(Color::rgb(0x31343B));
    art.context().fillRect(Rect(0, 0, 320, 64));
    nav->navigationBar()->backgroundImage = art.image()->stretchable(1, 1);
    nav->navigationBar()->setNeedsDisplay();
    ui.settle();
    ASSERT_TRUE(ui.screenshot(shots + "/status_strip.png"));
    expectColor(ui.pixel({5, 10}), Color::rgb(0x31343B), "strip over a pictured bar");
    // y 19.5 is inside the last row of the 20-point strip.
    expectColor(ui.pixel({300, 19.5f}), Color::rgb(0x31343B), "strip's last row");

    nav->setNavigationBarHidden(true, false);
    ui.settle();
    ASSERT_TRUE(ui.screenshot(shots + "/status_strip.png"));
    // With the bar hidden, the screen's own EBEBEB background fills the strip.
    expectColor(ui.pixel({5, 10}), Color::rgb(0xEBEBEB), "strip over the screen");
}

}  // namespace
