/*
 * Loads skin images. The constructor reads the fixed map-icon table into slots addressed by index,
 * builds nine-patch drawables for the trailing icons and sets up a label icon pool whose deleter
 * frees GL textures. getImage resolves a key through the skin table to a file in the images bundle
 * and keeps results in a bounded first-in-first-out cache; getImageWithDevInfo adds a tablet
 * suffix before the same lookup.
 */
#include "context/skin_config_manage.h"

#include <GLES/gl.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "kit/base/paths.h"

namespace {

// A file name from the skin table must stay inside its image folder.
bool isPlainFileName(const std::string& name) {
    // Rejects empty names, "." and "..", and any name containing a slash, backslash or NUL, so a
    // table entry cannot leave or nest inside the image folder.
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Positions in this table are the icon indexes, so entries must not be reordered or removed;
// repeated names fill indexes that share one picture.
std::vector<std::string> buildMapIconNames() {
    std::vector<std::string> names = {
        "ic_map_other.png", "ic_map_train_station.png", "ic_map_bus_station2.png",
        "ic_map_subway.png", "ic_map_airport2.png", "ic_map_hospital.png", "ic_map_port.png",
        "ic_map_hotel.png", "ic_map_government1.png", "ic_map_government2.png",
        "ic_map_market.png", "ic_map_building.png", "ic_map_university.png",
        "ic_map_stadium.png", "ic_map_park.png", "ic_map_museum.png", "ic_map_scenics.png",
        "ic_map_theater.png", "ic_map_culture.png", "ic_map_library.png", "ic_map_bank.png",
        "ic_map_tv_tower.png", "ic_map_residential.png", "ic_map_research.png",
        "ic_map_hi_tech_park.png", "ic_map_golf.png", "ic_map_other.png", "ic_map_tv.png",
        "ic_map_capital.png", "ic_map_other.png", "ic_map_provincial_capital.png",
        "ic_map_other_cities.png", "ic_map_bus_station.png", "ic_map_atm.png",
        "ic_map_icbc.png", "ic_map_abc.png", "ic_map_cbc.png", "ic_map_boc.png",
        "ic_map_bcm.png", "ic_map_telecom.png", "ic_map_union_com.png", "ic_map_mobile.png",
        "ic_map_dining.png", "ic_map_bar.png", "ic_map_gas_station.png",
        "ic_map_macdonal.png", "ic_map_kfc.png", "ic_map_parking.png",
        "ic_map_highway_entry.png", "ic_map_highway_exit.png", "ic_map_toll.png",
        "ic_map_wc.png", "ic_map_school.png", "ic_map_subway_point.png",
        "ic_map_subway_beijing.png", "ic_map_subway_changchun.png",
        "ic_map_subway_changsha.png", "ic_map_subway_chengdu.png",
        "ic_map_subway_chongqing.png", "ic_map_subway_dalian.png",
        "ic_map_subway_guangzhou.png", "ic_map_subway_haerbin.png",
        "ic_map_subway_hangzhou.png", "ic_map_subway_hefei.png", "ic_map_subway_kunming.png",
        "ic_map_subway_nanjing.png", "ic_map_subway_shanghai.png",
        "ic_map_subway_shenyang.png", "ic_map_subway_shenzhen.png",
        "ic_map_subway_suzhou.png", "ic_map_subway_tianjin.png", "ic_map_subway_wuhan.png",
        "ic_map_subway_xian.png", "ic_map_subway_zhengzhou.png",
        "ic_map_subway_switch_beijing.png", "ic_map_subway_switch_changsha.png",
        "ic_map_subway_switch_dalian.png", "ic_map_subway_switch_hefeichengdu.png",
        "ic_map_subway_switch_red.png",
        "ic_map_subway_switch_shenzhenkunmingchongqing.png",
        "ic_map_subway_switch_suzhou.png", "ic_map_subway_switch_wuhan.png",
        "ic_map_subway_switch_zhengzhou.png", "ic_map_subway_wuxi.png"};
    // The literal list holds indexes 0 to 83; this adds seventeen placeholders at 84 to 100, so
    // the eight nine-patch names land at 101 to 108.
    for (int i = 84; i <= 100; ++i) names.push_back("ic_map_other.png");
    for (const char* n : {"ic_map_county.9.png", "ic_map_area.9.png", "ic_map_subway_exit.9.png",
                          "ic_map_gd.9.png", "ic_map_gh.9.png", "ic_map_s.9.png",
                          "ic_map_sh.9.png", "ic_map_x.9.png"}) {
        names.push_back(n);
    }
    return names;
}

}  // namespace

const std::vector<std::string>& mapIconNames() {
    static const std::vector<std::string> names = buildMapIconNames();
    return names;
}

std::unique_ptr<SkinConfigManage> SkinConfigManage::initWithFile(
    const std::filesystem::path& file, SkinEnvironment environment) {
    // An empty path gives no manager at all rather than one with an empty skin table.
    if (file.empty()) return nullptr;
    return std::make_unique<SkinConfigManage>(file, std::move(environment));
}

SkinConfigManage::SkinConfigManage(const std::filesystem::path& file,
                                   SkinEnvironment environment)
    : resources_(environment.resources.empty() ? kit::Paths::resources()
                                               : environment.resources),
      skinDic_(file),
      isTablet_(environment.isTablet) {
    const std::filesystem::path iconBundle = resources_ / "qxmap-icon.bundle";
    // Scales above 1.5 pick the double-resolution folder, e.g. 2.0 gives mapIconX2 and 1.0 gives
    // mapIcon.
    defaultIconPath_ = iconBundle / (environment.screenScale > 1.5f ? "mapIconX2" : "mapIcon");

    iconByIndex_.resize(kMapIconCount);
    // Twenty indexes name "ic_map_other.png": each file is decoded once and its picture shared.
    std::map<std::string, std::shared_ptr<kit::Image>> decoded;
    for (int i = 0; i < kMapIconCount; ++i) {
        // try_emplace adds an empty slot only for a new name and sets fresh just then, so each
        // file is read once and later indexes reuse the same pointer, a null one too when the read
        // failed.
        auto [known, fresh] = decoded.try_emplace(mapIconNames()[size_t(i)]);
        if (fresh) known->second = readMapIconIndex(i);
        iconByIndex_[size_t(i)] = known->second;
        if (iconByIndex_[size_t(i)]) {
            // iconArray_ holds only loaded icons, so its positions drift from table indexes after
            // a loss; iconByIndex_ keeps the gaps.
            iconArray_.push_back(iconByIndex_[size_t(i)]);
        } else {
            std::fprintf(stderr, "there is an icon lost at index %d\n", i);
        }
    }
    // Labels name their background by table index, so a lost icon must not move the others.
    if (environment.makeNinePatch) {
        for (int i = kFirstNinePatchIcon; i < kMapIconCount; ++i) {
            const auto& icon = iconByIndex_[size_t(i)];
            // A null entry keeps the list aligned, so entry k belongs to icon kFirstNinePatchIcon
            // + k.
            ninePatchDrawable_.push_back(icon ? environment.makeNinePatch(icon) : nullptr);
        }
    }

    auto deleteTexture = std::move(environment.deleteTexture);
    if (!deleteTexture) {
        deleteTexture = [](uint32_t name) {
            GLuint texture = name;
            glDeleteTextures(1, &texture);
        };
    }
    labelIconPool_ = std::make_unique<LabelIconPool>(
        kLabelIconPoolSize, [deleteTexture = std::move(deleteTexture)](const uint32_t& name) {
            // Texture name 0 is skipped, since GL never gives it to a created texture.
            if (name != 0) deleteTexture(name);
        });
}

std::optional<std::string> SkinConfigManage::skinFileName(const std::string& key) const {
    return skinDic_.getConfigStringValueFromKey(key);
}

std::shared_ptr<kit::Image> SkinConfigManage::getImage(const std::string& key) {
    if (key.empty()) return nullptr;
    if (auto hit = nameKeyToImageDic_.find(key); hit != nameKeyToImageDic_.end()) {
        return hit->second;
    }
    auto fileName = skinFileName(key);
    // A key missing from the table or mapped to a non-plain name yields nothing, and such misses
    // are not cached, so each retry reads the table again.
    if (!fileName || !isPlainFileName(*fileName)) return nullptr;

    const std::filesystem::path bundle = resources_ / "images.bundle";
    auto image = kit::Image::fromFile((bundle / "imagesx2" / *fileName).string(), 2.0f);
    // The single-scale folder is tried only when the double-scale file does not load.
    if (!image) image = kit::Image::fromFile((bundle / "images" / *fileName).string(), 1.0f);
    if (!image) return nullptr;
    image = image->named(key);

    // First in, first out: a hit does not refresh a key.
    while (imageNameKeys_.size() >= size_t(kImageCacheCapacity)) {
        nameKeyToImageDic_.erase(imageNameKeys_.front());
        imageNameKeys_.pop_front();
    }
    imageNameKeys_.push_back(key);
    nameKeyToImageDic_[key] = image;
    return image;
}

std::shared_ptr<kit::Image> SkinConfigManage::getImageWithDevInfo(const std::string& key) {
    if (key.empty()) return nullptr;
    // On a tablet "back" becomes "backIpad", with no fallback to the plain key when that fails.
    return getImage(isTablet_ ? key + "Ipad" : key);
}

std::shared_ptr<kit::Image> SkinConfigManage::mapIcon(int index) const {
    // Negative or too-large indexes give nothing, as does a slot whose file failed to load.
    return index >= 0 && size_t(index) < iconByIndex_.size() ? iconByIndex_[size_t(index)]
                                                             : nullptr;
}

std::shared_ptr<kit::Image> SkinConfigManage::readMapIconIndex(int index) const {
    if (index < 0 || index >= kMapIconCount) return nullptr;
    auto image = kit::Image::fromFile((defaultIconPath_ / mapIconNames()[index]).string(), 1.0f);
    return image ? image->named(mapIconNames()[index]) : nullptr;
}
