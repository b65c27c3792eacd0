// The language texts by key, apart from the alerts beside them: the records' readers word their
// results with it and need none of the views.
#include "context/auxiliary_func_alerts.h"
#include "context/config_manage.h"
#include "context/context.h"

namespace AuxiliaryFunc {

std::string languageText(const std::string& key) {
    const auto& texts = Context::current().languageConfig();
    if (!texts) return key;
    return texts->getConfigStringValueFromKey(key).value_or(key);
}

}  // namespace AuxiliaryFunc
