// The check digit of a mainland resident identity card number.
#pragma once

#include <optional>
#include <string>

class Identify {
public:
    // Eighteen characters: seventeen ASCII digits and a check character (a digit, "X" or "x")
    // that matches their weighted sum modulo 11. Nothing, full-width digits and any other
    // length fail.
    static bool verify(const std::optional<std::string>& text);
};
