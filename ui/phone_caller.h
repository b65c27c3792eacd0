// The number chooser and dialler the place screens call through.
#pragma once

#include <string>
#include <vector>

class PhoneCaller {
public:
    // Numbers handed over to be dialled, latest last (a computer dials nothing).
    void callPhoneNumber(const std::string& number) { dialled_.push_back(number); }
    const std::vector<std::string>& dialled() const { return dialled_; }

private:
    std::vector<std::string> dialled_;
};
