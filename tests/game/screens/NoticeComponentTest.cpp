// The notice dialog in its two forms, and the game flow's notices that go through it.
#include "engine/platform/Localization.h"
#include "game/screens/NoticeComponent.h"
#include "tests/game/screens/ScreensFixture.h"

#include <vector>

using NoticeTest = ScreensTest;

// Both passes expect the same outcome, one call of the action, so pressing the close button must
// do what OK does and not merely dismiss the notice. The action captures locals by reference,
// which works because the button is pressed before the pass ends.
TEST_F(NoticeTest, TheOneButtonFormShowsOkAndItsCloseButtonCountsAsOk) {
    for (bool byClose : {false, true}) {
        int oks = 0;
        bool closedFirst = false;
        auto* notice = NoticeComponent::CreateAndPopYes("save success", [&] {
            ++oks;
            // Sampled inside the action, because once the press has returned the dialog is gone in
            // either order. An action that opens another dialog relies on this order: the notice
            // must already be off the stack.
            closedFirst = !HasDialog();
        });
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(TopDialog<NoticeComponent>(), notice);
        EXPECT_TRUE(Shown(notice->ndYesParent));
        EXPECT_FALSE(Shown(notice->ndYesNoParent));
        EXPECT_TRUE(Shown(notice->ndClose));
        EXPECT_EQ(Label(notice->lbInfo), "save success");
        EXPECT_EQ(Label(notice->lbOk), "OK") << "the translation of ok_title";
        if (byClose) notice->CloseClicked();
        else notice->OkClicked();
        EXPECT_EQ(oks, 1);
        EXPECT_TRUE(closedFirst) << "the dialog closes before its action runs";
    }
}

TEST_F(NoticeTest, TheTwoButtonFormHasNoCloseButtonAndRunsTheAnswerChosen) {
    // One row per button: with confirm true the Yes side is pressed and the counts must be 1 and
    // 0, with false they must be 0 and 1. Checking both counts also catches a press that runs both
    // actions.
    struct Case {
        bool confirm;
        int oks, nos;
    };
    for (const Case& c : {Case{true, 1, 0}, Case{false, 0, 1}}) {
        int oks = 0, nos = 0;
        auto* notice = NoticeComponent::CreateAndPopYesNo("清空当前砖块，确认？", "Yes", "No", [&] { ++oks; },
                                                          [&] { ++nos; });
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(Shown(notice->ndYesNoParent));
        EXPECT_FALSE(Shown(notice->ndYesParent));
        EXPECT_FALSE(Shown(notice->ndClose));
        EXPECT_EQ(Label(notice->lbYes), "Yes");
        EXPECT_EQ(Label(notice->lbNo), "No");
        EXPECT_EQ(Label(notice->lbInfo), "清空当前砖块，确认？");
        if (c.confirm) notice->ConfirmClicked();
        else notice->CancelClicked();
        EXPECT_EQ(oks, c.oks);
        EXPECT_EQ(nos, c.nos);
        // Checked in each pass, so the second question starts on an empty stack.
        EXPECT_FALSE(HasDialog());
    }
}

// Both forms accept null in place of an action, and a press must then skip the call. The single
// check at the end covers both notices, since a first one left open would still be on the stack.
TEST_F(NoticeTest, ANoticeWithoutActionsSimplyCloses) {
    auto* yes = NoticeComponent::CreateAndPopYes("You win", nullptr);
    ASSERT_NE(yes, nullptr);
    yes->CloseClicked();
    auto* yesNo = NoticeComponent::CreateAndPopYesNo("修改将清空当前砖块，确认？", "Yes", "No", nullptr, nullptr);
    ASSERT_NE(yesNo, nullptr);
    yesNo->CancelClicked();
    EXPECT_FALSE(HasDialog());
}

TEST_F(NoticeTest, EveryMessageOfTheGameIsShownAsWritten) {
    const std::vector<std::string> messages = {
        "You win",
        "Login Failed, Please Try Again!",
        "Upload Success!\nAfter approval, your level will be displayed in the challenge lobby",
        "Connection Error, Please Try Again!",
        "save success",
        "save failed:timeout",
        "Level 101 written to\n/home/player/projects/mirelo/resources/Mirelo/Prefabs/Levels/Level 101.json",
        Localization::Translate("contact_no_address"),
        Localization::Translate("SaveFailed"),
        Localization::Translate("SaveUnreadable"),
    };
    for (const std::string& message : messages) {
        auto* notice = NoticeComponent::CreateAndPopYes(message, nullptr);
        ASSERT_NE(notice, nullptr) << message;
        EXPECT_EQ(Label(notice->lbInfo), message);
        // The label holds the full string even when its rectangle is too low to draw it, so
        // comparing the text alone would miss a clipped message. This compares the lines drawn
        // with the lines the text needs.
        EXPECT_TRUE(ShowsEveryLine(notice->lbInfo)) << "cut short: " << message;
        notice->OkClicked();
    }
    EXPECT_FALSE(HasDialog());
}

TEST_F(NoticeTest, TheGameFlowsNoticesComeThroughTheNoticeDialog) {
    int yes = 0;
    PlayScreens* screens = Seam<PlayScreens>::Get();
    ASSERT_NE(screens, nullptr);
    screens->ShowNotice("all_completed", [&] { ++yes; });
    auto* notice = TopDialog<NoticeComponent>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Label(notice->lbInfo), Localization::Translate("all_completed"));
    // If the lookup gave back the key itself, both sides of the comparison above would be
    // "all_completed" and it would pass. This line rules that out.
    EXPECT_NE(Label(notice->lbInfo), "all_completed") << "the key is translated";
    // Showing the notice must not run the action; only the press below may raise the count to 1.
    EXPECT_EQ(yes, 0);
    notice->OkClicked();
    EXPECT_EQ(yes, 1);

    // Unlike ShowNotice, this takes finished text and not a key, so the label must match it letter
    // for letter.
    screens->ShowNoticeText("save failed:disk full");
    notice = TopDialog<NoticeComponent>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Label(notice->lbInfo), "save failed:disk full");
}
