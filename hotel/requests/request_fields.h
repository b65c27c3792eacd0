// A request's own text fields as one table in declaration order: the order they travel in.
#pragma once

#include <optional>
#include <string>

#include "protocol/base_request.h"

template <class Owner>
struct RequestTextField {
    const char* name;
    std::optional<std::string> Owner::*member;
};

// "&name=value" for each field that is set, in table order. Values travel as typed; only an
// "&" is written "%26", so a value cannot start another parameter.
template <class Owner, class Table>
void appendRequestFields(std::string& out, const Owner& owner, const Table& table) {
    for (const auto& field : table) {
        const auto& value = owner.*(field.member);
        if (!value) continue;
        out += '&';
        out += field.name;
        out += '=';
        out += BaseRequest::withoutParameterBreaks(*value);
    }
}
