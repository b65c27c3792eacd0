/*
 * Finds the language table in the resources folder and loads it into a ConfigManage.
 */
#include "context/language_config.h"

#include "kit/base/paths.h"

namespace LanguageConfig {

std::filesystem::path tablePath() { return kit::Paths::resources() / kFileName; }

std::shared_ptr<ConfigManage> load() { return std::make_shared<ConfigManage>(tablePath()); }

}  // namespace LanguageConfig
