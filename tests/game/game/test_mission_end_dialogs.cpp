// The battle's small dialogs on the default content: the buy-hero texts, the bonus
// confirmation, the rate-me offer and answers, and the next-mission results dialog.
#include "missionscreenkit.h"

#include "config/stringmanager.h"
#include "events/eventinfo.h"
#include "game/animatedtext.h"
#include "game/mission/bonusdialog.h"
#include "game/mission/buyherodlg.h"
#include "game/mission/nextmission.h"
#include "game/mission/rateme.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "textencoding.h"
#include "ui/guibuttonex.h"
#include "common/xmldocuments.h"
#include "common/xmlrelease.h"
#include "xml/xml.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace
{
    using namespace missionscreentest;
    using namespace dialogtest;

    // The dialogs are driven here without the dialogs manager, so a test passes input and draws by
    // hand, and nothing moves on between two calls of dialogFrame.
    class EndDialogsTest : public MissionScreenTest
    {
    protected:
        // One frame of a dialog alone: input, then drawing.
        bool dialogFrame(cDialog& dialog)
        {
            beginFrame();
            const bool fired = dialog.processInput(kFrame);
            dialog.draw();
            return fired;
        }
        // A click at a point of the dialog (its corner plus the point).
        bool clickAt(cDialog& dialog, float x, float y)
        {
            // Points are given relative to the dialog's corner, so the clicks hold wherever the
            // layout places the dialog on the screen.
            const int px = static_cast<int>(dialog.getPosition().x + x);
            const int py = static_cast<int>(dialog.getPosition().y + y);
            press(px, py);
            bool fired = dialogFrame(dialog);
            release(px, py);
            // The press and the release need a frame each, and either may report the hit. The
            // frame call stands left of the || on purpose: the other way round, a hit on the press
            // would skip the release frame.
            fired = dialogFrame(dialog) || fired;
            return fired;
        }
    };

    // The callbacks capture nothing and report through this global, so each test sets it before
    // use. The bonus test counts calls in it from 0; the next-mission test stores the callback's
    // argument, with -1 for no call.
    int g_called = -1;
}

TEST_F(EndDialogsTest, TheBuyHeroDialogStatesThePriceAndOffersWhatTheStarsAllow)
{
    {
        // The inner block closes the stream, and so flushes the file, before the layout is opened
        // for reading below.
        std::ofstream layout(dataFolder() + "/game/buy_hero.xml");
        layout << "<buy_hero autocenter=\"1\" bounding_box=\"400,300\">"
                  "<description font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" string=\"Costs %d (%n%%); you have %d %d\" position=\"0,0\"/>"
                  "<insufficient font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" string=\"Short: %d %s\" position=\"0,40\"/>"
                  "<btnleft><button><out texture=\"button_green_m_out\" position=\"0,200\"/></button></btnleft>"
                  "<btnright><button><out texture=\"button_red_m_out\" position=\"200,200\"/></button></btnright>"
                  "<btnclose><button><out texture=\"button_red_s_out\" position=\"300,0\"/></button></btnclose>"
                  "<btncenter><button><out texture=\"button_green_m_out\" position=\"100,200\"/></button></btncenter>"
                  "<btnrightcenter><button><out texture=\"button_gold_m_out\" position=\"100,200\"/></button></btnrightcenter>"
                  "</buy_hero>";
    }
    start();
    Engine::iXML* node = openDataXml("game/buy_hero.xml");
    ASSERT_NE(node, nullptr);
    cBuyHeroDlg dialog(node);
    // The node is released before the first show, so whatever the dialog needs from the layout
    // must have been read in its constructor.
    releaseXml(node);
    // Exactly the price is enough, one star less is not. The texts show that placeholders are
    // filled one by one and not by printf: the first %d takes the price, the second the stars,
    // while a third %d, %n%% and %s stay as they are. The short text names the full price of 25,
    // not the one missing star.
    struct
    {
        int stars;
        bool enough;
        const wchar_t* text;
    } cases[] = {
        {25, true, L"Costs 25 (%n%%); you have 25 %d"},
        {24, false, L"Short: 25 %s"},
        {300, true, L"Costs 25 (%n%%); you have 300 %d"},
    };
    dialog.setPrice(25);
    for (const auto& c : cases)
    {
        // The stars change before each show because show picks the widgets and fills the texts.
        // The 300 case follows two earlier shows, so it also proves the text is built from the
        // layout's string again: filling the old result would give "you have 25 300".
        m_state->setStars(c.stars);
        dialog.show(true);
        EXPECT_EQ(dialog.getDescription()->isVisible(), c.enough) << c.stars;
        EXPECT_EQ(dialog.getLeftButton()->isVisible(), c.enough) << c.stars;
        EXPECT_EQ(dialog.getInsufficient()->isVisible(), !c.enough) << c.stars;
        EXPECT_EQ(dialog.getRightCenterButton()->isVisible(), !c.enough) << c.stars;
        EXPECT_FALSE(dialog.getCenterButton()->isVisible());
        EXPECT_FALSE(dialog.getCloseButton()->isVisible());
        EXPECT_EQ((c.enough ? dialog.getDescription() : dialog.getInsufficient())->getText(), c.text);
        dialog.show(false);
    }
}

TEST_F(EndDialogsTest, TheBonusButtonRunsTheActionAndAnyPressCloses)
{
    start();
    cBonusDialog dialog;
    ASSERT_TRUE(dialog.isLoaded());
    g_called = 0;
    dialog.setLeftCallback([](void*) { ++g_called; }, nullptr);
    dialog.show(true);
    EXPECT_TRUE(clickAt(dialog, 150 + 90, 160 + 28));
    EXPECT_EQ(g_called, 1);
    EXPECT_FALSE(dialog.isShown());
    // The click closed the dialog, so it is shown again with the same callback still set; a count
    // that stays at 1 then proves the back key bypasses it.
    dialog.show(true);
    typeEscape();
    EXPECT_TRUE(dialogFrame(dialog));
    EXPECT_EQ(g_called, 1) << "the back key closes without the action";
    EXPECT_FALSE(dialog.isShown());
}

TEST_F(EndDialogsTest, RateMeIsOfferedAfterGoodMissionsAndAskedOnce)
{
    start();
    const struct
    {
        // The rows sit on both sides of the rule: 15 completed missions bring the offer without
        // medals and 14 do not, while four three-medal missions out of four do not although three
        // out of three do.
        int three, two, completed;
        bool offered;
    } offers[] = {{3, 0, 3, true}, {2, 3, 5, true}, {0, 0, 15, true}, {4, 0, 4, false}, {1, 1, 14, false}};
    for (const auto& o : offers)
    {
        // No row is answered, so none marks the profile, and the same 3, 0, 3 offer can still
        // appear after the loop.
        cRateMe dialog;
        dialog.offer(o.three, o.two, o.completed);
        EXPECT_EQ(dialog.isShown(), o.offered) << o.three << " " << o.two << " " << o.completed;
    }

    cRateMe dialog;
    dialog.offer(3, 0, 3);
    ASSERT_TRUE(dialog.isLoaded());
    // Never: the profile keeps the answer and says no, the widgets are gone.
    EXPECT_TRUE(clickAt(dialog, 180 + 60, 222 + 22));
    EXPECT_FALSE(dialog.isShown());
    EXPECT_TRUE(dialog.getGui().getObjects().empty());
    EXPECT_EQ(m_state->getInt("rateme_no", 0), 1);
    EXPECT_EQ(m_events->findEventByName("rateme"), nullptr) << "the store keeps no rating record";
    // A new object has no memory of the click, so the refusal can only come from the profile.
    cRateMe again;
    again.offer(3, 0, 3);
    EXPECT_FALSE(again.isShown()) << "asked once";
    // The answer was saved with the profile: a reloaded profile is not asked again.
    m_state->load();
    cRateMe afterRestart;
    afterRestart.offer(3, 0, 3);
    EXPECT_FALSE(afterRestart.isShown()) << "asked once per profile";
}

TEST_F(EndDialogsTest, TheNextMissionDialogShowsTheMedalRevealsLinesAndActsWhenAllAreShown)
{
    start();
    cNextMission dialog;
    ASSERT_TRUE(dialog.isLoaded());
    sMissionResult result;
    result.missionNumber = 3;
    result.scores[0] = 120;
    // Each pair is a mission state and the one medal widget it shows, 0 for none. All go through
    // the same dialog, so gold after bronze also proves that the earlier medal is hidden again.
    const std::pair<int, int> medals[] = {{1, 0}, {5, 0}, {2, cNextMission::kBronze}, {4, cNextMission::kGold}};
    for (const auto& [state, shown] : medals)
    {
        dialog.show(state, result);
        for (int id : {cNextMission::kBronze, cNextMission::kSilver, cNextMission::kGold})
            EXPECT_EQ(dialog.getGui().getObject(id)->isVisible(), id == shown) << state << " " << id;
    }
    EXPECT_EQ(dialog.getCounter(cNextMission::kMissionNumber)->getTarget(), 3);

    cAnimatedText* killed = dialog.getCounter(cNextMission::kKilledCount);
    ASSERT_NE(killed, nullptr);
    EXPECT_FALSE(killed->isVisible());
    EXPECT_FALSE(dialog.revealStatistic(cNextMission::kKilled, killed, 40)) << "counting";
    EXPECT_TRUE(killed->isVisible());
    EXPECT_TRUE(dialog.getGui().getObject(cNextMission::kKilled)->isVisible());
    // Taken after the first reveal, so the count already includes that line's burst and the
    // repeated call must not add another.
    const size_t bursts = dialog.getEmitterCount();
    EXPECT_FALSE(dialog.revealStatistic(cNextMission::kKilled, killed, 99)) << "the same line again changes nothing";
    EXPECT_EQ(killed->getTarget(), 40);
    EXPECT_EQ(dialog.getEmitterCount(), bursts);
    // These frames let the counter run up to 40; the same call that returned false while counting
    // then returns true.
    for (int i = 0; i < 120; ++i)
        dialogFrame(dialog);
    EXPECT_TRUE(dialog.revealStatistic(cNextMission::kKilled, killed, 40));

    g_called = -1;
    dialog.setMainMenuCallback([](int argument) { g_called = argument; }, 7);
    clickAt(dialog, 40 + 90, 340 + 28);
    EXPECT_EQ(g_called, -1) << "the buttons wait until every line is revealed";
    // Setting the stage directly stands in for revealing each line in turn. The same click that
    // did nothing before now passes 7 to the callback and closes the dialog.
    dialog.setRevealStage(cNextMission::kAllRevealed);
    clickAt(dialog, 40 + 90, 340 + 28);
    EXPECT_EQ(g_called, 7);
    EXPECT_FALSE(dialog.isShown());
}

// A revealed line's burst is one of the exploding manager's caller-owned emitters: the manager
// advances it once a frame and the dialog's own pass only draws it.
TEST_F(EndDialogsTest, TheNextMissionDialogsBurstAdvancesOnceAFrame)
{
    start();
    // The burst keeps to the battle's pause like the other effects.
    m_state->setPaused(false);
    cNextMission dialog;
    dialog.show(4, sMissionResult());
    ASSERT_FALSE(dialog.revealStatistic(cNextMission::kKilled, dialog.getCounter(cNextMission::kKilledCount), 40));
    ASSERT_EQ(dialog.getEmitterCount(), 1u);
    const auto& external = getExternalEmitters();
    const auto burst = std::find_if(external.begin(), external.end(),
                                    [](const cEmitter* emitter) { return emitter->getName() == "next_mission_count_effect"; });
    ASSERT_NE(burst, external.end());
    // The pointer is copied out of the list, so the loop below holds no iterator while the manager
    // updates its emitters.
    const cEmitter* emitter = *burst;
    constexpr int kFrames = 30;
    for (int i = 0; i < kFrames; ++i)
    {
        m_exploding->updateAll(kFrame);
        dialogFrame(dialog);
    }
    // If the dialog's pass advanced the burst too, its time would be 60 frames instead of 30. The
    // tolerance covers the rounding of the summed float steps.
    EXPECT_NEAR(emitter->getTime(), kFrames * kFrame, 1e-4f);
}
