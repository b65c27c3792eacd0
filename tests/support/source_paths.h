// Where the tests find the source tree's resources and where they leave pictures: read at run
// time, so no compile command carries a clone's absolute folders and the compiler cache serves
// any clone.
#pragma once

#include <string>

namespace testing_support {

// The source tree's resources/ folder: $KOVRA_SOURCE_RESOURCES (ctest sets it), else the
// resources/ of the tree that holds the test program.
const std::string& sourceResources();
// Where tests save pictures: $KOVRA_SCREENSHOT_DIR (ctest sets it), else "screenshots" in the
// build folder that holds the test program.
const std::string& screenshotDir();

}  // namespace testing_support
