// GL tests skip where no GL context can be made, unless KOVRA_REQUIRE_GL asks for GL (the test
// script sets it): then a missing context fails the test instead of passing it unseen.
#pragma once

#include <gtest/gtest.h>

namespace testing_support {

// KOVRA_REQUIRE_GL is set to anything but "0".
bool glRequired();

}  // namespace testing_support

#define KOVRA_SKIP_OR_FAIL_WITHOUT_GL()                                                   \
    do {                                                                                  \
        if (testing_support::glRequired()) FAIL() << "no EGL/GL here, and GL is required"; \
        GTEST_SKIP() << "no EGL/GL here";                                                 \
    } while (0)
