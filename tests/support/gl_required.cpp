/*
 * Reports whether KOVRA_REQUIRE_GL holds a non-empty value other than "0"; an unset or empty
 * variable means not required.
 */
#include "tests/support/gl_required.h"

#include <cstdlib>
#include <cstring>

namespace testing_support {

bool glRequired() {
    const char* value = std::getenv("KOVRA_REQUIRE_GL");
    return value && *value && std::strcmp(value, "0") != 0;
}

}  // namespace testing_support
