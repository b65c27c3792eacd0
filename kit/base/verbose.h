// Whether the program says more than its results and its errors (a --verbose flag): notes about
// the machine and about what failed quietly go to the error stream only then.
#pragma once

#include <string>

namespace kit {

void setVerbose(bool on);
bool verbose();
// One line to the error stream when verbose; nothing otherwise. Safe from any thread.
void note(const std::string& line);

}  // namespace kit
