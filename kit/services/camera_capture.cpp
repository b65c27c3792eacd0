#include "kit/services/camera_capture.h"

#include <cairo.h>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "kit/base/verbose.h"
#include "kit/gfx/image.h"

namespace kit {

namespace {

// Frames dropped first: a camera's first pictures come before its exposure has settled.
constexpr int kSettlingFrames = 8;
constexpr int kFrameWaitMs = 3000;
constexpr int kBufferCount = 4;

int control(int fd, unsigned long request, void* argument) {
    int r;
    do r = ioctl(fd, request, argument);
    while (r < 0 && errno == EINTR);
    return r;
}

bool capturesVideo(int fd) {
    v4l2_capability cap{};
    if (control(fd, VIDIOC_QUERYCAP, &cap) != 0) return false;
    const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    return (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING);
}

// The device's descriptor, closed with it.
struct Device {
    int fd = -1;
    explicit Device(const std::string& path) : fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) {}
    ~Device() {
        if (fd >= 0) ::close(fd);
    }
};

struct Mapped {
    void* start = MAP_FAILED;
    size_t length = 0;
};

// The device's buffers mapped into the process, unmapped with it (after streaming has stopped).
struct MappedBuffers {
    std::vector<Mapped> maps;
    ~MappedBuffers() {
        for (Mapped& m : maps)
            if (m.start != MAP_FAILED) munmap(m.start, m.length);
    }
};

uint8_t clamp255(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

std::vector<std::string> cameraDevices(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= 5 || name.compare(0, 5, "video") != 0 ||
            !std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (!entry.is_character_file(ec)) continue;
        Device device(entry.path().string());
        if (device.fd >= 0 && capturesVideo(device.fd)) found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::shared_ptr<Image> imageFromYuyv(const uint8_t* bytes, size_t size, int width, int height, int bytesPerLine) {
    if (!bytes || width <= 0 || height <= 0 || width % 2 != 0 || bytesPerLine < width * 2 ||
        size < static_cast<size_t>(bytesPerLine) * static_cast<size_t>(height - 1) + static_cast<size_t>(width) * 2)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    uint8_t* out = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = bytes + static_cast<size_t>(y) * static_cast<size_t>(bytesPerLine);
        auto* row = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < width; x += 2, in += 4) {
            const int u = in[1] - 128, v = in[3] - 128;
            for (int k = 0; k < 2; ++k) {
                const int c = 298 * (in[k * 2] - 16);
                const uint8_t r = clamp255((c + 409 * v + 128) >> 8);
                const uint8_t g = clamp255((c - 100 * u - 208 * v + 128) >> 8);
                const uint8_t b = clamp255((c + 516 * u + 128) >> 8);
                row[x + k] = 0xff000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
            }
        }
    }
    cairo_surface_mark_dirty(surface);
    return Image::fromSurface(surface);
}

std::shared_ptr<Image> captureStill(const std::string& path) {
    Device device(path);
    if (device.fd < 0 || !capturesVideo(device.fd)) return nullptr;
    const int fd = device.fd;

    // JPEG where the camera gives it (every picture at full size), else YUYV.
    v4l2_format format{};
    uint32_t pixelFormat = 0;
    for (uint32_t wanted : {V4L2_PIX_FMT_MJPEG, V4L2_PIX_FMT_YUYV}) {
        format = {};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.width = 1280;
        format.fmt.pix.height = 720;
        format.fmt.pix.pixelformat = wanted;
        format.fmt.pix.field = V4L2_FIELD_NONE;
        if (control(fd, VIDIOC_S_FMT, &format) == 0 && format.fmt.pix.pixelformat == wanted) {
            pixelFormat = wanted;
            break;
        }
    }
    if (!pixelFormat) {
        note("camera: " + path + " gives neither JPEG nor YUYV pictures");
        return nullptr;
    }

    v4l2_requestbuffers request{};
    request.count = kBufferCount;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (control(fd, VIDIOC_REQBUFS, &request) != 0 || request.count == 0) return nullptr;
    MappedBuffers mapped;
    mapped.maps.resize(request.count);
    std::vector<Mapped>& buffers = mapped.maps;
    for (uint32_t i = 0; i < request.count; ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (control(fd, VIDIOC_QUERYBUF, &buffer) != 0) return nullptr;
        buffers[i].length = buffer.length;
        buffers[i].start = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, buffer.m.offset);
        if (buffers[i].start == MAP_FAILED || control(fd, VIDIOC_QBUF, &buffer) != 0) return nullptr;
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (control(fd, VIDIOC_STREAMON, &type) != 0) return nullptr;

    std::vector<uint8_t> frame;
    for (int taken = 0; taken <= kSettlingFrames;) {
        pollfd wait{fd, POLLIN, 0};
        const int ready = poll(&wait, 1, kFrameWaitMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (control(fd, VIDIOC_DQBUF, &buffer) != 0) {
            if (errno == EAGAIN) continue;
            break;
        }
        const bool whole = !(buffer.flags & V4L2_BUF_FLAG_ERROR) && buffer.index < buffers.size() &&
                           buffer.bytesused <= buffers[buffer.index].length;
        if (whole && taken == kSettlingFrames) {
            const auto* start = static_cast<const uint8_t*>(buffers[buffer.index].start);
            frame.assign(start, start + buffer.bytesused);
        }
        if (whole) ++taken;
        if (control(fd, VIDIOC_QBUF, &buffer) != 0) break;
    }
    control(fd, VIDIOC_STREAMOFF, &type);
    if (frame.empty()) {
        note("camera: no picture from " + path);
        return nullptr;
    }
    if (pixelFormat == V4L2_PIX_FMT_MJPEG) return Image::fromBytes(frame);
    return imageFromYuyv(frame.data(), frame.size(), int(format.fmt.pix.width), int(format.fmt.pix.height),
                         int(format.fmt.pix.bytesperline));
}

}  // namespace kit
