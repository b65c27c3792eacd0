#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "kit/device/url_opener.h"
#include "kit/gfx/image.h"
#include "kit/runloop/run_loop.h"
#include "kit/services/camera_capture.h"
#include "kit/services/image_picker.h"
#include "kit/services/message_composer.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::shared_ptr<kit::Image> picture(int width, int height) {
    return kit::Image::blank({float(width), float(height)}, 1, true);
}

TEST(DesktopMessageComposerTest, HandsTheMessageOverAsAnSmsAddressOnlyWhereSmsHasAHandler) {
    auto opener = std::make_shared<kit::RecordingUrlOpener>();
    kit::DesktopMessageComposer composer(opener);
    EXPECT_TRUE(composer.isAvailable());
    EXPECT_TRUE(composer.canSendText());

    std::vector<kit::MessageComposeResult> results;
    composer.present({"+865550100", "5550101"}, "到 西湖 & 回来?", [&](kit::MessageComposeResult r) { results.push_back(r); });
    // The screen marks its composer as shown after present() returns: the answer comes later.
    EXPECT_TRUE(results.empty());
    kit::RunLoop::main().runUntilIdle();
    EXPECT_EQ(results, std::vector{kit::MessageComposeResult::Sent});
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0],
              "sms:+865550100,5550101?body=%E5%88%B0%20%E8%A5%BF%E6%B9%96%20%26%20%E5%9B%9E%E6%9D%A5%3F");
    EXPECT_TRUE(kit::isValidUrl(opener->opened[0]));
    EXPECT_EQ(kit::DesktopMessageComposer::smsAddress({}, "hi"), "sms:?body=hi");
    EXPECT_EQ(kit::DesktopMessageComposer::smsAddress({"555 0100;x"}, ""), "sms:555%200100%3Bx");

    // Nothing takes "sms:": the screens' "cannot send" prompt, and a send that fails.
    opener->handledSchemes.erase("sms");
    EXPECT_FALSE(composer.canSendText());
    composer.present({}, "x", [&](kit::MessageComposeResult r) { results.push_back(r); });
    kit::RunLoop::main().runUntilIdle();
    EXPECT_EQ(results.back(), kit::MessageComposeResult::Failed);
    EXPECT_EQ(opener->opened.size(), 1u);
}

TEST(DesktopImagePickerTest, AnswersWithTheChosenPictureLaterAndNothingForCancelsAndOtherFiles) {
    testing_support::TempDir dir;
    const fs::path photo = dir / "西湖 1.png";
    ASSERT_TRUE(picture(40, 30)->writePng(photo.string()));
    std::ofstream(dir / "notes.png") << "not a picture";

    std::optional<std::string> chosen;
    int asked = 0;
    kit::DesktopImagePicker picker(
        [&] {
            ++asked;
            return chosen;
        },
        {}, dir.str());
    EXPECT_TRUE(picker.isSourceAvailable(kit::ImagePickerSource::PhotoLibrary));
    EXPECT_FALSE(picker.isSourceAvailable(kit::ImagePickerSource::Camera));

    struct Case {
        std::optional<std::string> file;
        bool picked;
    } cases[] = {
        {photo.string(), true},
        {std::nullopt, false},                 // cancelled
        {(dir / "notes.png").string(), false},  // no picture
        {(dir / "gone.png").string(), false},   // removed meanwhile
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.value_or("cancel"));
        chosen = c.file;
        std::vector<std::optional<kit::PickedImage>> answers;
        picker.present(kit::ImagePickerSource::PhotoLibrary, [&](std::optional<kit::PickedImage> p) { answers.push_back(p); });
        EXPECT_TRUE(answers.empty());
        kit::RunLoop::main().runUntilIdle();
        ASSERT_EQ(answers.size(), 1u);
        ASSERT_EQ(answers[0].has_value(), c.picked);
        if (c.picked) {
            EXPECT_EQ(answers[0]->original->pixelWidth(), 40);
            EXPECT_EQ(answers[0]->referenceUrl, "file://" + dir.str() + "/%E8%A5%BF%E6%B9%96%201.png");
        }
    }

    // No camera here: asked for one, the chooser is not shown and nothing comes back.
    const int before = asked;
    std::vector<std::optional<kit::PickedImage>> answers;
    picker.present(kit::ImagePickerSource::Camera, [&](std::optional<kit::PickedImage> p) { answers.push_back(p); });
    kit::RunLoop::main().runUntilIdle();
    EXPECT_EQ(asked, before);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0]);
}

TEST(DesktopImagePickerTest, TheCameraIsOfferedWhileOneIsThereAndItsPhotoHasNoAddress) {
    bool plugged = true;
    std::shared_ptr<kit::Image> shot = picture(64, 48);
    kit::DesktopImagePicker picker([] { return std::nullopt; },
                                   {[&] { return plugged; }, [&] { return shot; }}, "");
    EXPECT_TRUE(picker.isSourceAvailable(kit::ImagePickerSource::Camera));
    std::vector<std::optional<kit::PickedImage>> answers;
    auto answer = [&](std::optional<kit::PickedImage> p) { answers.push_back(p); };
    picker.present(kit::ImagePickerSource::Camera, answer);
    shot = nullptr;  // the camera gave no picture
    picker.present(kit::ImagePickerSource::Camera, answer);
    plugged = false;
    EXPECT_FALSE(picker.isSourceAvailable(kit::ImagePickerSource::Camera));
    kit::RunLoop::main().runUntilIdle();
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0]->original->pixelWidth(), 64);
    EXPECT_FALSE(answers[0]->referenceUrl);
    EXPECT_FALSE(answers[1]);
}

TEST(CameraCaptureTest, YuyvFramesBecomePicturesAndOnlyCaptureDevicesCount) {
    // Two pixels a pair, sharing U and V; rows padded to 12 bytes.
    const std::vector<uint8_t> frame = {
        235, 128, 16, 128, 81, 90, 81, 240, 0, 0, 0, 0,   // white, black | red, red
        145, 54, 145, 34, 41, 240, 41, 110, 0, 0, 0, 0,   // green, green | blue, blue
    };
    auto image = kit::imageFromYuyv(frame.data(), frame.size(), 4, 2, 12);
    ASSERT_TRUE(image);
    struct Case {
        int x, y;
        uint32_t rgb;
    } cases[] = {{0, 0, 0xffffff}, {1, 0, 0x000000}, {2, 0, 0xff0000}, {3, 0, 0xff0000},
                 {0, 1, 0x00ff00}, {1, 1, 0x00ff00}, {2, 1, 0x0000ff}, {3, 1, 0x0000ff}};
    for (const Case& c : cases) {
        const uint32_t got = image->pixel(c.x, c.y) & 0xffffff;
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((got >> shift) & 0xff), int((c.rgb >> shift) & 0xff), 3) << c.x << "," << c.y;
    }
    // A frame cut short, an odd width or rows shorter than the width: no picture.
    EXPECT_FALSE(kit::imageFromYuyv(frame.data(), frame.size() - 9, 4, 2, 12));
    EXPECT_FALSE(kit::imageFromYuyv(frame.data(), frame.size(), 3, 2, 12));
    EXPECT_FALSE(kit::imageFromYuyv(frame.data(), frame.size(), 4, 2, 6));

    // Files named like devices are no cameras, and nothing is taken from them.
    testing_support::TempDir dev;
    std::ofstream(dev / "video0") << "x";
    fs::create_directories(dev / "video1");
    EXPECT_TRUE(kit::cameraDevices(dev.str()).empty());
    EXPECT_TRUE(kit::cameraDevices((dev / "missing").string()).empty());
    EXPECT_FALSE(kit::captureStill((dev / "video0").string()));
    EXPECT_FALSE(kit::captureStill((dev / "missing").string()));
}

TEST(DesktopImagePickerTest, SavesEachPictureAsANewPngAndReportsFailureWhenNothingWasWritten) {
    testing_support::TempDir dir;
    const fs::path pictures = dir / "Pictures";
    kit::DesktopImagePicker picker([] { return std::nullopt; }, {}, pictures.string());
    std::vector<bool> results;
    auto done = [&](bool saved) { results.push_back(saved); };
    picker.saveToPhotoAlbum(picture(20, 10), done);
    picker.saveToPhotoAlbum(picture(30, 10), done);
    EXPECT_TRUE(results.empty());
    kit::RunLoop::main().runUntilIdle();
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    std::vector<int> widths;
    for (const auto& entry : fs::directory_iterator(pictures)) {
        EXPECT_EQ(entry.path().extension(), ".png");
        auto image = kit::Image::fromFile(entry.path().string());
        ASSERT_TRUE(image);
        widths.push_back(image->pixelWidth());
    }
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, (std::vector<int>{20, 30}));

    // Nothing to save, or a folder that cannot be made: failure, and no file.
    results.clear();
    picker.saveToPhotoAlbum(nullptr, done);
    std::ofstream(dir / "file") << "x";
    kit::DesktopImagePicker blocked([] { return std::nullopt; }, {}, (dir / "file" / "Pictures").string());
    blocked.saveToPhotoAlbum(picture(5, 5), done);
    kit::RunLoop::main().runUntilIdle();
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
}

TEST(DesktopImagePickerTest, NewPicturesNeverReplaceAFileOfTheSameName) {
    testing_support::TempDir dir;
    const std::time_t when = 1765000000;
    const std::string first = kit::DesktopImagePicker::writeNewPicture(dir.str(), {1, 2, 3}, when);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(fs::path(first).parent_path(), dir.path());
    EXPECT_EQ(fs::path(first).filename().string().rfind("KovraMap_", 0), 0u);
    const std::string second = kit::DesktopImagePicker::writeNewPicture(dir.str(), {4, 5}, when);
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second, first);
    EXPECT_EQ(fs::file_size(first), 3u);
    EXPECT_EQ(fs::file_size(second), 2u);
    EXPECT_TRUE(kit::DesktopImagePicker::writeNewPicture(dir.str(), {}, when).empty());
}

TEST(DesktopImagePickerTest, PicturesGoToTheXdgPicturesFolder) {
    // GLib reads the user folders once: set before anything asks.
    testing_support::TempDir home;
    fs::create_directories(home / "config");
    std::ofstream(home / "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    const char* keptHome = std::getenv("HOME");
    const std::string oldHome = keptHome ? keptHome : "";
    setenv("HOME", home.str().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    const std::string folder = kit::DesktopImagePicker::userPicturesFolder();
    setenv("HOME", oldHome.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(folder, (home / "Bilder").string());
}

}  // namespace
