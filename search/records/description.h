// The descriptive fields of one place: ratings, prices, cuisines, kind-specific texts, subway facts.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "transit/records/subway_info.h"

namespace kit {
class Image;
}

class Description {
public:
    using Text = std::optional<std::string>;
    using List = std::vector<std::string>;

    // Fills the fields from the nested map of a place; a later pair of a key overwrites the
    // earlier value (lists are emptied and refilled). A value of another kind than its key
    // takes is ignored.
    void parseDescriptionWithXmap(const Xmap* map);
    void parseSubwayTimeArrayWithXarray(const Xarray* array);
    void parseSubwayExitArrayWithXarray(const Xarray* array);

    // "hotLevel%dImage" of the score; a score outside 0 to 10 is first set to 0.
    std::string starImageName();
    std::shared_ptr<kit::Image> starImage();

    int32_t score = 0;
    Text privateRoomSize, numPrivateRoom, product;
    List cuisines;
    Text housePrice, service, environment, introduction, customerCapacity, taste;
    List category;
    int32_t perCapita = 0;
    Text popularity;
    List fenWei, recommend, recommendFood;
    Text starLevel;
    List line;
    Text serviceArea, carPark, discount, trafficDescription, filmEvaluate, medicalStandards,
        fuWuPingJia, jiaGePingJia, hospitalAttribute, hospitalLevel, hospitalType, Numoffice,
        numDoctor, isMedicalInsurance, advancedEquipment, receivedHonors, placesEvaluation,
        stateAuthentication, bestTourTime, tourHobby, artificialScenery, naturalScenery,
        officialWeb, detailInfo, serviceTime, yingYuanTeSe, youHuiXinXi, huiYuanZhengCe,
        guanYingXiaoGuo, fuWuPinZhi, tuiJianJingDian, xiaNeiJingDian, zhouBianXinXi, gongSiZhuYe,
        gongSiLeiXing, gongSiGuiMo, chanYeJianJie, teSeZhuanKe, chanPinPingJia;
    std::vector<std::shared_ptr<SubwayTime>> subwayTimes;
    std::vector<std::shared_ptr<SubwayExitInfo>> subwayExits;
    Text gasStationBrand;
};
