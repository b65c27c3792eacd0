// A merchant added on a phone as the place result list opens the form: category, a new city,
// working days, hours, a photo from the library; a refused report keeps the form, a refused
// photo is sent again from the retry dialog, and the form closes with the success text.
#include <filesystem>

#include "app/app_delegate.h"
#include "context/data_extensions.h"
#include "feedback/screens/add_merchant_view.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/services/image_picker.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "search/screens/input/merchant_type_controller.h"
#include "tests/feedback/report_world.h"
#include "tests/support/source_paths.h"

namespace {

using namespace report_testing;

// City ids passed to the form. It opens with kGuangzhou, and after the city is changed inside the
// form, both reports must carry kBeijing in their "c" parameter.
constexpr int kGuangzhou = 2, kBeijing = 1;

// Builds a one-colour bitmap so the thumbnail can later be found by colour alone. At 1600 x 1200
// the 4:3 ratio lets the form's scaling land exactly on 800 x 600.
std::shared_ptr<kit::Image> redPhoto(kit::Size size) {
    kit::ImageContext bitmap(size, 1, true);
    bitmap.context().setFillColor({0.9f, 0.1f, 0.1f, 1});
    bitmap.context().fillRect({0, 0, size.width, size.height});
    return bitmap.image();
}

class AddMerchantScenarioTest : public ReportWorld {
protected:
    // standIns is built from environment(), which reads picker. That works because picker is
    // declared before standIns and so is initialised first; swapping the two declarations would
    // hand the app an empty picker.
    AddMerchantScenarioTest() : standIns(environment()) {
        picker->fixture = redPhoto({1600, 1200});
        // Scripted answers are used in order, one per request. The two reports get 500 then 200,
        // and the three uploads get 200, 500, 200. These match the three steps below: the first
        // submit, the second submit, then the retry.
        server.script(kSearchPath, std::vector<Answer>{code(500), code(200)});
        server.script(UploadImageRequest::kUploadPath, std::vector<Answer>{code(200), code(500), code(200)});
    }
    // Only the image picker is replaced, so the form's photo sheet reaches the recording picker
    // instead of a real one.
    AppDelegate::Environment environment() {
        AppDelegate::Environment e;
        e.imagePicker = picker;
        return e;
    }
    // Creates the screenshot directory first so the write has a place to go. It returns the
    // screenshot's result so callers can check it with EXPECT_TRUE.
    bool shoot(const std::string& name) {
        std::filesystem::create_directories(testing_support::screenshotDir());
        return ui().screenshot(testing_support::screenshotDir() + "/" + name);
    }
    // Some pixel of the rect (window points) close to the colour.
    bool anyPixelNear(kit::Rect rect, kit::Color color) {
        // Steps half a point in both directions and stops at the first pixel whose three channels
        // are each within 0.12 of the target. An empty rect returns false. For the 1 x 1 probe at
        // the thumbnail centre, it samples four points: (x, y), (x+0.5, y), (x, y+0.5) and (x+0.5,
        // y+0.5).
        for (float y = rect.origin.y; y < rect.maxY(); y += 0.5f)
            for (float x = rect.origin.x; x < rect.maxX(); x += 0.5f) {
                kit::Color c = ui().pixel({x, y});
                if (std::abs(c.r - color.r) < 0.12f && std::abs(c.g - color.g) < 0.12f && std::abs(c.b - color.b) < 0.12f)
                    return true;
            }
        return false;
    }
    // Taps the right bar button, which is the submit action, then calls answered(0) so the
    // scripted answer is handled before the caller checks the outcome.
    void submitAndWait(AddMerchantView& form) {
        form.rightButtonItemClicked(nullptr);
        answered(0);
    }

    std::shared_ptr<kit::RecordingImagePicker> picker = std::make_shared<kit::RecordingImagePicker>();
    AppDelegate::StandIns standIns;
};

TEST_F(AddMerchantScenarioTest, AMerchantWithItsPhotoReachesTheServer) {
    // As the result list's last row opens it: the search's city and word.
    auto form = std::make_shared<AddMerchantView>(kGuangzhou, std::string("老王烧鹅"));
    form->hidesBottomBarWhenPushed = true;
    show(form);
    // The Guangzhou form starts with that city's area code in the phone field, so the field
    // already holds text before anything is typed.
    EXPECT_EQ(form->phoneNumberTextField()->text(), "020-");

    // Focusing the category field pushes MerchantTypeController instead of showing a keyboard.
    // settle lets the push finish before top() is read.
    form->typeTextField()->becomeFirstResponder();
    ui().settle(1);
    auto* chooser = dynamic_cast<MerchantTypeController*>(top());
    ASSERT_TRUE(chooser);
    // SelectedIndex(0, 1) picks main row 0 and sub row 1. The form shows the two names joined by a
    // dash.
    chooser->selectIndexAction(SelectedIndex(0, 1));
    ui().settle(1);
    EXPECT_EQ(form->typeTextField()->text(), "餐饮-西餐厅");

    form->cityTextField()->becomeFirstResponder();
    ui().settle(1);
    auto* cities = dynamic_cast<SelectCityController*>(top());
    ASSERT_TRUE(cities);
    cities->cellClickedWithCityName(std::string("北京"));
    ui().settle(1);
    // Choosing a city pops the chooser back to the form.
    EXPECT_EQ(top(), form.get());
    EXPECT_EQ(form->cityTextField()->text(), "北京");
    EXPECT_EQ(form->phoneNumberTextField()->text(), "010-") << "the new city's area code";

    typeInto(*form->addressTextField(), "东四北大街1号");
    // Ends address editing before the day picker opens, so the keyboard does not stay over the
    // picker.
    form->hideKeyBoard();

    // Monday to Friday.
    form->serviceDateTextField()->becomeFirstResponder();
    ui().settle(1);
    // All seven boxes start ticked, so tapping indexes 5 and 6 unticks the last two and leaves 0
    // to 4, which the form sums up as "工作日".
    for (int day : {5, 6}) ASSERT_TRUE(ui().tap(*form->checkBoxButtonArray()[day]));
    EXPECT_TRUE(shoot("add_merchant_days.png"));
    // The confirm button is found by its localized text, not by a reference.
    ASSERT_TRUE(ui().tapText(text("ok")));
    EXPECT_EQ(form->serviceDateTextField()->text(), "工作日");

    // 08:00 to 22:00.
    form->serviceTimeTextField()->becomeFirstResponder();
    ui().settle(1);
    auto& hours = *form->serviceTimeView();
    // The main index is the hour row: 8 and 22 give 08:00 and 22:00, and the minute rows stay at
    // their first row.
    hours.customPickerViewSelectMainIndex(*hours.startTimeCustomPickerView(), 8);
    hours.customPickerViewSelectMainIndex(*hours.endTimeCustomPickerView(), 22);
    // Only the ok button copies the rows into the text field. Closing the picker any other way
    // leaves the field unchanged.
    ASSERT_TRUE(ui().tap(*hours.okCancelView()->okButton()));
    ui().settle(1);
    EXPECT_EQ(form->serviceTimeTextField()->text(), "08:00-22:00");

    // A photo from the library, scaled to 800 x 600.
    ASSERT_TRUE(ui().tap(*form->leftImageView()));
    ui().settle(1);
    // The sheet entry is found by its title.
    ASSERT_TRUE(ui().tapSheetButton("上传相册照片"));
    // The recording picker hands its fixture image to the form as if the user had chosen it.
    ASSERT_TRUE(picker->pickFixture());
    ui().settle(1);
    ASSERT_TRUE(form->leftImageData);
    // 1600 x 1200 is scaled until its long side is 800, which halves both edges.
    EXPECT_EQ(kit::Image::fromBytes(*form->leftImageData)->size(), (kit::Size{800, 600}));
    // pictureMD5 is taken from the stored JPEG bytes. The upload's file name, its checksum
    // parameter and the report's mi all follow from it.
    EXPECT_EQ(form->pictureMD5, MD5String(*form->leftImageData));
    EXPECT_FALSE(form->removePictureButton()->hidden);
    EXPECT_TRUE(picker->savedImages.empty()) << "a library photo is not saved again";
    // Scrolls back to the top so the screenshot and both pixel probes see the upper rows.
    form->scrollView()->setContentOffset({0, 0});
    ui().settle(1);
    EXPECT_TRUE(shoot("add_merchant_filled.png"));
    // Converting to nullptr gives window coordinates, which is what ui().pixel reads in
    // anyPixelNear.
    const kit::Rect thumb = form->leftImageView()->convertRectTo(form->leftImageView()->bounds(), nullptr);
    EXPECT_TRUE(anyPixelNear({thumb.origin.x + thumb.size.width / 2, thumb.origin.y + thumb.size.height / 2, 1, 1},
                             {0.9f, 0.1f, 0.1f, 1}))
        << "the photo in the thumbnail";
    // The name field's left view is the required-field marker, and its colour is probed below.
    const auto& star = form->merchantNameTextField()->leftView();
    ASSERT_TRUE(star);
    EXPECT_TRUE(anyPixelNear(star->convertRectTo(star->bounds(), nullptr), {235 / 255.0f, 127 / 255.0f, 126 / 255.0f, 1}))
        << "the red marker of a required field";

    // Report refused, photo accepted: the form stays with its input.
    submitAndWait(*form);
    EXPECT_EQ(top(), form.get());
    EXPECT_EQ(form->addressTextField()->text(), "东四北大街1号");
    // The waiting view is gone once the refused report is handled.
    EXPECT_FALSE(loading());
    ui().settle(1);

    // Report accepted, photo refused: the retry dialog; its retry is accepted and the form closes.
    submitAndWait(*form);
    ASSERT_TRUE(form->uploadPictureFailedView()->superview());
    EXPECT_TRUE(shoot("add_merchant_retry.png"));
    // Ok on the retry dialog sends the photo a third time and takes the last scripted upload
    // answer, 200.
    ASSERT_TRUE(ui().tapText(text("ok")));
    EXPECT_FALSE(loading()) << "no waiting view for the retry";
    answered(0);
    EXPECT_EQ(confirmation(), text("successToSubmitMerchantInfo"));
    ui().settle(1);
    // After the success text the form is popped and the root is on top again.
    EXPECT_EQ(top(), root.get());

    // What the server received.
    const std::string md5 = form->pictureMD5;
    // The expected mi is fixed except for the photo's MD5, which is spliced in because it depends
    // on the encoded bytes.
    const std::string mi =
        "nc%3D%25E8%2580%2581%25E7%258E%258B%25E7%2583%25A7%25E9%25B9%2585%7E%25E9%25A4%2590%25E9%25A5%25AE-%25E8"
        "%25A5%25BF%25E9%25A4%2590%25E5%258E%2585%7E%25E4%25B8%259C%25E5%259B%259B%25E5%258C%2597%25E5%25A4%25A7"
        "%25E8%25A1%25971%25E5%258F%25B7%7E010-%7Enull%7E%25E5%25B7%25A5%25E4%25BD%259C%25E6%2597%25A5%7E08%253A00"
        "-22%253A00%7E" +
        md5 + "%7Enull";
    const auto reports = server.received(kSearchPath);
    // Two reports for two submits, with identical mi. The refused first try changed nothing, and
    // "c" is the city chosen in the form, not the one it opened with.
    ASSERT_EQ(reports.size(), 2u);
    for (const auto& report : reports) {
        EXPECT_EQ(report.parameter("mi"), mi);
        EXPECT_EQ(report.parameter("c"), std::to_string(kBeijing)) << "the city chosen in the form";
    }
    const auto uploads = server.received(UploadImageRequest::kUploadPath);
    ASSERT_EQ(uploads.size(), 3u);
    for (const auto& upload : uploads) {
        // Each of the three uploads carries the same bytes under the MD5 name.
        EXPECT_EQ(upload.uploadFileName, md5 + ".jpg");
        EXPECT_EQ(upload.uploadData, *form->leftImageData);
        EXPECT_NE(upload.afterDevicePart().find("&type=image&refdty=1&checksum=" + md5), std::string::npos);
    }
    // These codes must appear in this order, but other codes may sit between them.
    const std::vector<std::string> expected = {"MF", "MFA", "MFI", "MF", "MFH", "MFI", "MF", "MFC", "MFM", "MFE",
                                               "MFK", "MFP", "MFQ", "MFG", "MFG", "MFI"};
    auto log = codes();
    size_t at = 0;
    for (const auto& code : log)
        if (at < expected.size() && code == expected[at]) ++at;
    // The loop advances only on a match, so at reaches the list's size only when the whole list is
    // a subsequence of the log. For example, a log of MF, X, MFA covers just the first two. On
    // failure the message names the first code not found.
    EXPECT_EQ(at, expected.size()) << "missing from " << (at < expected.size() ? expected[at] : "");
}

}  // namespace
