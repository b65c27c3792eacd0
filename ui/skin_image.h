// The skin image of a key through the global context; null without a context, skin or image.
#pragma once

#include <memory>
#include <string>

#include "kit/gfx/image.h"

std::shared_ptr<kit::Image> skinImage(const std::string& key);
