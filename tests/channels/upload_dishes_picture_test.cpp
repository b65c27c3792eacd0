// The dish photo upload: the picture's JPEG and checksum, the form that reaches the upload
// server, and the answers: accepted, refused (retry panel), none (alert), and leaving.
#include <gtest/gtest.h>

#include <random>

#include "channels/screens/dishes/upload_dishes_picture_view_controller.h"
#include "context/data_extensions.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/ui/containers/alert_view.h"
#include "tests/channels/place_screens_world.h"

namespace {

using namespace place_screens_testing;

constexpr const char* kUploadPath = "/hornet/upload";

// Random pixels make a JPEG far larger than a flat colour does.
std::shared_ptr<kit::Image> noise(kit::Size size) {
    kit::ImageContext bitmap(size, 1, true);
    std::mt19937 random(7);
    for (int y = 0; y < static_cast<int>(size.height); y += 2)
        for (int x = 0; x < static_cast<int>(size.width); x += 2) {
            bitmap.context().setFillColor(kit::Color{(random() % 256) / 255.f, (random() % 256) / 255.f,
                                                     (random() % 256) / 255.f, 1});
            bitmap.context().fillRect(kit::Rect(static_cast<float>(x), static_cast<float>(y), 2, 2));
        }
    return bitmap.image();
}

TEST(UploadDishesPictureJpeg, ALargeJpegIsEncodedOnceMoreAtTheQualityFor100KB) {
    struct Case {
        kit::Size size;
        bool encodedAgain;
    } cases[] = {{{40, 30}, false}, {{800, 600}, true}};
    for (const Case& c : cases) {
        auto picture = noise(c.size);
        const auto full = picture->jpegData(1.0f);
        ASSERT_EQ(full.size() > UploadDishesPictureViewController::kMaxJpegBytes, c.encodedAgain);
        const auto sent = UploadDishesPictureViewController::compressedDataWithImage(*picture);
        if (!c.encodedAgain) {
            EXPECT_EQ(sent, full);
            continue;
        }
        EXPECT_EQ(sent, picture->jpegData(102400.0f / static_cast<float>(full.size())));
        EXPECT_LT(sent.size(), full.size());
    }
}

class UploadScreen : public PlaceScreensWorld {
protected:
    std::shared_ptr<UploadDishesPictureViewController> openUpload() {
        auto screen = std::make_shared<UploadDishesPictureViewController>(noise({200, 150}), "4711");
        navigation().pushViewController(screen, false);
        ui().settle(1);
        return screen;
    }
    std::string alertMessage() {
        auto alerts = ui().alerts();
        return alerts.empty() ? "" : alerts.back()->message();
    }
};

TEST_F(UploadScreen, TheFormCarriesTheDishAndTheUpperCaseChecksumAsItsName) {
    server.script(kUploadPath, {Answer::map(XValue::map({{0, XValue::integer(500)}})),
                                Answer::map(XValue::map({{0, XValue::integer(200)}}))});
    auto screen = openUpload();
    const std::string md5 = MD5String(std::span<const uint8_t>(*screen->dishesImageData));
    EXPECT_EQ(screen->pictureMD5, md5);
    EXPECT_EQ(md5.find_first_of("abcdef"), std::string::npos);
    ui().tap(*screen->okButton);
    settle();
    // Refused: the retry panel, whose OK sends the same picture again.
    ASSERT_TRUE(screen->uploadPictureFailedView->superview());
    EXPECT_TRUE(ui().findText(UploadDishesPictureViewController::kRetryText));
    screen->failedOkButtonClicked();
    EXPECT_FALSE(screen->uploadPictureFailedView->superview());
    settle();
    auto uploads = server.received(kUploadPath);
    ASSERT_EQ(uploads.size(), 2u);
    for (const auto& upload : uploads) {
        EXPECT_EQ(upload.parameter("type"), "image");
        EXPECT_EQ(upload.parameter("refdty"), "24");
        EXPECT_EQ(upload.parameter("refid"), "4711");
        EXPECT_EQ(upload.parameter("checksum"), md5);
        EXPECT_EQ(upload.uploadFileName, md5 + ".jpg");
        EXPECT_EQ(upload.uploadData, *screen->dishesImageData);
    }
    // Accepted: the thanks, and the screen is gone.
    EXPECT_EQ(alertMessage(), context().text("successToSubmitDishesPicture"));
    EXPECT_NE(top(), screen.get());
}

TEST_F(UploadScreen, NoAnswerKeepsTheScreenAndLeavingAsksFirst) {
    server.script(kUploadPath, Answer::status(503));
    auto screen = openUpload();
    ui().tap(*screen->okButton);
    settle();
    EXPECT_EQ(alertMessage(), context().text("netError"));
    EXPECT_EQ(top(), screen.get());
    ui().tapAlertButton(0);
    ui().settle(1);
    for (int button : {0, 1}) {
        screen->leftButtonItemClicked(nullptr);
        ui().settle(1);
        EXPECT_EQ(alertMessage(), UploadDishesPictureViewController::kGiveUpMessage);
        ui().tapAlertButton(button);
        ui().settle(1);
        EXPECT_EQ(top() == screen.get(), button == 0) << button;
    }
    EXPECT_TRUE(world->context->alertViews()->empty() ||
                std::all_of(world->context->alertViews()->begin(), world->context->alertViews()->end(),
                            [](const auto& alert) { return alert.expired(); }));
}

TEST_F(UploadScreen, WithoutAPictureNothingIsSentAndBackLeaves) {
    auto screen = std::make_shared<UploadDishesPictureViewController>(nullptr, "1");
    navigation().pushViewController(screen, false);
    ui().settle(1);
    EXPECT_EQ(screen->pictureMD5, "");
    ui().tap(*screen->okButton);
    screen->cancelButtonClicked();
    ui().settle(1);
    EXPECT_TRUE(ui().alerts().empty());
    EXPECT_EQ(server.receivedCount(kUploadPath), 0u);
    screen->leftButtonItemClicked(nullptr);
    ui().settle(1);
    EXPECT_NE(top(), screen.get());
}

}  // namespace
