// Where a region's files live: "<data folder>/<province folder>/<file name>.dat".
#include <cstring>

#include "engine/data/qx_cities.h"
#include "engine/base/qx_frame.h"
#include "engine/data/qx_region_layout.h"
#include "engine/base/qx_status.h"

int _qx_region_data_path(int region_id, std::string* data_path, std::string* folder) {
    const char* folder_name = nullptr;
    const char* file = nullptr;
    if (!qx_region_names(region_id, &folder_name, &file) || !folder_name || !file)
        return QX_STATUS_REGION_ID_RANGE;
    const std::string province = folder_name, file_name = file;
    // Names come from the resource tables; one that could leave the data folder is refused.
    for (const std::string* name : {&province, &file_name})
        if (name->empty() || name->find('/') != std::string::npos || *name == "." || *name == "..")
            return QX_STATUS_BAD_ARGUMENT;
    if (!g_qx_engine.data_folder[0]) return QX_STATUS_BAD_ARGUMENT;
    *folder = std::string(g_qx_engine.data_folder) + "/" + province;
    *data_path = *folder + "/" + file_name + ".dat";
    return data_path->size() < QX_REGION_MAX_PATH ? QX_STATUS_OK : QX_STATUS_BAD_ARGUMENT;
}
