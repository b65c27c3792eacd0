// Filing names under their initial letter: the character table and the letter sections.
#include <gtest/gtest.h>

#include <string>

#include "ui/pickers/hanzi_initial_letter.h"
#include "ui/pickers/letter_sections.h"

namespace {

TEST(InitialLetterTable, KnownCharactersAndPolyphonicOnesReadAsStored) {
    struct Row {
        char16_t unit;
        char16_t letter;
    };
    for (Row row : {Row{u'一', u'y'}, Row{u'丁', u'd'}, Row{u'七', u'q'}, Row{u'中', u'z'}, Row{u'人', u'r'},
                    Row{u'京', u'j'}, Row{u'北', u'b'}, Row{u'安', u'a'}, Row{u'海', u'h'}, Row{u'长', u'z'},
                    Row{u'重', u'z'}, Row{u'厦', u's'}, Row{u'行', u'x'}, Row{u'曾', u'c'}, Row{u'单', u'd'},
                    Row{u'区', u'q'}, Row{u'乐', u'l'}, Row{u'龟', u'g'}})
        EXPECT_EQ(hanziInitialLetter(row.unit), row.letter) << std::hex << int(row.unit);
}

TEST(InitialLetterTable, EveryEntryIsALetterAPinyinSyllableCanStartWith) {
    EXPECT_EQ(kHanziInitialLetters[kHanziInitialLetterCount], '\0');
    for (size_t i = 0; i < kHanziInitialLetterCount; ++i) {
        char c = kHanziInitialLetters[i];
        ASSERT_TRUE(c >= 'a' && c <= 'z' && c != 'i' && c != 'u' && c != 'v') << "U+" << std::hex << 0x4E00 + i;
    }
}

TEST(InitialLetterTable, UnitsOutsideTheTableAnswerThemselves) {
    for (char16_t unit : {u'x', u'Q', u'7', char16_t(0x4DFF), char16_t(0x9FA6), u'あ', char16_t(0xD840)})
        EXPECT_EQ(hanziInitialLetter(unit), unit);
}

TEST(LetterSections, NamesGoUnderTheLetterOfTheirFirstCharacter) {
    struct Case {
        std::string name;
        char letter;
    };
    for (const Case& c : {Case{"北京", 'B'}, Case{"xian", 'X'}, Case{"Xian", 'X'}, Case{"长安区", 'Z'},
                          Case{"9号线", '#'}, Case{"\xE9\xBE\xA6", '#'} /* U+9FA6 */, Case{"あさひ", '#'},
                          Case{"", '#'}, Case{"\xF0\xA0\x80\x80", '#'} /* U+20000 */, Case{"(东)", '#'}}) {
        int index = LetterSections::letterIndex(c.name);
        ASSERT_GE(index, 0);
        EXPECT_EQ(LetterSections::kLetters[size_t(index)], c.letter) << c.name;
    }
}

TEST(LetterSections, SectionsHeadersAndIndexWithAndWithoutATopItem) {
    std::vector<std::string> names{"海淀区", "7街", "朝阳区", "崇文区", "北苑", "Apple"};
    LetterSections plain(names, std::nullopt);
    EXPECT_EQ(plain.numberOfSections(), 27);
    EXPECT_EQ(plain.headerLetter(0), '#');
    EXPECT_EQ(plain.section(3), (std::vector<std::string>{"朝阳区", "崇文区"})) << "order kept within C";
    EXPECT_EQ(plain.headerLetter(26), std::nullopt) << "empty Z has no header";
    EXPECT_EQ(plain.indexTitles(), (std::vector<std::string>{"#", "A", "B", "C", "H"}));
    EXPECT_EQ(plain.sectionForLetter("H"), 8);

    LetterSections top(names, std::string("全部区域"));
    EXPECT_EQ(top.numberOfSections(), 28);
    EXPECT_EQ(top.section(0), std::vector<std::string>{"全部区域"});
    EXPECT_EQ(top.headerLetter(0), std::nullopt) << "the top item has no header";
    EXPECT_EQ(top.headerLetter(1), '#');
    EXPECT_EQ(top.sectionForLetter("H"), 9);
    EXPECT_EQ(top.indexTitles(), plain.indexTitles());
    EXPECT_EQ(top.item(9, 0), &top.section(9)[0]);
    EXPECT_EQ(top.item(9, 1), nullptr);
    EXPECT_EQ(top.item(40, 0), nullptr);
}

}  // namespace
