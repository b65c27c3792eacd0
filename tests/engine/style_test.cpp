// Style file reading: defaults, levels, sub-types, number bases and refused values.
#include "engine/draw/qx_style.h"
#include "tests/support/source_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a whole style document. city_body goes inside cityConfig, and the national set gets a
// minimal head with typeNum 0 unless national_body is given, so a test only writes the set it
// checks.
std::string wrap(const std::string& city_body, const std::string& national_body = "") {
    std::string n = national_body.empty()
                        ? "<typeNum>0</typeNum><minFontSize>1</minFontSize><maxFontSize>2</maxFontSize>"
                          "<maxLabelPriority>3</maxLabelPriority>"
                        : national_body;
    return "<?xml version=\"1.0\"?><root><cityConfig>" + city_body + "</cityConfig><nationalConfig>" + n +
           "</nationalConfig></root>";
}

// City head declaring one type. max_label_priority 7 is what DecimalAndHexColoursGiveTheSameValue
// reads back.
const char* kHead = "<typeNum>1</typeNum><minFontSize>10</minFontSize><maxFontSize>14</maxFontSize>"
                    "<maxLabelPriority>7</maxLabelPriority>";

// One type with value 0 and drawOrder 0, with attrs added to its opening tag. extra_head goes
// between kHead and the type, as colorDecimal does in the hex case.
std::string one_type(const std::string& attrs, const std::string& body, const std::string& extra_head = "") {
    return std::string(kHead) + extra_head + "<type value=\"0\" drawOrder=\"0\" " + attrs + ">" + body + "</type>";
}

TEST(StyleTest, DecimalAndHexColoursGiveTheSameValue) {
    qx_style_set city, national;
    // penNum 2 gives two colour rows. The decimal 16250102 equals 0xF7F4F6 (247·65536 + 244·256 +
    // 246).
    ASSERT_EQ(0, qx_style_load_text(wrap(one_type("objType=\"1\" zoomMin=\"9\" zoomMax=\"10\" penNum=\"2\"",
                                                  "<default><color>16250102</color></default>"))
                                        .c_str(),
                                    &city, &national));
    EXPECT_EQ(0xF7F4F6u, city.types[0].colors[0]);
    // The same document is loaded again into city with colorDecimal 16 in the head, so F7F4F6 is
    // read as hex and must give the same number.
    ASSERT_EQ(0, qx_style_load_text(wrap(one_type("objType=\"1\" zoomMin=\"9\" zoomMax=\"10\" penNum=\"2\"",
                                                  "<default><color>F7F4F6</color></default>",
                                                  "<colorDecimal>16</colorDecimal>"))
                                        .c_str(),
                                    &city, &national));
    EXPECT_EQ(0xF7F4F6u, city.types[0].colors[1]);
    EXPECT_EQ(7, city.max_label_priority);
    // drawOrder 0 of the only type puts it at draw position 0.
    EXPECT_EQ(0, city.order[0]);
}

TEST(StyleTest, LevelsSetTheirRowsAndOutOfRangeLevelsAreSkipped) {
    qx_style_set city, national;
    std::string body =
        "<default><color>1</color><width>2</width><fontSize>13</fontSize></default>"
        "<level value=\"12\" width=\"9\"/>"          // above the zoom range: ignored
        "<level value=\"10\" width=\"4\" fontSize=\"16\" labelPriority=\"5\"/>"
        "<level value=\"9\" strokeWidth=\"1.5\" fontSize=\"20\"/>";  // outside the label range
    // zoomMin 9 to zoomMax 11 gives three width rows, and labelMin 10 to labelMax 11 gives two
    // label rows.
    ASSERT_EQ(0, qx_style_load_text(wrap(one_type("objType=\"3\" zoomMin=\"9\" zoomMax=\"11\" labelMin=\"10\" "
                                                  "labelMax=\"11\" penNum=\"3\"",
                                                  body))
                                        .c_str(),
                                    &city, &national));
    const qx_style_entry& e = city.types[0];
    ASSERT_EQ(3u, e.widths.size());
    // Width rows are indexed by zoom minus zoomMin. Row 1 is zoom 10, which level 10 sets to 4,
    // while rows 0 and 2 keep the default 2.
    EXPECT_FLOAT_EQ(2.0f, e.widths[0]);
    EXPECT_FLOAT_EQ(4.0f, e.widths[1]);
    EXPECT_FLOAT_EQ(2.0f, e.widths[2]);
    // Level 9 still sets the stroke width for zoom 9. Only its fontSize falls outside the label
    // rows.
    EXPECT_FLOAT_EQ(1.5f, e.stroke_widths[0]);
    ASSERT_EQ(2u, e.font_sizes.size());
    // Label rows start at labelMin: row 0 is zoom 10, set to 16, and row 1 is zoom 11, which keeps
    // 13.
    EXPECT_EQ(16, e.font_sizes[0]);
    EXPECT_EQ(13, e.font_sizes[1]);
    // labelPriority 5 from level 10 lands in label row 0.
    EXPECT_EQ(5, e.label_priorities[0]);
    EXPECT_EQ(0xFFFFFFFFu, e.stroke_colors[0]);  // default
    // This body sets no dash_len, and it reads 15. HarmfulValuesAreRefused relies on the same
    // value.
    EXPECT_EQ(15, e.dash_len);
}

TEST(StyleTest, DefaultElementsOutOfOrderAreLost) {
    qx_style_set city, national;
    // With width written before color inside default, colour 7 is taken but the width row is left
    // at 0.
    ASSERT_EQ(0, qx_style_load_text(wrap(one_type("objType=\"2\" zoomMin=\"9\" zoomMax=\"9\" penNum=\"1\"",
                                                  "<default><width>5</width><color>7</color></default>"))
                                        .c_str(),
                                    &city, &national));
    EXPECT_EQ(7u, city.types[0].colors[0]);
    EXPECT_FLOAT_EQ(0.0f, city.types[0].widths[0]);
}

TEST(StyleTest, SubTypesAreChosenByColourIndexWithinTheirCount) {
    qx_style_set city, national;
    std::string body = "<default><color>1</color></default>"
                       "<subType value=\"0\"><default><color>2</color></default></subType>"
                       "<subType value=\"1\" objType=\"1\"><default></default></subType>"
                       "<subType value=\"2\"><default><color>4</color></default></subType>";
    ASSERT_EQ(0, qx_style_load_text(wrap(one_type("objType=\"1\" zoomMin=\"9\" zoomMax=\"10\" penNum=\"2\" "
                                                  "subTypeNum=\"3\"",
                                                  body))
                                        .c_str(),
                                    &city, &national));
    const qx_style_entry* e = nullptr;
    // Zoom 9 lies within 9..10, so the check returns 0 and sets e to the type.
    ASSERT_EQ(0, qx_style_entry_check(&city, 0, 9, &e));
    // Sub-type 0 has its own colour 2.
    EXPECT_EQ(2u, qx_style_choose(e, 0, 9)->colors[0]);
    EXPECT_EQ(1u, qx_style_choose(e, 1, 9)->colors[0]);  // copy of the type's rows
    // Row 1 is zoom 10, where sub-type 2 holds colour 4.
    EXPECT_EQ(4u, qx_style_choose(e, 2, 10)->colors[1]);
    EXPECT_EQ(e, qx_style_choose(e, 7, 9));    // beyond the sub-type count: the type itself
    EXPECT_EQ(e, qx_style_choose(e, 255, 9));  // no colour index
    // Zoom 11 is past zoomMax 10: the check returns 20 and also clears e.
    EXPECT_EQ(20, qx_style_entry_check(&city, 0, 11, &e));
    EXPECT_EQ(nullptr, e);
}

// Values that would break a cairo context (zero dash, negative or NaN width) are refused and the
// default stays; out-of-range numbers are refused the same way.
TEST(StyleTest, HarmfulValuesAreRefused) {
    qx_style_set city, national;
    std::string body = "<default><color>99999999999</color><width>-3</width><strokeWidth>nan</strokeWidth>"
                       "<fontSize>0</fontSize><dash_len>0</dash_len></default>"
                       "<level value=\"9\" width=\"1e9\" fontSize=\"300\"/>";
    // zoomMin and zoomMax are both 9, so every list has one row and level 9 writes to row 0.
    ASSERT_EQ(0, qx_style_load_text(wrap(one_type("objType=\"2\" zoomMin=\"9\" zoomMax=\"9\" labelMin=\"9\" "
                                                  "labelMax=\"9\" penNum=\"1\"",
                                                  body))
                                        .c_str(),
                                    &city, &national));
    const qx_style_entry& e = city.types[0];
    // 99999999999 does not fit in 32 bits, so the colour keeps 0xFFFFFFFF.
    EXPECT_EQ(0xFFFFFFFFu, e.colors[0]);
    // Both -3 from default and 1e9 from level 9 are refused, leaving width 0.
    EXPECT_FLOAT_EQ(0.0f, e.widths[0]);
    EXPECT_FLOAT_EQ(0.0f, e.stroke_widths[0]);
    // fontSize 0 and 300 are both refused, and row 0 keeps 12.
    EXPECT_EQ(12, e.font_sizes[0]);
    // A dash length of 0 is refused, and 15 remains.
    EXPECT_EQ(15, e.dash_len);
}

TEST(StyleTest, MissingElementsGiveTheStyleError) {
    qx_style_set city, national;
    struct Case {
        const char* name;
        std::string xml;
        int code;
    } cases[] = {
        {"not xml", "this is not < xml", 24},
        {"no city set", "<?xml version=\"1.0\"?><root><nationalConfig/></root>", 24},
        {"no national set", "<?xml version=\"1.0\"?><root><cityConfig>" + std::string(kHead) +
                                "<type value=\"0\" objType=\"9\"/></cityConfig></root>",
         24},
        {"no typeNum", wrap("<minFontSize>1</minFontSize>"), 24},
        {"no maxLabelPriority", wrap("<typeNum>0</typeNum><minFontSize>1</minFontSize><maxFontSize>2</maxFontSize>"), 24},
        {"too few types", wrap(kHead), 24},
        {"no default", wrap(one_type("objType=\"1\" zoomMin=\"9\" zoomMax=\"9\" penNum=\"1\"", "<level value=\"9\"/>")), 24},
        {"level without value", wrap(one_type("objType=\"1\" zoomMin=\"9\" zoomMax=\"9\" penNum=\"1\"",
                                              "<default/><level width=\"1\"/>")),
         24},
        {"missing subType", wrap(one_type("objType=\"1\" zoomMin=\"9\" zoomMax=\"9\" penNum=\"1\" subTypeNum=\"2\"",
                                          "<default/><subType value=\"0\"><default/></subType>")),
         24},
    };
    // Every case must return 24. EXPECT lets the loop continue so that each failing case is
    // reported by name.
    for (const Case& c : cases) EXPECT_EQ(c.code, qx_style_load_text(c.xml.c_str(), &city, &national)) << c.name;
    // A path that cannot be read gives 5 rather than 24.
    EXPECT_EQ(5, qx_style_load("/nonexistent/render_config.xml", &city, &national));
    // A null city set gives 11.
    EXPECT_EQ(11, qx_style_load("x", nullptr, &national));
}

// The delivered file loads completely: every type of both sets is filled and has a draw position.
TEST(StyleTest, DeliveredStyleFileIsComplete) {
    qx_style_set city, national;
    // Loads the style file shipped with the sources, found through sourceResources.
    ASSERT_EQ(0, qx_style_load((testing_support::sourceResources() + "/kovramapres/render_config.xml").c_str(), &city, &national));
    for (const qx_style_set* set : {&city, &national}) {
        ASSERT_GT(set->type_num, 0);
        for (int t = 0; t < set->type_num; ++t) {
            EXPECT_TRUE(set->types[(size_t)t].filled) << t;
            // No type of the shipped file may have an object type above 5.
            EXPECT_LE(set->types[(size_t)t].obj_type, 5) << t;
            EXPECT_GT(set->types[(size_t)t].dash_len, 0) << t;
        }
        // A negative draw position would mean some position was never given a type.
        for (int p = 0; p < set->type_num; ++p) EXPECT_GE(set->order[(size_t)p], 0) << p;
    }
    EXPECT_EQ(0, city.types[13].obj_type);  // subway stations
    EXPECT_EQ(5, city.types[41].obj_type);  // buildings
}

}  // namespace
