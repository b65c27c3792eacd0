// The add-merchant form: its fields and filters, the days and hours choices, the photo, the
// report's exact "mi" bytes, the required fields, and the question before input is lost.
#include "app/app_delegate.h"
#include "feedback/screens/add_merchant_view.h"
#include "kit/ui/containers/popover_controller.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/runloop/notification_center.h"
#include "kit/services/image_picker.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "search/screens/input/merchant_type_controller.h"
#include "tests/feedback/report_world.h"
#include "ui/pickers/custom_picker_view.h"

namespace {

using namespace report_testing;

// City ids for the form: two with an area code and kHongKong, for which the form shows none.
constexpr int kBeijing = 1, kGuangzhou = 2, kHongKong = 4;

// A picture of coloured squares: its JPEG is far above 100 KB at quality 1.
std::shared_ptr<kit::Image> noise(kit::Size size) {
    kit::ImageContext bitmap(size, 1, true);
    // A fixed seed and a linear congruential step give the same picture on every run, so the
    // compressed size is repeatable. Each 4 x 4 square takes its red, green and blue from three
    // different bytes of the seed.
    uint32_t seed = 7;
    for (float y = 0; y < size.height; y += 4)
        for (float x = 0; x < size.width; x += 4) {
            seed = seed * 1103515245u + 12345u;
            bitmap.context().setFillColor(
                {((seed >> 16) & 255) / 255.0f, ((seed >> 8) & 255) / 255.0f, (seed & 255) / 255.0f, 1});
            bitmap.context().fillRect({x, y, 4, 4});
        }
    return bitmap.image();
}

class AddMerchantTest : public ReportWorld {
protected:
    // The defaults give a 568-point phone; subclasses pass 480 for a smaller phone or request a
    // tablet. standIns relies on picker being declared before it, as in the scenario test.
    explicit AddMerchantTest(float height = 568, bool tablet = false)
        : ReportWorld(false, height, tablet), standIns(environment()) {}
    AppDelegate::Environment environment() {
        AppDelegate::Environment e;
        e.imagePicker = picker;
        return e;
    }
    // Returns the form already shown. A nullopt name stands for a form opened without a search
    // word.
    std::shared_ptr<AddMerchantView> open(int city = kGuangzhou, std::optional<std::string> name = std::nullopt) {
        return show(std::make_shared<AddMerchantView>(city, std::move(name)));
    }
    void typeIn(kit::TextField* field, const std::string& text) { typeInto(*field, text); }
    // Inserts the whole string in one insertText call, the way a paste arrives, rather than key by
    // key through typeInto. The phone cases below use both paths.
    void paste(kit::TextField* field, const std::string& text) {
        field->becomeFirstResponder();
        field->insertText(text);
        ui().settle(0);
    }
    // A failed ASSERT_TRUE in a void helper returns only from the helper, so the calling test goes
    // on without a chosen category.
    void chooseType(AddMerchantView& form, int main, int sub) {
        form.typeTextField()->becomeFirstResponder();
        ui().settle(1);
        auto* chooser = dynamic_cast<MerchantTypeController*>(top());
        ASSERT_TRUE(chooser);
        chooser->selectIndexAction(SelectedIndex(main, sub));
        ui().settle(1);
    }
    // Fills the required fields.
    void fillRequired(AddMerchantView& form) {
        // Fills only the name, category (1, 0) and address; the phone keeps the area code it
        // opened with.
        typeIn(form.merchantNameTextField(), "小店");
        chooseType(form, 1, 0);
        typeIn(form.addressTextField(), "天河路");
        form.hideKeyBoard();
    }
    // Reads the "mi" parameter of the last request the server received. It returns nullopt when
    // nothing arrived or when that request carries no mi.
    std::optional<std::string> mi() const {
        auto last = lastReceived();
        return last ? last->parameter("mi") : std::nullopt;
    }
    // The using declaration keeps ReportWorld's text() for localized strings visible. Without it,
    // this static overload would hide that one.
    static std::string text(kit::TextField* field) { return field->text(); }
    using ReportWorld::text;

    std::shared_ptr<kit::RecordingImagePicker> picker = std::make_shared<kit::RecordingImagePicker>();
    AppDelegate::StandIns standIns;
};

TEST_F(AddMerchantTest, TheFormStartsWithTheCityItsAreaCodeAndANameThatIsNoCategory) {
    struct Case {
        int city;
        std::optional<std::string> name;
        std::string shownName, cityName, phone;
    };
    // A search word that names a category ("餐饮") is not put into the name field. Hong Kong gets no
    // area code, so its phone starts empty.
    const std::vector<Case> cases = {
        {kGuangzhou, "老王烧鹅", "老王烧鹅", "广州", "020-"},
        {kBeijing, "餐饮", "", "北京", "010-"},
        {kHongKong, std::nullopt, "", "香港", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cityName);
        auto form = open(c.city, c.name);
        EXPECT_EQ(text(form->merchantNameTextField()), c.shownName);
        EXPECT_EQ(text(form->cityTextField()), c.cityName);
        EXPECT_EQ(text(form->phoneNumberTextField()), c.phone);
        EXPECT_EQ(form->phoneNumberTextField()->keyboardType, kit::KeyboardType::NumberPad);
        // The area code alone is nothing entered; a name from the search is.
        EXPECT_EQ(form->userInputContent(), !c.shownName.empty());
        // Pops back to the root so each case opens a fresh form.
        nav->popToRootViewController(false);
        ui().settle(1);
    }
}

TEST_F(AddMerchantTest, ThePhoneKeepsDigitsDashesAndSpacesAndYourNumberElevenDigits) {
    auto form = open();
    auto* phone = form->phoneNumberTextField();
    struct Case {
        const char* typed;
        bool pasted;
        const char* kept;
    };
    // Letters are dropped whether pasted or typed. The typed "020-8765 4321-99" stops at 15
    // characters, losing its last 9, and dashes and spaces stay.
    const Case phones[] = {{"ab12", true, "12"},        {"020-1x", false, "020-1"}, {"020-8765 4321-99", false, "020-8765 4321-9"},
                           {"12ab", true, "12"},        {"1 -", false, "1 -"}};
    for (const auto& c : phones) {
        phone->setText("");
        if (c.pasted)
            paste(phone, c.typed);
        else
            typeIn(phone, c.typed);
        EXPECT_EQ(text(phone), c.kept) << c.typed;
    }
    auto* mine = form->yourNumberTextField();
    // Your number keeps a pasted string of 11 characters even though its last one is a full-width
    // digit. A pasted letter is dropped, and typed digits stop at eleven.
    const Case numbers[] = {{"1540013800１", true, "1540013800１"}, {"138a", true, "138"}, {"154001380001", false, "15400138000"}};
    for (const auto& c : numbers) {
        mine->setText("");
        if (c.pasted)
            paste(mine, c.typed);
        else
            typeIn(mine, c.typed);
        EXPECT_EQ(text(mine), c.kept) << c.typed;
    }
}

TEST_F(AddMerchantTest, LowerFieldsMoveThePageOnlyWhenTheKeyboardWouldCoverThem) {
    auto form = open();
    struct Case {
        kit::TextField* field;
        float estimate, target;
        float offsetAfterFocus;
    };
    // The application frame of a 568-point phone is 548 high: the phone row stays clear of a
    // keyboard of 255 (208 + 255 <= 548 - 45), the two lower rows do not.
    const float h = context().screenHeight();
    ASSERT_EQ(h, 548);
    // For the phone row the target is 20, but the offset stays 0 because it clears the keyboard.
    // The lower rows move to their targets: 580 - 548 = 32 and 850 - 548 = 302.
    const Case cases[] = {{form->phoneNumberTextField(), 208, 20, 0},
                          {form->positionDescriptionTextField(), 262, 580 - h, 580 - h},
                          {form->yourNumberTextField(), 399, 850 - h, 850 - h}};
    for (const auto& c : cases) {
        auto lift = form->keyboardLiftFor(*c.field);
        ASSERT_TRUE(lift);
        EXPECT_EQ(lift->estimate, c.estimate);
        EXPECT_EQ(lift->target, c.target);
        form->scrollView()->setContentOffset({0, 0});
        c.field->becomeFirstResponder();
        // Focusing alone applies the lift, with no typing needed.
        EXPECT_EQ(form->scrollView()->contentOffset().y, c.offsetAfterFocus);
        form->hideKeyBoard();
    }
    // The name field has no lift at all; keyboardLiftFor returns nothing for it.
    EXPECT_FALSE(form->keyboardLiftFor(*form->merchantNameTextField()));
}

class SmallPhoneAddMerchantTest : public AddMerchantTest {
protected:
    SmallPhoneAddMerchantTest() : AddMerchantTest(480) {}
};

TEST_F(SmallPhoneAddMerchantTest, OnA480PointPhoneAllThreeLowerFieldsMoveThePage) {
    auto form = open();
    const float h = context().screenHeight();
    ASSERT_EQ(h, 460);
    // 208 + 255 passes 460 - 45: the phone row moves too.
    const std::pair<kit::TextField*, float> cases[] = {{form->phoneNumberTextField(), 20},
                                                       {form->positionDescriptionTextField(), 580 - h},
                                                       {form->yourNumberTextField(), 850 - h}};
    // At 460 points, 208 + 255 = 463 is more than 415, so the phone row also moves to 20. The
    // other two rows move to 120 and 390.
    for (const auto& [field, offset] : cases) {
        form->scrollView()->setContentOffset({0, 0});
        field->becomeFirstResponder();
        EXPECT_EQ(form->scrollView()->contentOffset().y, offset);
        form->hideKeyBoard();
    }
}

TEST_F(AddMerchantTest, OpeningDaysAreSummedUpAndCancelKeepsTheLastChoice) {
    auto form = open();
    // Opens the day picker and taps only the boxes whose state differs from the wanted set. The
    // picker is left open for the caller's ok or cancel.
    auto tickOnly = [&](std::vector<int> days) {
        form->serviceDateTextField()->becomeFirstResponder();
        ui().settle(1);
        for (int i = 0; i < 7; ++i) {
            const bool want = std::find(days.begin(), days.end(), i) != days.end();
            if (form->checkBoxButtonArray()[i]->selected() != want) {
                EXPECT_TRUE(ui().tap(*form->checkBoxButtonArray()[i]));
            }
        }
    };
    form->serviceDateTextField()->becomeFirstResponder();
    ui().settle(1);
    for (const auto& box : form->checkBoxButtonArray()) EXPECT_TRUE(box->selected()) << "all ticked at first";
    ASSERT_TRUE(ui().tapText(text("ok")));
    EXPECT_EQ(text(form->serviceDateTextField()), "每天");
    struct Case {
        std::vector<int> days;
        const char* summary;
    };
    // Indexes 0 to 4 sum up as one word and 5 to 6 as another. A scattered set is listed day by
    // day, and no days gives an empty field.
    const Case cases[] = {{{0, 1, 2, 3, 4}, "工作日"}, {{5, 6}, "周末"}, {{0, 2, 4}, "周一、周三、周五"}, {{}, ""}};
    for (const auto& c : cases) {
        tickOnly(c.days);
        ASSERT_TRUE(ui().tapText(text("ok")));
        EXPECT_EQ(text(form->serviceDateTextField()), c.summary);
        // Confirming also ends editing.
        EXPECT_FALSE(form->isEditing);
    }
    // Confirms weekdays, then ticks only index 6 and cancels. The field and the reopened boxes
    // must both show the confirmed weekdays.
    tickOnly({0, 1, 2, 3, 4});
    ASSERT_TRUE(ui().tapText(text("ok")));
    tickOnly({6});
    ASSERT_TRUE(ui().tapText(text("cancel")));
    EXPECT_EQ(text(form->serviceDateTextField()), "工作日");
    form->serviceDateTextField()->becomeFirstResponder();
    ui().settle(1);
    std::vector<bool> ticked;
    for (const auto& box : form->checkBoxButtonArray()) ticked.push_back(box->selected());
    EXPECT_EQ(ticked, (std::vector<bool>{true, true, true, true, true, false, false}));
}

TEST_F(AddMerchantTest, OpeningHoursComeFromThePickerAndAnAbandonedChoiceIsForgotten) {
    auto form = open();
    auto& hours = *form->serviceTimeView();
    auto openHours = [&] {
        form->serviceTimeTextField()->becomeFirstResponder();
        ui().settle(1);
    };
    openHours();
    // While the hour picker is up, a mask covers the form, and another field cannot take focus.
    ASSERT_TRUE(form->serviceTimeMask());
    EXPECT_FALSE(form->positionDescriptionTextField()->becomeFirstResponder()) << "no other field while choosing";
    ASSERT_TRUE(ui().tap(*hours.okCancelView()->okButton()));
    ui().settle(1);
    // Confirming untouched pickers gives the first rows of both, "00:00-00:00".
    EXPECT_EQ(text(form->serviceTimeTextField()), "00:00-00:00");

    openHours();
    auto& start = *hours.startTimeCustomPickerView();
    // Sub index 3 is chosen under hour 9, and then picking hour 10 resets the minutes to row 0.
    hours.customPickerViewSelectMainIndex(start, 9);
    hours.customPickerViewSelectSubIndexWithMainIndex(start, 3, 9);
    hours.customPickerViewSelectMainIndex(start, 10);
    // currentRows holds start hour, start minute, end hour and end minute, in that order.
    EXPECT_EQ(hours.currentRows()[0], 10);
    EXPECT_EQ(hours.currentRows()[1], 0) << "an hour tap resets the minutes";
    // Sub row 3 under hour 8 shows as 08:30. An end earlier than the start is accepted without
    // complaint.
    hours.customPickerViewSelectSubIndexWithMainIndex(*hours.endTimeCustomPickerView(), 3, 8);
    ASSERT_TRUE(ui().tap(*hours.okCancelView()->okButton()));
    ui().settle(1);
    EXPECT_EQ(text(form->serviceTimeTextField()), "10:00-08:30") << "an earlier end is taken";

    // Rows chosen and the mask tapped outside: the confirmed rows come back.
    openHours();
    hours.customPickerViewSelectMainIndex(start, 20);
    // The point (160, 100) lies on the mask outside the picker. The tap drops row 20 and restores
    // the confirmed rows {10, 0, 8, 3}.
    ASSERT_TRUE(ui().tap(kit::Point{160, 100}));
    ui().settle(1);
    EXPECT_EQ(hours.currentRows(), (std::array<int, 4>{10, 0, 8, 3}));
    EXPECT_FALSE(form->isEditing);
    EXPECT_TRUE(hours.needRecoverLastSelected());
    auto log = codes();
    // Two confirmations were made in this test, and the count of MFK entries must be exactly two.
    EXPECT_EQ(std::count(log.begin(), log.end(), "MFK"), 2);
}

TEST_F(AddMerchantTest, PhotosAreScaledAndCompressedAtOnce) {
    struct Case {
        kit::Size in, out;
    };
    // The long side is capped at 800 and the ratio kept: 1600 x 1200 becomes 800 x 600, and 600 x
    // 900 becomes about 533.3 x 800. Sides already at or under 800 are unchanged.
    const Case sizes[] = {{{1600, 1200}, {800, 600}}, {{600, 900}, {600 * 800.0f / 900, 800}},
                          {{700, 500}, {700, 500}}, {{800, 800}, {800, 800}}};
    for (const auto& c : sizes) EXPECT_EQ(AddMerchantView::scaledPhotoSize(c.in), c.out);

    // The noise picture's quality-1 JPEG must exceed kMaxPhotoBytes so the form has to compress
    // it.
    auto photo = noise({800, 600});
    const size_t first = photo->jpegData(1.0f).size();
    ASSERT_GT(first, AddMerchantView::kMaxPhotoBytes);
    // The expected result is a single re-encode at quality kMaxPhotoBytes / first size; if the
    // first JPEG were four times the limit, the quality would be 0.25.
    EXPECT_EQ(AddMerchantView::compressedDataWithImage(*photo),
              photo->jpegData(static_cast<float>(AddMerchantView::kMaxPhotoBytes) / static_cast<float>(first)));

    // Without a camera the sheet offers the library and cancel; its second button only logs.
    auto form = open();
    // Without a camera the sheet has two buttons.
    EXPECT_EQ(form->imageActionSheet()->numberOfButtons(), 2);
    ASSERT_TRUE(ui().tap(*form->leftImageView()));
    ui().settle(1);
    // Index 1 is the sheet's second button, and no picker source is presented after it.
    ASSERT_TRUE(ui().tapSheetButton(1));
    ui().settle(1);
    EXPECT_TRUE(picker->presentedSources.empty());
    // The remove button without a photo only logs.
    form->removePictureButtonClicked();
    EXPECT_TRUE(alertMessages().empty());
    auto log = codes();
    // Each of these codes must appear at least once in the log, wherever it falls.
    for (const char* code : {"MFP", "MFS", "MFO"}) EXPECT_NE(std::find(log.begin(), log.end(), code), log.end()) << code;
}

TEST_F(AddMerchantTest, ACityChangeLeavesAPhonesPickerOpenAndACameraPhotoGoesToTheAlbum) {
    // With a camera the sheet gains a third button.
    picker->cameraAvailable = true;
    picker->fixture = noise({400, 300});
    auto form = open();
    EXPECT_EQ(form->imageActionSheet()->numberOfButtons(), 3);
    // The picker opens with source type 1; after the pick, one image is saved to the album.
    form->openImagePickerWithSourceType(1);
    ASSERT_TRUE(picker->isShowing());
    // On a phone the city-change notification leaves the open picker alone.
    kit::NotificationCenter::defaultCenter().post(LocationManager::kChangeCity);
    EXPECT_TRUE(picker->isShowing()) << "only a tablet's popover goes with the city";
    ASSERT_TRUE(picker->pickFixture());
    ui().settle(1);
    EXPECT_EQ(picker->savedImages.size(), 1u) << "a photo just taken";
    EXPECT_FALSE(context().getThirdViewIsShowing());
    // Removing it asks first; "ok" takes it away.
    form->removePictureButtonClicked();
    ui().settle(1);
    // After ok, the photo data, checksum and remove button are all reset, and the label shows its
    // prompt again.
    ASSERT_TRUE(ui().tapAlertButton(text("ok")));
    ui().settle(1);
    EXPECT_FALSE(form->leftImageData);
    EXPECT_EQ(form->pictureMD5, "");
    EXPECT_TRUE(form->removePictureButton()->hidden);
    EXPECT_EQ(form->uploadPictureLabel()->text, "上传商户门面照片");
}

class TabletAddMerchantTest : public AddMerchantTest {
protected:
    TabletAddMerchantTest() : AddMerchantTest(568, true) {}
};

TEST_F(TabletAddMerchantTest, ThePickerShowsInAPopoverThatGoesWithAPickACityChangeOrAnOutsideTouch) {
    picker->fixture = noise({400, 300});
    auto form = open();
    ASSERT_TRUE(context().isIpad());
    // On a tablet the form holds a popover for the picker, hidden until a source is chosen.
    auto popover = form->imagePopoverController();
    ASSERT_TRUE(popover);
    EXPECT_FALSE(popover->isPopoverVisible());
    auto openPicker = [&] {
        // Source type 0 opens the picker inside the popover.
        form->openImagePickerWithSourceType(0);
        ui().settle(1);
        ASSERT_TRUE(popover->isPopoverVisible());
        EXPECT_TRUE(picker->isShowing());
        EXPECT_FALSE(context().getThirdViewIsShowing()) << "the application stays on show beside a popover";
    };
    openPicker();
    // The popover's content size comes from the picker's own screens.
    EXPECT_EQ(popover->popoverContentSize(), (kit::Size{800, 800})) << "the picker's screens ask for it";
    // The panel touches the thumbnail on the side its arrow points to.
    const kit::Rect thumb = form->leftImageView()->convertRectTo(form->leftImageView()->bounds(), &ui().window());
    const kit::Rect panel = popover->panel()->frame();
    // Gaps between panel and thumbnail on each side, ordered up, down, left, right. An up arrow
    // puts the panel below the thumbnail, so panel.minY - thumb.maxY must be 0.
    const float touching[] = {panel.minY() - thumb.maxY(), thumb.minY() - panel.maxY(), panel.minX() - thumb.maxX(),
                              thumb.minX() - panel.maxX()};
    const int side = popover->popoverArrowDirection() == kit::PopoverArrowDirectionUp     ? 0
                     : popover->popoverArrowDirection() == kit::PopoverArrowDirectionDown ? 1
                     : popover->popoverArrowDirection() == kit::PopoverArrowDirectionLeft ? 2
                                                                                           : 3;
    EXPECT_EQ(touching[side], 0);
    // The panel's centre lies within the 768 x 1024 screen.
    EXPECT_TRUE(kit::Rect(0, 0, 768, 1024).contains(panel.center()));
    ASSERT_TRUE(picker->pickFixture());
    ui().settle(1);
    // Picking a photo closes the popover and stores the data.
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_TRUE(form->leftImageData);

    openPicker();
    // On a tablet a city change closes both the popover and the picker.
    kit::NotificationCenter::defaultCenter().post(LocationManager::kChangeCity);
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_FALSE(picker->isShowing());

    openPicker();
    // A tap near the bottom right corner lands outside the panel.
    ui().tap({760, 1016});
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_FALSE(picker->isShowing()) << "a touch outside closes the picker with its popover";
}

TEST_F(AddMerchantTest, RequiredFieldsAreMarkedAndTheFormScrollsUpForAnEmptyOne) {
    auto form = open();
    // Spaces alone count as text until submit trims them.
    typeIn(form->merchantNameTextField(), "   ");
    form->scrollView()->setContentOffset({0, 100});
    chooseType(form.operator*(), 1, 0);
    typeIn(form->addressTextField(), "天河路");
    form->scrollView()->setContentOffset({0, 100});
    form->rightButtonItemClicked(nullptr);
    ui().settle(1);
    // Submit trims the name to empty and marks it red, but does not scroll, because the name held
    // text before trimming.
    EXPECT_EQ(form->scrollView()->contentOffset().y, 100) << "the name held text before trimming";
    EXPECT_EQ(text(form->merchantNameTextField()), "");
    EXPECT_EQ(mark(*form->merchantNameTextField()), "red");
    EXPECT_EQ(mark(*form->addressTextField()), "");

    typeIn(form->merchantNameTextField(), "小店");
    typeIn(form->addressTextField(), "");
    form->typeTextField()->setText("");
    form->hideKeyBoard();
    // The address and category are emptied, so the next submit finds empty fields that were empty
    // before trimming and scrolls to the top.
    form->scrollView()->setContentOffset({0, 100});
    form->rightButtonItemClicked(nullptr);
    ui().settle(1);
    EXPECT_EQ(form->scrollView()->contentOffset().y, 0);
    EXPECT_EQ(mark(*form->addressTextField()), "red");
    EXPECT_EQ(mark(*form->merchantNameTextField()), "");
    // The category row is marked by a red border on its holder. Choosing a category clears it.
    EXPECT_GT(form->typeHolder()->layer.borderColor.a, 0) << "the category row's red border";
    chooseType(*form, 0, 1);
    EXPECT_EQ(form->typeHolder()->layer.borderColor.a, 0);
    EXPECT_EQ(text(form->typeTextField()), "餐饮-西餐厅");
    // No failed check reached the server.
    EXPECT_EQ(server.receivedCount(kSearchPath), 0u);
}

TEST_F(AddMerchantTest, TheReportIsEncodedPieceByPieceAndThenWhole) {
    auto form = open(kGuangzhou);
    // The name holds characters that need escaping. The expected mi shows each field encoded as a
    // piece and then the whole string encoded again.
    typeIn(form->merchantNameTextField(), "店~A=B");
    chooseType(*form, 0, 0);
    typeIn(form->addressTextField(), "北京路1号");
    form->hideKeyBoard();
    form->rightButtonItemClicked(nullptr);
    answered(0);
    // Untouched fields are "null"; no photo leaves two "~" side by side.
    EXPECT_EQ(mi(), "nc%3D%25E5%25BA%2597%257EA%253DB%7E%25E9%25A4%2590%25E9%25A5%25AE-%25E4%25B8%25AD%25E9%25A4%2590"
                    "%25E9%25A6%2586%7E%25E5%258C%2597%25E4%25BA%25AC%25E8%25B7%25AF1%25E5%258F%25B7%7E020-%7Enull%7E"
                    "null%7Enull%7E%7Enull");
    // The report carries no "fe" parameter, an upload is never made without a photo, and the form
    // closes once the report is accepted.
    EXPECT_EQ(lastReceived()->parameter("fe"), std::nullopt);
    EXPECT_EQ(server.receivedCount(UploadImageRequest::kUploadPath), 0u);
    EXPECT_EQ(top(), root.get());
}

TEST_F(AddMerchantTest, APhotoRetryLostInTransportSaysSo) {
    // The first upload is refused by code. The retry gets Answer::status(500), which the form
    // reports with the netError alert instead of a second retry dialog.
    server.script(UploadImageRequest::kUploadPath, std::vector<Answer>{code(500), Answer::status(500)});
    auto form = open(kGuangzhou);
    fillRequired(*form);
    // Photo bytes and checksum are set directly, so no picker is involved.
    form->leftImageData = std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xD9};
    form->pictureMD5 = "0123456789ABCDEF0123456789ABCDEF";
    form->rightButtonItemClicked(nullptr);
    answered(0);
    ASSERT_TRUE(form->uploadPictureFailedView()->superview());
    ASSERT_TRUE(ui().tapText(text("ok")));
    answered(0);
    // Two uploads: one from the submit and one from the retry.
    EXPECT_EQ(server.receivedCount(UploadImageRequest::kUploadPath), 2u);
    // The form stays open after the network error.
    EXPECT_EQ(alertMessages(), std::vector<std::string>{text("netError")});
    EXPECT_EQ(top(), form.get());
}

TEST_F(AddMerchantTest, LeavingAsksOnlyWhenSomethingWasEntered) {
    struct Case {
        const char* name;
        std::function<void(AddMerchantView&)> enter;
        bool asks;
    };
    // The opening area code does not count as input. A city changed and changed back counts as
    // untouched, and so does the area code alone.
    const std::vector<Case> cases = {
        {"nothing", [](AddMerchantView&) {}, false},
        {"city changed and changed back",
         [](AddMerchantView& f) {
             f.selectCityWithCityId(kBeijing);
             f.selectCityWithCityId(kGuangzhou);
         },
         false},
        {"city changed", [](AddMerchantView& f) { f.selectCityWithCityId(kBeijing); }, true},
        {"your number", [this](AddMerchantView& f) { typeIn(f.yourNumberTextField(), "1"); }, true},
        {"phone beyond the area code", [this](AddMerchantView& f) { typeIn(f.phoneNumberTextField(), "020-1"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = open(kGuangzhou);
        c.enter(*form);
        form->hideKeyBoard();
        EXPECT_EQ(form->userInputContent(), c.asks);
        // The back button closes at once when nothing was entered. Otherwise it asks first, and ok
        // on the question closes the form.
        form->leftButtonItemClicked();
        ui().settle(1);
        if (c.asks) {
            EXPECT_EQ(alertMessages(), std::vector<std::string>{"你确定要放弃添加商户？"});
            ASSERT_TRUE(ui().tapAlertButton(text("ok")));
            ui().settle(1);
        }
        EXPECT_EQ(top(), root.get());
    }
    // A changed city puts its area code over a typed phone.
    auto form = open(kGuangzhou);
    // A city with an area code replaces the typed phone with its code. Hong Kong has none, so it
    // leaves the phone as it was.
    typeIn(form->phoneNumberTextField(), "020-01234");
    form->selectCityWithCityId(kBeijing);
    EXPECT_EQ(text(form->phoneNumberTextField()), "010-");
    form->selectCityWithCityId(kHongKong);
    EXPECT_EQ(text(form->phoneNumberTextField()), "010-") << "a city without a code keeps the phone";
}

}  // namespace
