// The skin: fixed named colours, images by skin-table key with a small cache, the map icon
// table with its nine-patch label backgrounds, and the pool of label icon textures.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "context/config_manage.h"
#include "kit/base/geometry.h"
#include "kit/gfx/image.h"
#include "render/base/geo_dictionary.h"

class qxNinePatchDrawable;

// What the skin needs to know about the screen and the renderer; the global context fills it.
struct SkinEnvironment {
    float screenScale = 1;
    bool isTablet = false;
    std::filesystem::path resources;  // empty: kit::Paths::resources()
    // Makes a label background from a nine-patch icon; unset until the label drawing exists,
    // in which case no backgrounds are made.
    std::function<std::shared_ptr<qxNinePatchDrawable>(const std::shared_ptr<kit::Image>&)>
        makeNinePatch;
    // Deletes one label icon texture evicted from the pool (never called with 0); unset means
    // the OpenGL call.
    std::function<void(uint32_t)> deleteTexture;
};

// The file names of the map icon table, by the icon number the map engine gives a label.
inline constexpr int kMapIconCount = 109;
inline constexpr int kFirstNinePatchIcon = 101;
inline constexpr int kImageCacheCapacity = 20;
inline constexpr int kLabelIconPoolSize = 108;
const std::vector<std::string>& mapIconNames();

class SkinConfigManage {
public:
    using LabelIconPool = GeoDictionary<std::string, uint32_t>;

    // Nothing for an empty path.
    static std::unique_ptr<SkinConfigManage> initWithFile(const std::filesystem::path& file,
                                                          SkinEnvironment environment);
    SkinConfigManage(const std::filesystem::path& file, SkinEnvironment environment);
    SkinConfigManage(const SkinConfigManage&) = delete;
    SkinConfigManage& operator=(const SkinConfigManage&) = delete;

    // The image the skin table names for the key: the double-resolution file at scale 2 when
    // present, else the plain one; null for an empty or unknown key or a missing file.
    std::shared_ptr<kit::Image> getImage(const std::string& key);
    // The tablet variant of a key is the key with "Ipad" appended.
    std::shared_ptr<kit::Image> getImageWithDevInfo(const std::string& key);
    // The icon of a table index from the icon folder (scale 1); null outside 0..108 or when
    // the file is missing.
    std::shared_ptr<kit::Image> readMapIconIndex(int index) const;

    const std::vector<std::shared_ptr<kit::Image>>& iconArray() const { return iconArray_; }
    // The loaded icon of a table index: a lost icon leaves its index empty and moves no other.
    std::shared_ptr<kit::Image> mapIcon(int index) const;
    // The label backgrounds by nine-patch index (table index - 101); empty for a lost icon.
    const std::vector<std::shared_ptr<qxNinePatchDrawable>>& ninePatchArray() const {
        return ninePatchDrawable_;
    }
    LabelIconPool& mapIconPool() { return *labelIconPool_; }
    const std::filesystem::path& defaultIconPath() const { return defaultIconPath_; }
    // Cached keys, first added first.
    const std::deque<std::string>& imageNameKeys() const { return imageNameKeys_; }
    std::optional<std::string> skinFileName(const std::string& key) const;

    const kit::Color& stringShadowColor() const { return stringShadowColor_; }
    const kit::Color& searchButtonTitleColor() const { return searchButtonTitleColor_; }
    const kit::Color& searchBarBackgroundColor() const { return searchBarBackgroundColor_; }
    const kit::Color& bgColor() const { return bgColor_; }
    const kit::Color& searchResultTipTextColor() const { return searchResultTipTextColor_; }
    const kit::Color& mapSizeColor() const { return mapSizeColor_; }
    const kit::Color& isLoadingTextColor() const { return isLoadingTextColor_; }
    const kit::Color& perCapitaColor() const { return perCapitaColor_; }
    const kit::Color& cellTitleColor() const { return cellTitleColor_; }
    const kit::Color& borderColor() const { return borderColor_; }
    const kit::Color& myPosTextColor() const { return myPosTextColor_; }
    const kit::Color& mapBackgroundColor() const { return mapBackgroundColor_; }
    const kit::Color& grayColor() const { return grayColor_; }
    const kit::Color& lightGrayColor() const { return lightGrayColor_; }
    const kit::Color& blueCharColor() const { return blueCharColor_; }
    const kit::Color& commonYellowColor() const { return commonYellowColor_; }
    const kit::Color& disableColor() const { return disableColor_; }
    const kit::Color& redCharColor() const { return redCharColor_; }
    const kit::Color& findGrayColor() const { return findGrayColor_; }
    const kit::Color& findBlueColor() const { return findBlueColor_; }
    const kit::Color& shopListTipColor() const { return shopListTipColor_; }
    const kit::Color& findTitleBgColor() const { return findTitleBgColor_; }
    const kit::Color& filterViewBgColor() const { return filterViewBgColor_; }
    const kit::Color& filterCellViewBgColor() const { return filterCellViewBgColor_; }
    // Two more names for the filter cell colour: the very same object.
    const kit::Color& findOrangeColor() const { return filterCellViewBgColor_; }
    const kit::Color& vendorInfoColor() const { return filterCellViewBgColor_; }
    const kit::Color& titleFontColor() const { return titleFontColor_; }
    const kit::Color& boldContentFontColor() const { return boldContentFontColor_; }
    const kit::Color& contentFontColor() const { return contentFontColor_; }
    const kit::Color& clearDataColor() const { return clearDataColor_; }
    const kit::Color& darkGray() const { return darkGray_; }
    const kit::Color& middleGray() const { return middleGray_; }
    const kit::Color& cellSelectedColor() const { return cellSelectedColor_; }
    const kit::Color& borderRedColor() const { return borderRedColor_; }
    const kit::Color& errorTipRedColor() const { return errorTipRedColor_; }
    const kit::Color& zanTextColor() const { return zanTextColor_; }
    const kit::Color& favouriteTextColor() const { return favouriteTextColor_; }

private:
    std::filesystem::path resources_;
    ConfigManage skinDic_;  // image key -> file name
    std::map<std::string, std::shared_ptr<kit::Image>> nameKeyToImageDic_;
    std::deque<std::string> imageNameKeys_;

    kit::Color stringShadowColor_ = kit::Color::rgb(0xA05100);
    kit::Color searchButtonTitleColor_ = kit::Color::rgb(0xF3AA7A);
    kit::Color searchBarBackgroundColor_ = kit::Color::rgb(0xFF9416);
    kit::Color bgColor_ = kit::Color::rgb(0xEBEBEB);
    kit::Color searchResultTipTextColor_ = kit::Color::rgb(0x676767);
    kit::Color mapSizeColor_ = kit::Color::rgb(0x898989);
    kit::Color isLoadingTextColor_ = kit::Color::rgb(0x6C6C6C);
    kit::Color perCapitaColor_ = kit::Color::rgb(0xFCAA4A);
    kit::Color cellTitleColor_ = kit::Color::rgb(0xCB6535);
    kit::Color borderColor_ = kit::Color::rgb(0xCDCDCD);
    kit::Color myPosTextColor_ = kit::Color::rgb(0x009FFF);
    kit::Color mapBackgroundColor_ = kit::Color::rgb(0xE0E0E0);
    kit::Color grayColor_ = kit::Color::rgb(0x8B8B8B);
    kit::Color lightGrayColor_ = kit::Color::rgb(0xF5F5F5);
    kit::Color blueCharColor_ = kit::Color::rgb(0x00A1F4);
    kit::Color commonYellowColor_ = kit::Color::rgb(0xFB5F00);
    kit::Color disableColor_ = kit::Color::rgb(0xF7BB7B);
    kit::Color redCharColor_ = kit::Color::rgb(0x810000);
    kit::Color findGrayColor_ = kit::Color::rgb(0x4A4A4A);
    kit::Color findBlueColor_ = kit::Color::rgb(0x3FC7FF);
    kit::Color shopListTipColor_ = kit::Color::rgb(0xD6D5D3);
    kit::Color findTitleBgColor_ = kit::Color::rgb(0xF8F5EF);
    kit::Color filterViewBgColor_ = kit::Color::rgb(0xEEEEEE);
    kit::Color filterCellViewBgColor_ = kit::Color::rgb(0xFFAD0E);
    kit::Color titleFontColor_ = kit::Color::rgb(0x2B2B2B);
    kit::Color boldContentFontColor_ = kit::Color::rgb(0x404040);
    kit::Color contentFontColor_ = kit::Color::rgb(0x8B8B8B);
    kit::Color clearDataColor_ = kit::Color::gray();  // the platform's system grey
    kit::Color darkGray_ = kit::Color::rgb(0x2B2B2B);
    kit::Color middleGray_ = kit::Color::rgb(0x404040);
    kit::Color cellSelectedColor_ = kit::Color::rgb(0xF0F0F0);
    kit::Color borderRedColor_ = kit::Color::rgb(0xE80505);
    kit::Color errorTipRedColor_ = kit::Color::rgb(0xFF5454);
    kit::Color zanTextColor_ = kit::Color::rgb(0xFF8762);
    kit::Color favouriteTextColor_ = kit::Color::rgb(0xF84D3E);

    bool isTablet_ = false;
    std::filesystem::path defaultIconPath_;
    std::vector<std::shared_ptr<kit::Image>> iconArray_;  // the icons that loaded, in order
    std::vector<std::shared_ptr<kit::Image>> iconByIndex_;
    std::vector<std::shared_ptr<qxNinePatchDrawable>> ninePatchDrawable_;
    std::unique_ptr<LabelIconPool> labelIconPool_;
};
