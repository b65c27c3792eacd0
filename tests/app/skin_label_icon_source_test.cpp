// The skin as the labels' icon source: icons by table position, nine-patch backgrounds, the pool.
#include "context/skin_label_icon_source.h"

#include <gtest/gtest.h>

#include "engine/draw/qx_render.h"
#include "kit/gfx/text_measurer.h"
#include "render/labels/qx_label.h"
#include "render/labels/nine_patch_drawable.h"
#include "tests/support/scope_exit.h"
#include "tests/support/source_paths.h"

namespace {

// Builds the shipped skin at scale 1 with the real nine-patch maker and a texture delete that does
// nothing. The source must return the skin's own objects by position, and null for any index
// outside zero up to its count.
TEST(SkinLabelIconSourceTest, ServesIconsBackgroundsAndPoolOfTheSkin) {
    SkinEnvironment env;
    env.screenScale = 1;
    env.resources = testing_support::sourceResources();
    env.makeNinePatch = SkinLabelIconSource::makeNinePatch;
    env.deleteTexture = [](uint32_t) {};
    auto skin = SkinConfigManage::initWithFile(env.resources / "defaultSkin", env);
    ASSERT_TRUE(skin);
    SkinLabelIconSource icons(*skin);
    ASSERT_GT(icons.mapIconCount(), 101);
    EXPECT_EQ(skin->iconArray().size(), size_t(icons.mapIconCount()));
    EXPECT_EQ(skin->iconArray()[3], icons.mapIcon(3));
    EXPECT_EQ(nullptr, icons.mapIcon(-1));
    EXPECT_EQ(nullptr, icons.mapIcon(icons.mapIconCount()));
    ASSERT_FALSE(skin->ninePatchArray().empty());
    EXPECT_EQ(skin->ninePatchArray()[0].get(), icons.ninePatch(0));
    EXPECT_EQ(nullptr, icons.ninePatch(-1));
    EXPECT_EQ(nullptr, icons.ninePatch(int32_t(skin->ninePatchArray().size())));
    EXPECT_EQ(&skin->mapIconPool(), &icons.mapIconPool());

    // A label on a background gets the first nine-patch stretched around its text.
    kit::FixedTextMeasurer measurer;
    // The label class reads these through statics, so they stay set only for this test.
    qxLabel::setTextMeasurer(&measurer);
    qxLabel::setIconSource(&icons);
    // Runs on scope exit even when an assertion below returns early, so later tests never see this
    // measurer or icon source.
    testing_support::ScopeExit restore([] {
        qxLabel::setIconSource(nullptr);
        qxLabel::setTextMeasurer(nullptr);
    });
    _qx_point p{10, 10, 0};
    _qx_label record{};
    record.text = "Bus 12";
    // Index 101 is the first .9.png name in the icon table, so this label uses ninePatch(0) as its
    // background.
    record.icon = 101;
    record.style = 1;
    record.points = &p;
    record.point_count = 1;
    record.font_size = 16;
    qxLabel label(record, {0, 0, 16});
    // Stretches the background around the measured text; the icon must then cover the label's size
    // on both axes.
    label.getImgIcon();
    EXPECT_TRUE(label.iconSizeFit());
    EXPECT_GE(label.iconSize().x, int32_t(label.size().width));
    EXPECT_GE(label.iconSize().y, int32_t(label.size().height));
}

}  // namespace
