// The language table: the user-interface texts by key, read from <resources>/zh_CN.
#pragma once

#include "context/config_manage.h"

#include <filesystem>
#include <memory>

namespace LanguageConfig {

constexpr const char* kFileName = "zh_CN";

std::filesystem::path tablePath();
// The table as the context keeps it; empty (every look-up gives nothing) when the file is
// missing or damaged.
std::shared_ptr<ConfigManage> load();

}  // namespace LanguageConfig
