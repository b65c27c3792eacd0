#include <fcntl.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "kit/base/paths.h"
#include "kit/base/runtime_library.h"
#include "kit/base/verbose.h"
#include "kit/gfx/image.h"
#include "kit/runloop/run_loop.h"
#include "kit/services/camera_capture.h"
#include "kit/services/image_picker.h"

namespace kit {

namespace {

// GTK, loaded when the first chooser is shown (the web view's engine may have loaded it
// already). Never unloaded: GTK cannot be started twice in one process.
struct GtkLibrary {
    decltype(&::gdk_display_get_default) display_get_default = nullptr;
    decltype(&::gtk_disable_setlocale) disable_setlocale = nullptr;
    decltype(&::gtk_init_check) init_check = nullptr;
    decltype(&::gtk_file_chooser_native_new) chooser_native_new = nullptr;
    decltype(&::gtk_native_dialog_set_modal) dialog_set_modal = nullptr;
    decltype(&::gtk_native_dialog_run) dialog_run = nullptr;
    decltype(&::gtk_file_filter_new) filter_new = nullptr;
    decltype(&::gtk_file_filter_set_name) filter_set_name = nullptr;
    decltype(&::gtk_file_filter_add_mime_type) filter_add_mime_type = nullptr;
    decltype(&::gtk_file_chooser_add_filter) chooser_add_filter = nullptr;
    decltype(&::gtk_file_chooser_set_current_folder) chooser_set_current_folder = nullptr;
    decltype(&::gtk_file_chooser_get_filename) chooser_get_filename = nullptr;
    decltype(&::g_object_unref) object_unref = nullptr;
    decltype(&::g_free) free = nullptr;
    decltype(&::g_main_context_iteration) context_iteration = nullptr;
    decltype(&::gdk_display_flush) display_flush = nullptr;
    bool ok = false;
};

// Null where GTK cannot be loaded or find no display.
const GtkLibrary* gtkLibrary() {
    static const GtkLibrary library = [] {
        GtkLibrary g;
        // GDK's, GObject's and GLib's entry points come through GTK, which depends on them.
        RuntimeLibrary m("libgtk-3.so.0");
        m.bind("gdk_display_get_default", g.display_get_default);
        m.bind("gtk_disable_setlocale", g.disable_setlocale);
        m.bind("gtk_init_check", g.init_check);
        m.bind("gtk_file_chooser_native_new", g.chooser_native_new);
        m.bind("gtk_native_dialog_set_modal", g.dialog_set_modal);
        m.bind("gtk_native_dialog_run", g.dialog_run);
        m.bind("gtk_file_filter_new", g.filter_new);
        m.bind("gtk_file_filter_set_name", g.filter_set_name);
        m.bind("gtk_file_filter_add_mime_type", g.filter_add_mime_type);
        m.bind("gtk_file_chooser_add_filter", g.chooser_add_filter);
        m.bind("gtk_file_chooser_set_current_folder", g.chooser_set_current_folder);
        m.bind("gtk_file_chooser_get_filename", g.chooser_get_filename);
        m.bind("g_object_unref", g.object_unref);
        m.bind("g_free", g.free);
        m.bind("g_main_context_iteration", g.context_iteration);
        m.bind("gdk_display_flush", g.display_flush);
        if (!m.usable()) {
            note("pictures: " + m.reason());
            return g;
        }
        // Started once; the web view's engine may have done it. The program's number formats
        // stay as they are: GTK must not set the locale.
        if (!g.display_get_default()) {
            g.disable_setlocale();
            if (!g.init_check(nullptr, nullptr)) {
                note("pictures: no display for GTK");
                return g;
            }
        }
        g.ok = true;
        return g;
    }();
    return library.ok ? &library : nullptr;
}

// Shown modally: the application's window waits until the person has chosen.
std::optional<std::string> chooseWithGtk() {
    const GtkLibrary* gtk = gtkLibrary();
    if (!gtk) return std::nullopt;
    GtkFileChooserNative* native =
        gtk->chooser_native_new("选择图片", nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
    if (!native) return std::nullopt;
    auto* chooser = reinterpret_cast<GtkFileChooser*>(native);
    auto* dialog = reinterpret_cast<GtkNativeDialog*>(native);
    // The kinds of picture Image decodes.
    GtkFileFilter* filter = gtk->filter_new();
    gtk->filter_set_name(filter, "图片");
    gtk->filter_add_mime_type(filter, "image/png");
    gtk->filter_add_mime_type(filter, "image/jpeg");
    gtk->chooser_add_filter(chooser, filter);
    const std::string pictures = DesktopImagePicker::userPicturesFolder();
    std::error_code ec;
    if (std::filesystem::is_directory(pictures, ec)) gtk->chooser_set_current_folder(chooser, pictures.c_str());
    gtk->dialog_set_modal(dialog, TRUE);
    std::optional<std::string> path;
    if (gtk->dialog_run(dialog) == GTK_RESPONSE_ACCEPT) {
        if (char* name = gtk->chooser_get_filename(chooser)) {
            path = name;
            gtk->free(name);
        }
    }
    gtk->object_unref(native);
    // Nothing else turns GTK's loop while no web page is open: the chooser's hiding and end wait
    // in it (and in Xlib's queue), and the closed chooser would stay on screen over the window.
    for (int i = 0; i < 64 && gtk->context_iteration(nullptr, FALSE); ++i) {
    }
    if (GdkDisplay* display = gtk->display_get_default()) gtk->display_flush(display);
    return path;
}

// GLib's answer for the XDG Pictures folder; loaded alone, without GTK.
struct GlibDirs {
    decltype(&::g_get_user_special_dir) special_dir = nullptr;
    decltype(&::g_get_home_dir) home_dir = nullptr;
    bool ok = false;
};

const GlibDirs* glibDirs() {
    static const GlibDirs library = [] {
        GlibDirs g;
        RuntimeLibrary m("libglib-2.0.so.0");
        m.bind("g_get_user_special_dir", g.special_dir);
        m.bind("g_get_home_dir", g.home_dir);
        g.ok = m.usable();
        if (!g.ok) note("pictures: " + m.reason());
        return g;
    }();
    return library.ok ? &library : nullptr;
}

// An address for a local file: its path with everything but unreserved characters and '/'
// percent-encoded.
std::string fileUrl(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

DesktopImagePicker::DesktopImagePicker()
    : DesktopImagePicker(chooseWithGtk,
                         Camera{[] { return !cameraDevices().empty(); },
                                []() -> std::shared_ptr<Image> {
                                    const std::vector<std::string> devices = cameraDevices();
                                    return devices.empty() ? nullptr : captureStill(devices.front());
                                }},
                         "") {}

DesktopImagePicker::DesktopImagePicker(FileChooser chooser, Camera camera, std::string picturesFolder)
    : chooser_(std::move(chooser)), camera_(std::move(camera)), picturesFolder_(std::move(picturesFolder)) {}

bool DesktopImagePicker::isSourceAvailable(ImagePickerSource source) const {
    if (source == ImagePickerSource::Camera) return camera_.present && camera_.shoot && camera_.present();
    return static_cast<bool>(chooser_);
}

void DesktopImagePicker::present(ImagePickerSource source, Completion completion) {
    std::optional<PickedImage> picked;
    if (source == ImagePickerSource::Camera) {
        // A photo just taken has no address: the screens keep it in the album themselves.
        if (isSourceAvailable(source)) {
            if (auto image = camera_.shoot()) picked = PickedImage{std::move(image), std::nullopt};
        }
    } else if (isSourceAvailable(source)) {
        if (std::optional<std::string> path = chooser_()) {
            // A file that is no picture the application reads counts as nothing chosen.
            if (auto image = Image::fromFile(*path)) picked = PickedImage{std::move(image), fileUrl(*path)};
            else note("pictures: the chosen file is no PNG or JPEG picture");
        }
    }
    if (!completion) return;
    RunLoop::main().post([completion = std::move(completion), picked = std::move(picked)]() mutable {
        completion(std::move(picked));
    });
}

void DesktopImagePicker::saveToPhotoAlbum(std::shared_ptr<Image> image, SaveCompletion completion) {
    bool saved = false;
    if (image) {
        const std::string folder = picturesFolder_.empty() ? userPicturesFolder() : picturesFolder_;
        saved = !writeNewPicture(folder, image->pngData(), std::time(nullptr)).empty();
    }
    if (!completion) return;
    RunLoop::main().post([completion = std::move(completion), saved] { completion(saved); });
}

std::string DesktopImagePicker::userPicturesFolder() {
    const GlibDirs* glib = glibDirs();
    if (glib) {
        if (const char* dir = glib->special_dir(G_USER_DIRECTORY_PICTURES); dir && *dir) return dir;
        if (const char* home = glib->home_dir(); home && *home) return std::string(home) + "/Pictures";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/Pictures";
}

std::string DesktopImagePicker::writeNewPicture(const std::string& folder, const std::vector<uint8_t>& bytes,
                                                std::time_t when) {
    if (bytes.empty() || folder.empty() || !createDirectories(folder)) return "";
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
    const std::string stem = folder + "/KovraMap_" + stamp;
    // O_EXCL: a name taken meanwhile by anyone is skipped, never written over.
    for (int n = 1; n <= 1000; ++n) {
        const std::string path = stem + (n == 1 ? "" : "_" + std::to_string(n)) + ".png";
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return "";
        const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
        if (::close(fd) != 0 || !written) {
            ::unlink(path.c_str());
            return "";
        }
        // The new name itself reaches the disk too.
        if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return path;
    }
    return "";
}

}  // namespace kit
