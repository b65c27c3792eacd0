// A review written from a place's detail like a person would, on the virtual clock against the
// loopback user and review servers: the block, the form filled and dictated, the prompt, a login,
// the review created under the session, the block showing it, an edit and an edit given up.
#include <gtest/gtest.h>

#include <filesystem>

#include "account/records/user_info.h"
#include "account/screens/level_image_view.h"
#include "account/screens/login_register_view.h"
#include "account/screens/publish_ruza_radu_view.h"
#include "account/screens/ruza_radu_table.h"
#include "account/screens/user_login_view_controller.h"
#include "context/auxiliary_func.h"
#include "kit/services/dictation.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/slider.h"
#include "kit/ui/controls/text_view.h"
#include "search/screens/common_poi_detail_controller.h"
#include "search/screens/detail/common_poi_detail_view.h"
#include "tests/search/detail/detail_world.h"
#include "tests/support/review_server.h"
#include "tests/support/source_paths.h"
#include "tests/support/user_server.h"
#include "ui/inputs/custom_text_field.h"

namespace {

using namespace detail_testing;
using namespace testing_support;

// Account registered in the constructor; the login below types these in.
const std::string kPhone = "15400138000";
const std::string kPassword = "secret_1";

// Screenshot path under the shared directory, which is created on first use.
std::string shot(const char* name) {
    std::filesystem::create_directories(screenshotDir());
    return screenshotDir() + "/" + name;
}

// A place with mode 1 in its extras, which brings up the form with taste, price, food and tags.
PlaceSpec teaHouse() {
    PlaceSpec spec;
    spec.uuid = "t1";
    spec.name = "竹影居茶楼";
    spec.address = "第十甫路20号";
    spec.description = Pairs{{12, texts({"粤菜"})}};
    spec.extra = {{18, XValue::integer(1)}};
    return spec;
}

// Fixture joining the detail world with loopback user and review servers, plus helpers to type,
// settle and read logged operations and codes.
class ReviewJourney : public DetailWorld {
protected:
    ReviewJourney() {
        // A device uuid is set before any request is made.
        world.context->softSettingConfig()->setValue("device-9", "uuid");
        // Review requests without a scripted answer get code 500.
        reviews.setFallback([](const ProtocolServer::Received& request) {
            return request.parameter("at") == "b" ? Answer::map(codeOnly(500)) : Answer::map(codeOnly(500));
        });
        // Stored with the SHA-1 of the password, a display name and user id 77, which the created
        // review later carries.
        users.addAccount(kPhone, *AuxiliaryFunc::sha1(kPassword), "阿明", 77);
    }
    // Returns null when the top screen is of another type.
    template <class T>
    T* top() { return dynamic_cast<T*>(world.driver.topScreen()); }
    // One driver step, then drain, so server answers land before the next check.
    void settle() {
        world.driver.settle(1);
        drain();
    }
    // Focuses, clears and inserts the whole text at once, replacing anything typed before.
    void type(PublishRuzaRaduView& form, const std::string& text) {
        form.contentTextView->becomeFirstResponder();
        form.contentTextView->setText("");
        form.contentTextView->insertText(text);
    }
    std::vector<std::string> reviewOps() const {
        std::vector<std::string> out;
        for (const auto& op : reviews.operations())
            if (op != "other") out.push_back(op);
        return out;
    }
    // Codes from start on, keeping only SG and SH prefixes plus SEO and ML.
    std::vector<std::string> codesFrom(size_t start) const {
        auto all = codes();
        std::vector<std::string> out;
        for (size_t i = start; i < all.size(); ++i)
            if (all[i].rfind("SG", 0) == 0 || all[i].rfind("SH", 0) == 0 || all[i] == "SEO" || all[i] == "ML")
                out.push_back(all[i]);
        return out;
    }

    // users is declared before reviews so that it is built first, since reviews takes its address.
    UserServer users{server};
    ReviewServer reviews{server, &users};
};

TEST_F(ReviewJourney, WriteLogInPublishEditAndGiveUp) {
    auto poi = completePlace(teaHouse());
    auto screen = std::make_shared<CommonPoiDetailController>(poi, false, true);
    navigation->pushViewController(screen, false);
    settle();
    auto* view = screen->commonPoiDetailView.get();
    ASSERT_TRUE(view && view->ruzaRaduTable);
    RuzaRaduTable& block = *view->ruzaRaduTable;
    // With no reviews, the block holds only its button and is 53 points tall.
    EXPECT_TRUE(block.cellHeightArray().empty()) << "no reviews yet";
    EXPECT_EQ(block.ruzaRaduButton->currentTitle(), world.context->text("pleaseRuzaRadu"));
    EXPECT_FLOAT_EQ(block.totalHeight(), 53);

    // Write, not logged in: the form of a restaurant.
    const size_t start = codes().size();
    // start marks where this journey's codes begin.
    ASSERT_TRUE(world.driver.tap(*block.ruzaRaduButton));
    world.driver.settle(1);
    auto* form = top<PublishRuzaRaduView>();
    ASSERT_TRUE(form);
    type(*form, "点心很精致，虾饺皮薄馅多，凤爪入味，环境是老广州的味道，");
    // Index 3 is the fourth star, logged as SGA-4 and sent as starLevel 8.
    world.driver.tap(*form->levelImageView->levelButtonArray[3]);
    kit::Slider& taste = *form->sliders.at("taste");
    // Slider value 4 is taste 5, which is sent under 08.
    taste.setValue(4);
    taste.sendActions(kit::ControlEventValueChanged);
    form->priceTextField->becomeFirstResponder();
    form->priceTextField->insertText("68");
    form->recommendFoodTextField->becomeFirstResponder();
    form->recommendFoodTextField->insertText("虾饺");
    form->topBgView->setContentOffset({0, 0});  // back up to the stars, as a person scrolls
    // Focusing the tag field opens the panel; boxes 1 and 4 come back as friendParty and
    // familyParty.
    form->fenWeiTextField->becomeFirstResponder();
    world.driver.tap(*form->checkBoxButtonArray[1]);
    world.driver.tap(*form->checkBoxButtonArray[4]);
    world.driver.settle(1);
    ASSERT_TRUE(world.driver.screenshot(shot("review_form_tags.png")));
    world.driver.tap(*form->fenWeiOkButton);
    world.driver.settle(1);
    ASSERT_TRUE(world.driver.screenshot(shot("review_form.png")));
    auto session = std::dynamic_pointer_cast<kit::RecordingDictationSession>(form->recognizer);
    ASSERT_TRUE(session);
    world.driver.settle(1);
    ASSERT_TRUE(world.driver.tap(*form->microphoneButton));
    session->speak("下次还来");
    session->end(0);
    EXPECT_EQ(form->contentTextView->text(), "点心很精致，虾饺皮薄馅多，凤爪入味，环境是老广州的味道，下次还来");

    // Send: the prompt, then a login that comes back to the form and sends with the session.
    form->rightButtonItemClicked(nullptr);
    world.driver.settle(1);
    // Not logged in, so sending brings up the login prompt instead of a request.
    auto* prompt = top<LoginRegisterView>();
    ASSERT_TRUE(prompt);
    world.driver.tap(*prompt->loginButton);
    world.driver.settle(1);
    auto* login = top<UserLoginViewController>();
    ASSERT_TRUE(login);
    login->phoneNumTextField()->becomeFirstResponder();
    login->phoneNumTextField()->insertText(kPhone);
    login->passwordTextField()->becomeFirstResponder();
    login->passwordTextField()->insertText(kPassword);
    // A successful login returns to the form, which then sends the review under the session.
    login->loginBtnClicked();
    settle();
    settle();
    world.driver.advance(2.5);  // the stamp settles in its corner
    settle();
    EXPECT_EQ(world.driver.topScreen(), screen.get());
    // list comes from opening the detail, and c from the creation.
    ASSERT_EQ(reviewOps(), (std::vector<std::string>{"list", "c"}));
    auto sent = reviews.reviews("t1");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].userId, 77) << "created with the session";
    EXPECT_EQ(sent[0].fields.at("08"), "5");
    EXPECT_EQ(sent[0].fields.at("07"), "68");
    EXPECT_EQ(sent[0].fields.at("0b"), "虾饺");
    EXPECT_EQ(sent[0].fields.at("0e"), world.context->text("friendParty") + "," + world.context->text("familyParty"));
    EXPECT_EQ(sent[0].starLevel, 8);

    // The block shows the own review and offers a new feeling.
    ASSERT_EQ(block.cellHeightArray().size(), 2u);
    EXPECT_EQ(block.ruzaRaduButton->currentTitle(), world.context->text("newFeeling"));
    EXPECT_EQ(poi->property, 1);
    auto own = poi->getTheHotestRuzaRaduOrNewestRuzaRadu();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->author, "阿明");
    kit::Rect blockFrame = view->ruzaRaduBorderView->frame();
    // Scrolls so the block sits 60 points below the top, with the offset never below zero.
    view->scrollView()->setContentOffset({0, std::max(0.0f, blockFrame.origin.y - 60)});
    world.driver.settle(1);
    ASSERT_TRUE(world.driver.screenshot(shot("review_block.png")));

    // Edit: the own review comes back; the change goes as an update after the rewrite question.
    world.driver.tap(*block.ruzaRaduButton);
    world.driver.settle(1);
    form = top<PublishRuzaRaduView>();
    // With an own review, the button opens the form as an update, filled with that review's text.
    ASSERT_TRUE(form && form->isUpdate);
    EXPECT_EQ(form->contentTextView->text(), *own->content);
    type(*form, *own->content + "服务也周到。");
    form->rightButtonItemClicked(nullptr);
    world.driver.settle(1);
    ASSERT_EQ(world.driver.alerts().size(), 1u);
    EXPECT_EQ(world.driver.alerts()[0]->message(), world.context->text("rewriteOldRuzaRadu"));
    // Button 1 confirms the rewrite, which is sent as u.
    world.driver.tapAlertButton(1);
    settle();
    world.driver.advance(2.5);
    settle();
    EXPECT_EQ(world.driver.topScreen(), screen.get());
    EXPECT_EQ(reviewOps(), (std::vector<std::string>{"list", "c", "u"}));
    EXPECT_EQ(reviews.review(sent[0].uid)->content, *own->content + "服务也周到。");

    // An edit given up: the abandoned change is kept aside, the next edit starts from the review.
    auto saved = poi->getTheHotestRuzaRaduOrNewestRuzaRadu();
    world.driver.tap(*block.ruzaRaduButton);
    world.driver.settle(1);
    form = top<PublishRuzaRaduView>();
    ASSERT_TRUE(form);
    type(*form, *saved->content + "改了一半");
    form->leftButtonItemClicked();
    world.driver.settle(1);
    EXPECT_EQ(world.driver.alerts()[0]->message(), world.context->text("giveUpModifyRuzaRadu"));
    // Button 1 confirms giving up.
    world.driver.tapAlertButton(1);
    world.driver.settle(1);
    EXPECT_EQ(world.driver.topScreen(), screen.get());
    auto* drafts = world.context->ruzaRaduStampDic(true);
    // Drafts are keyed by place uuid and user id: t1 and 77.
    ASSERT_TRUE(drafts && drafts->count("t1_77"));
    EXPECT_EQ(*drafts->at("t1_77").object<RuzaRadu>()->content, *saved->content + "改了一半");
    world.driver.tap(*block.ruzaRaduButton);
    world.driver.settle(1);
    form = top<PublishRuzaRaduView>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->contentTextView->text(), *saved->content) << "an edit works on the review as saved";
    // No request was sent for the abandoned edit or the reopened form.
    EXPECT_EQ(reviewOps().size(), 3u);

    // Codes expected in order through the journey; only this prefix is compared, so later codes
    // may follow.
    const std::vector<std::string> expected = {"SEO", "SG", "SGB", "SGA-4", "SGD", "SGC", "SGL", "SGI", "SGJ",
                                               "SGS", "SGM", "SGR", "SH", "SHA"};
    auto journey = codesFrom(start);
    ASSERT_GE(journey.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(journey.begin(), journey.begin() + static_cast<long>(expected.size())), expected);
}

}  // namespace
