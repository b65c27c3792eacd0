#include "context/context_binding.h"

#include "context/config_manage.h"
#include "context/kovra_map_init.h"

namespace {

// An object every context makes once and owns for its whole life; a new context, even at the
// old one's address, has a new one.
std::shared_ptr<const void> contextToken() {
    KovraMapInit* context = KovraMapInit::shared();
    return context ? std::shared_ptr<const void>(context->languageConfig()) : nullptr;
}

}  // namespace

void ContextBinding::bind() {
    auto token = contextToken();
    token_ = token;
    boundToNone_ = token == nullptr;
}

bool ContextBinding::isCurrent() const {
    auto token = contextToken();
    if (!token) return boundToNone_;
    return !boundToNone_ && token_.lock() == token;
}
