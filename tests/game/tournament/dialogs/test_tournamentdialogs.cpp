// The ended, lead, new and overtake dialogs on the default layout (and layouts of the case's own):
// their rows, texts and buttons, and how each finishes.
#include "tournamentdialogskit.h"

#include "common/gamestate.h"
#include "common/messagebox.h"
#include "common/shellstate.h"
#include "gfx/gfxsprite.h"
#include "common/worldtable.h"
#include "common/xmlrelease.h"
#include "engine/engine.h"
#include "game/mission/missionscreen.h"
#include "gui/guitext.h"
#include "platform/netpresence.h"
#include "recordingdesktop.h"
#include "shell/tournamentscreens.h"
#include "tournament/friendrow.h"
#include "tournament/tournamentended.h"
#include "tournament/tournamenteventmanager.h"
#include "tournament/tournamentlead.h"
#include "tournament/tournamentnavigation.h"
#include "tournament/tournamentnew.h"
#include "tournament/tournamentovertake.h"
#include "ui/guibuttonex.h"
#include "ui/guilist.h"
#include "ui/guislider.h"
#include "ui/dialogsmanager.h"
#include "ui/tooltip.h"

namespace
{
    using namespace tournamentdialogstest;

    // The engine's internet test, switchable, without a window.
    class cTestEngine : public Engine::iEngine
    {
    public:
        Engine::iWindow* getWindowHandle() const override { return nullptr; }
        void* getInstanceHandle() const override { return nullptr; }
        // Reads the public flag on each call, so a test can go offline while a dialog is already
        // open.
        bool isInternetConnected() override { return online; }
        bool online = true;
    };

    // The game's notices, recorded.
    std::vector<std::string> s_notices;
    // The message box hook takes a plain function, which cannot capture a test's locals; hence the
    // file-level list, which a test clears before it installs the hook.
    void recordNotice(const std::string& text)
    {
        s_notices.push_back(text);
    }

    class TournamentDialogs : public TournamentDialogsTest
    {
    protected:
        void TearDown() override
        {
            // appMode is global and outlives the fixture, so a battle mode set by one test would
            // leak into the next without this.
            appMode = 0;
            m_desktop.reset();
            TournamentDialogsTest::TearDown();
        }

        // The defaults feed the expected texts: place 1 and score 2500 give "1-2500" in the lead
        // dialog, and uid 7 identifies the player's row in the ended dialog.
        sTournamentEventData record(std::vector<sTournamentUser> users, int place = 1, int score = 2500)
        {
            sTournamentEventData data;
            data.users = std::move(users);
            data.uid = 7;
            data.user.name = "Me";
            data.place = place;
            data.score = score;
            return data;
        }
        // Gives null when no dialog is open or when it has another type. Each show call replaces
        // the current dialog, so tests fetch the pointer again after one.
        template <class T>
        T* current()
        {
            return dynamic_cast<T*>(m_queue->getCurrentDialog());
        }
        std::wstring textOf(cDialog& dialog, int id)
        {
            auto* text = dynamic_cast<guiText*>(dialog.findObject(id));
            return text ? text->getText() : L"(none)";
        }

        // The content, then the desktop that records the browser.
        void startOnline()
        {
            start();
            m_desktop = std::make_unique<qmtest::cRecordingDesktop>();
        }

        // GoogleTest builds a new fixture for each test, so the engine starts online again even
        // after a test has switched it off.
        cTestEngine m_engine;
        std::unique_ptr<qmtest::cRecordingDesktop> m_desktop;
    };

    // Centres of the default layout's buttons, relative to the dialog.
    constexpr int kCloseX = 300, kCloseY = 388;
    // These centres also fit the lead test's own layout, whose buttons start at 60,310 and
    // 200,310: 60 + 60 = 120, 200 + 60 = 260 and 310 + 22 = 332. Moving the buttons there means
    // changing the clicks too.
    constexpr int kFeedX = 120, kFeedY = 332;
    constexpr int kTweetX = 260, kTweetY = 332;

    // Three participants and the player make four rows. Row ids count from 1 in list order, and
    // the player's row comes last with place 0, although the record itself says place 1.
    TEST_F(TournamentDialogs, EndedListsTheParticipantsAndThePlayerLast)
    {
        start();
        m_queue->showEndedDialog(record({participant("Ann", 1, 300, 50), participant("Bob", 2, 200, 20), participant("Cid", 3, 100)}));
        auto* ended = current<cTournamentEnded>();
        ASSERT_NE(ended, nullptr);
        auto* list = dynamic_cast<guiList*>(ended->findObject(cTournamentEnded::kListId));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getItemCount(), 4u);
        for (int i = 0; i < 4; ++i)
        {
            auto* row = dynamic_cast<cFriend*>(list->getItem(i));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->getId(), i + 1);
            EXPECT_EQ(row->isPlayer(), i == 3);
            EXPECT_EQ(row->getPlace(), i < 3 ? i + 1 : 0);
        }
        EXPECT_EQ(dynamic_cast<cFriend*>(list->getItem(0))->getUser().name, "Ann");
        EXPECT_EQ(dynamic_cast<cFriend*>(list->getItem(3))->getUserId(), 7);
        // The dialog has to survive a reload and stay on screen. The row and list pointers taken
        // above are not used after this point.
        m_queue->reloadDialogs();
        EXPECT_TRUE(queueFrame());
        EXPECT_FALSE(backFrame()) << "the back key closes it";
        EXPECT_EQ(m_queue->getState(), cTournamentNotificationQueue::kNothing);

        // Without participants only the player's row, number 1.
        cTournamentEnded alone(getExistingXml("game/tournament_notification.xml"), record({}));
        auto* single = dynamic_cast<guiList*>(alone.findObject(cTournamentEnded::kListId));
        ASSERT_NE(single, nullptr);
        ASSERT_EQ(single->getItemCount(), 1u);
        EXPECT_EQ(single->getItem(0)->getId(), 1);
        // This dialog was built by hand, outside the queue, so nothing has shown it yet and it
        // would not be on screen for the click.
        alone.show(true);
        // The result is true although the click closes the dialog, unlike clickQueue, which gives
        // false then. That is why isShown() is checked separately.
        EXPECT_TRUE(clickDialog(alone, kCloseX, kCloseY));
        EXPECT_FALSE(alone.isShown());
    }

    TEST_F(TournamentDialogs, EndedWithMoreRowsThanFitScrollsUpAndDownWithItsKnobOnTheRowsPanel)
    {
        start();
        std::vector<sTournamentUser> users;
        // P0 to P5 get places 1 to 6 and scores 600 down to 100. With the player's row that makes
        // 7 x 66 = 462 units, 192 more than the 270 the list can show, so there is room for the
        // drags below.
        for (int i = 0; i < 6; ++i)
            users.push_back(participant(("P" + std::to_string(i)).c_str(), i + 1, 600 - i * 100));
        cTournamentEnded ended(getExistingXml("game/tournament_notification.xml"), record(users));
        auto* list = dynamic_cast<guiList*>(ended.findObject(cTournamentEnded::kListId));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getItemCount(), 7u) << "seven 66-unit rows do not fit the list's 270";
        guiSlider* slider = list->getSlider();
        ASSERT_NE(slider, nullptr);
        ASSERT_TRUE(slider->isVisible());
        EXPECT_TRUE(slider->isVertical()) << "the knob runs along the vertical list";
        ended.show(true);
        ownerFrame(ended);

        // A drag of 100 units over the rows (the list's corner is at 40, 76 of the dialog).
        auto drag = [&](int fromY, int toY) {
            // The x lies 200 units inside the list, on the rows themselves, so the list is dragged
            // by its content and not by the knob.
            const int x = kLeft + 40 + 200;
            move(x, kTop + fromY);
            press(x, kTop + fromY);
            ownerFrame(ended);
            // The way is split into ten moves with a frame after each, so the list sees a gradual
            // drag. From 296 to 196 the pointer goes 286, 276 and so on to 196.
            for (int step = 1; step <= 10; ++step)
            {
                move(x, kTop + fromY + (toY - fromY) * step / 10);
                ownerFrame(ended);
            }
            release(x, kTop + toY);
            ownerFrame(ended);
            // The list may go on moving after the release. The loop waits until the slider is
            // idle, but for 600 frames at most, so a slider that never settles fails the test and
            // does not hang it.
            for (int i = 0; i < 600 && !slider->isIdle(); ++i)
                ownerFrame(ended);
            // A fatal assertion leaves just the lambda, not the test, so the calls below are
            // wrapped in ASSERT_NO_FATAL_FAILURE to stop there as well.
            ASSERT_TRUE(slider->isIdle());
        };
        ASSERT_EQ(list->getScroll(), 0.0f);
        ASSERT_NO_FATAL_FAILURE(drag(76 + 220, 76 + 120));
        const float scrolled = list->getScroll();
        EXPECT_GT(scrolled, 1.0f) << "a drag up shows the lower rows";
        // From 136 to 236 is the same 100 units the other way. The check compares with the earlier
        // scroll and does not demand exactly 0, because the list may still move on after the
        // release.
        ASSERT_NO_FATAL_FAILURE(drag(76 + 60, 76 + 160));
        EXPECT_LT(list->getScroll(), scrolled) << "a drag down brings the upper rows back";

        // At the end of its track the knob is still on the rows' panel, (24, 64) to (576, 354)
        // of the dialog; the knob is 36 x 40.
        slider->setValue(slider->getMax());
        // The layer is read after a frame, so that the drawn knob has followed the new value.
        ownerFrame(ended);
        ASSERT_NE(slider->getCurrentLayer(), nullptr);
        // The knob's drawn corner: its point less its hotspot (which centres it on the value).
        gfxSprite* layer = slider->getCurrentLayer();
        const Engine::cVector2 knob = layer->getPosition() + slider->getOffset() -
                                      Engine::cVector2(static_cast<float>(layer->getHotspot().x), static_cast<float>(layer->getHotspot().y));
        // With the knob's size taken off, its corner may lie between 64 and 354 - 40 = 314 down
        // the dialog, and at most 576 - 36 = 540 across.
        EXPECT_GE(knob.y, kTop + 64.0f);
        EXPECT_LE(knob.y + 40.0f, kTop + 354.0f);
        EXPECT_LE(knob.x + 36.0f, kLeft + 576.0f);
    }

    TEST_F(TournamentDialogs, LeadFillsItsTextsAndSharesWithoutClosing)
    {
        // The feed text asks for three numbers and a name, but the dialog supplies two numbers,
        // the place and the score. The third %d must therefore stay as it is and not read a
        // missing argument. The two person elements are empty, yet both rows are expected.
        m_layout = "<tournament_notification>"
                   "<tournament_lead autocenter=\"1\" bounding_box=\"600,440\">"
                   "<btnfacebook><button><out texture=\"button_blue_s_out\" position=\"60,310\"/></button>"
                   "<message body=\"%d-%d-%s-%d\"/></btnfacebook>"
                   "<btntwitter><button><out texture=\"button_blue_s_out\" position=\"200,310\"/></button>"
                   "<message body=\"only %d\"/></btntwitter>"
                   "<first_person/><second_person/>"
                   "<message font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" localized=\"0\" string=\"Ahead of %s!\" "
                   "size=\"520,40\" color=\"FF000000\" position=\"40,250\"/>"
                   "<btnright><button><out texture=\"button_blue_m_out\" position=\"210,360\"/></button></btnright>"
                   "</tournament_lead></tournament_notification>";
        // This second layout has no Twitter element, and its Facebook element has a message but no
        // button description; the button object is still expected to exist.
        writeData("test/lead.xml", "<doc><tournament_lead><btnfacebook><message body=\"x\"/></btnfacebook></tournament_lead></doc>");
        startOnline();
        m_queue->showLeadDialog(record({participant("Ann", 2, 2400)}));
        auto* lead = current<cTournamentLead>();
        ASSERT_NE(lead, nullptr);
        EXPECT_EQ(lead->getFacebookText(), L"1-2500-Ann-%d") << "two numbers and the name, once each";
        // A text with a single placeholder gets the first number, the place, and not the score.
        EXPECT_EQ(lead->getTwitterText(), L"only 1");
        EXPECT_NE(lead->findObject(cTournamentLead::kPlayerRowId), nullptr);
        EXPECT_NE(lead->findObject(cTournamentLead::kRunnerUpRowId), nullptr);

        // The share buttons open the browser and keep the dialog open; close closes it.
        EXPECT_TRUE(clickQueue(kFeedX, kFeedY));
        EXPECT_TRUE(clickQueue(kTweetX, kTweetY));
        ASSERT_EQ(m_desktop->opened.size(), 2u);
        // The tweet must start right after "text=", which is 5 characters long, with its space
        // encoded as %20. Should neither string be found, npos and npos + 5 still differ, so the
        // check fails as it should.
        EXPECT_EQ(m_desktop->opened[1].find("only%201"), m_desktop->opened[1].find("text=") + 5);
        EXPECT_FALSE(clickQueue(kCloseX, kCloseY));

        // A layout without the Twitter button: none, and no text for it.
        cTournamentLead feedOnly(getExistingXml("test/lead.xml"), record({participant("Ann", 2, 2400)}));
        EXPECT_EQ(feedOnly.findObject(cTournamentLead::kTwitterId), nullptr);
        EXPECT_NE(feedOnly.findObject(cTournamentLead::kFacebookId), nullptr);
        EXPECT_TRUE(feedOnly.getTwitterText().empty());
        EXPECT_EQ(feedOnly.getFacebookText(), L"x");

        // Without participants: no runner-up's row, the name is empty.
        m_queue->showLeadDialog(record({}));
        // The earlier lead dialog was closed by the click above, so the old pointer must not be
        // used; this fetches the new one.
        lead = current<cTournamentLead>();
        EXPECT_EQ(lead->findObject(cTournamentLead::kRunnerUpRowId), nullptr);
        // The empty name leaves its two dashes side by side, and the numbers keep their positions.
        EXPECT_EQ(lead->getFacebookText(), L"1-2500--%d");
    }

    TEST_F(TournamentDialogs, LeadOnTheDefaultLayout)
    {
        start();
        m_queue->showLeadDialog(record({participant("Ann", 2, 2400)}));
        auto* lead = current<cTournamentLead>();
        ASSERT_NE(lead, nullptr);
        // The default texts are searched for the name and the score and not compared whole, so
        // their wording may change without breaking this test.
        EXPECT_NE(lead->getFacebookText().find(L"Ann"), std::wstring::npos);
        EXPECT_NE(lead->getTwitterText().find(L"2500"), std::wstring::npos);
        EXPECT_TRUE(queueFrame());
        EXPECT_FALSE(backFrame());
    }

    TEST_F(TournamentDialogs, NewShowsTheTournamentHintOrTheOfflineMessage)
    {
        startOnline();
        // The tooltip queue is a local object registered with the game, so it has to be
        // unregistered before the test returns; otherwise the game would keep a dangling pointer.
        cToolTip tips;
        setToolTip(&tips);
        m_queue->showNewDialog(record({}));
        auto* dialog = current<cTournamentNew>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(dialog->findObject(cTournamentNew::kParticlesId), nullptr);
        constexpr int kButtonX = 300, kButtonY = 308;
        // Two presses show that the hint comes each time and not just once. The queue is cleared
        // after each, so the second check cannot pass on the first press's hint, and the offline
        // check starts from an empty queue.
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_TRUE(clickQueue(kButtonX, kButtonY));
            EXPECT_TRUE(tips.isQueued(cTournamentNew::kTournamentTip)) << "press " << i;
            tips.clearQueue();
        }
        s_notices.clear();
        setMessageBoxHook(&recordNotice);
        m_engine.online = false;
        // Offline, the press leads to a notice in place of the hint, and the dialog stays open as
        // it does online.
        EXPECT_TRUE(clickQueue(kButtonX, kButtonY));
        setMessageBoxHook(nullptr);
        EXPECT_FALSE(tips.isQueued(cTournamentNew::kTournamentTip));
        EXPECT_EQ(s_notices.size(), 1u) << "the no-network message";
        EXPECT_FALSE(clickQueue(kCloseX, kCloseY));
        setToolTip(nullptr);
    }

    TEST_F(TournamentDialogs, TheNewTournamentsButtonInABattleLeavesTheMessageCentreForTheTournaments)
    {
        startOnline();
        // The installed screens are global too; the empty set installed at the end takes them out
        // again.
        installShellTournamentScreens();
        cToolTip tips;
        setToolTip(&tips);
        cMessageCenter& center = openCenter();
        m_queue->showNewDialog(record({}));
        constexpr int kButtonX = 300, kButtonY = 308;
        // Hiding may take several frames, so 30 manager frames run before the question is asked.
        // Each call therefore also moves the dialogs forward; it is more than a plain query.
        const auto centreOpen = [&] {
            for (int i = 0; i < 30; ++i)
                managerFrame();
            return g_dialogsManager->isOpen(&center);
        };
        // Over the main menu the button only shows its hint.
        appMode = kModeMainMenu;
        EXPECT_TRUE(clickQueue(kButtonX, kButtonY));
        EXPECT_TRUE(centreOpen());

        // The battle screen (its mission built, running) takes the button to the tournaments:
        // over a battle that hides the message centre.
        {
            cMissionScreen battle;
            // The running mission is a raw pointer to this block's local screen, so it is cleared
            // before the closing brace destroys the screen.
            setRunningMission(&battle);
            appMode = kModeMission;
            EXPECT_TRUE(clickQueue(kButtonX, kButtonY));
            EXPECT_TRUE(tips.isQueued(cTournamentNew::kTournamentTip));
            EXPECT_FALSE(centreOpen());
            setRunningMission(nullptr);
        }
        // The battle screen gone, nobody listens.
        m_center->show();
        // The battle hid the message centre, so it was shown again first. appMode is still the
        // mission mode here: what has changed is that the battle screen no longer exists, and so
        // the centre stays open.
        EXPECT_TRUE(clickQueue(kButtonX, kButtonY));
        EXPECT_TRUE(centreOpen());
        installTournamentScreens({});
        setToolTip(nullptr);
    }

    TEST_F(TournamentDialogs, OvertakeRemembersTheChoiceAndStartsTheTournamentMission)
    {
        start();
        m_queue->showOvertakeDialog(record({participant("Ann", 2, 2600)}, 3));
        auto* overtake = current<cTournamentOvertake>();
        ASSERT_NE(overtake, nullptr);
        EXPECT_NE(overtake->findObject(cTournamentOvertake::kOvertakerRowId), nullptr);
        EXPECT_NE(overtake->findObject(cTournamentOvertake::kPlayerRowId), nullptr);

        constexpr int kBoxX = 80, kBoxY = 282;
        EXPECT_TRUE(clickQueue(kBoxX, kBoxY));
        // The fallback of -1 tells a stored value from a missing one: the first click must write 1
        // and the second must write 0, not remove the entry.
        EXPECT_EQ(m_state->getInt("ignore_overtake", -1), 1);
        EXPECT_TRUE(clickQueue(kBoxX, kBoxY));
        EXPECT_EQ(m_state->getInt("ignore_overtake", -1), 0);

        // Play without a tournament manager starts nothing and closes.
        constexpr int kPlayX = 190, kPlayY = 388;
        // The result is false at once, because the dialog closes within the click's own frame when
        // there is no tournament to start.
        EXPECT_FALSE(clickQueue(kPlayX, kPlayY));
        EXPECT_NE(appMode, kModeMission);

        // With the manager: the tournament world and mission, the battle mode; finished on the
        // next step.
        auto manager = std::make_unique<cTournamentEventManager>();
        // The manager is handed to nobody; building it is enough for the dialog to find it. Its
        // mission number, 4, is what the game state must report as the current mission after the
        // click.
        manager->m_missionNumber = 4;
        m_queue->showOvertakeDialog(record({participant("Ann", 2, 2600)}, 3));
        overtake = current<cTournamentOvertake>();
        // Here the click still returns true, although the dialog has already hidden itself; the
        // queue lets go of it on the following frame, which is why overtake can still be read
        // below.
        EXPECT_TRUE(clickQueue(kPlayX, kPlayY));
        EXPECT_TRUE(overtake->isMissionStarted());
        EXPECT_FALSE(overtake->isShown());
        EXPECT_EQ(appMode, kModeMission);
        EXPECT_TRUE(m_state->isTournamentBattle());
        EXPECT_EQ(m_state->getCurrentWorld(), getWorldIndex(cTournamentOvertake::kTournamentWorld));
        EXPECT_EQ(m_state->getCurrentMission(), 4);
        EXPECT_FALSE(queueFrame());
        manager.reset();

        // The close button closes without starting anything.
        appMode = 0;
        // appMode was set back to 0 before this, so the last check can tell whether closing
        // started a battle. An empty record also shows that the overtaker's row is left out when
        // there is no participant.
        m_queue->showOvertakeDialog(record({}));
        EXPECT_EQ(current<cTournamentOvertake>()->findObject(cTournamentOvertake::kOvertakerRowId), nullptr);
        // The close button is on the same line as Play, further right: 410 against 190.
        EXPECT_FALSE(clickQueue(410, kPlayY)) << "the right button";
        EXPECT_EQ(appMode, 0);
    }
}
