// Still pictures from the computer's camera (video4linux), taken at once: a desktop has no
// camera screen of its own to show a viewfinder in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class Image;

// The video capture devices among the "video<N>" nodes of a folder, in name order.
std::vector<std::string> cameraDevices(const std::string& folder = "/dev");
// One frame from the device, once its exposure has settled: null when the device cannot be
// opened, captures in no format read here, or gives no frame within a few seconds.
std::shared_ptr<Image> captureStill(const std::string& device);
// A frame of YUYV 4:2:2 (BT.601, studio range) as a picture; null when the bytes are too few.
std::shared_ptr<Image> imageFromYuyv(const uint8_t* bytes, size_t size, int width, int height, int bytesPerLine);

}  // namespace kit
