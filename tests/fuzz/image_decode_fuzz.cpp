// Decodes arbitrary bytes as a picture: no crash, no read past the end, no huge allocation.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/gfx/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    if (auto image = kit::Image::fromBytes(bytes)) {
        (void)image->pixel(image->pixelWidth() - 1, image->pixelHeight() - 1);
    }
    return 0;
}
