#include "transit/screens/routes/details/foot_detail_view_data_source_imp.h"

#include "context/context.h"

kit::Size FootDetailViewDataSourceImp::getConstraint() { return {Context::current().screenWidth() - 48, 400}; }

float FootDetailViewDataSourceImp::getCellWidth() { return Context::current().screenWidth() - 48; }

std::optional<std::string> FootDetailViewDataSourceImp::getPlanCellImageNameWithCellText(const std::string& text,
                                                                                        int row) {
    if (row == 0) return "originImage";
    if (static_cast<size_t>(row) == stepCount() + 1) return "destinationImage";
    static const char* const kTurns[][2] = {{"toLeft", "turnLeftImage"},
                                            {"toRight", "turnRightImage"},
                                            {"turnBackward", "turnBackImage"},
                                            {"goIntoRoundabout", "goIntoRoundaboutImage"}};
    for (const auto& turn : kTurns) {
        std::string words = Context::current().text(turn[0]);
        if (!words.empty() && text.find(words) != std::string::npos) return std::string(turn[1]);
    }
    return "straightDriveImage";
}
