// The mission's buy buttons in a running mission: the money button between waves at its
// threshold and with no "hide_after", the lives button by the lives left and in the last wave,
// buying lives with enough and too few coins and the base protected meanwhile, and a zero slide
// time; the prize boxes that fall on the battlefield, their rocking, flight and numbering.
#include "missionscreenkit.h"

#include "bank/bankdialog.h"
#include "common/shellservices.h"
#include "common/xmldocuments.h"
#include "engine/reportsystem.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "effects/emitters/particlerecord.h"
#include "effects/particleeffect.h"
#include "game/box.h"
#include "game/enemies/enemybase.h"
#include "game/missionmanager.h"
#include "game/mission/buybuttons.h"
#include "game/mission/prizebox.h"
#include "gui/guibutton.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "motion/path.h"
#include "xml/xml.h"

#include <cmath>
#include <fstream>
#include <string>

namespace
{
    using namespace missionscreentest;

    // Pi / 180. The box's angle is compared in radians, so limits given in degrees are multiplied
    // by this: 15 degrees become about 0.262.
    constexpr float kDegree = 0.017453292f;

    // The buttons' layout: the lives button with 76 lives at 50 coins (and 1 life at 5), a
    // display effect, protection 5 s; the money button at threshold 100, with or without its
    // "hide_after"; a prize box.
    std::string layout(const std::string& moneyExtra, const std::string& livesExtra = "delta_time=\"0.4\"")
    {
        // Both arguments are pasted unescaped into a start tag, so they must be whole attributes
        // with their quotes. livesExtra replaces its default, so a caller that passes it has to
        // name delta_time itself.
        return "<layout>"
               "<buy_game_money_btn displacement=\"96,0\" delta_time=\"0.4\" show_when_coins_less_than=\"100\" " + moneyExtra + ">"
               "<button tag=\"buy_game_money\"><button><out texture=\"statistic_buy_out\" position=\"-88,240\"/></button></button>"
               "</buy_game_money_btn>"
               "<buy_healths_btn displacement=\"0,96\" lives_left_to_show_button=\"25\" player_base_protection_time=\"5\" " + livesExtra + ">"
               "<button tag=\"buy_healths\"><button><out texture=\"buy_lives_out\" position=\"448,520\"/></button>"
               "<caption font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" string=\"x\" size=\"64,20\" position=\"0,0\">"
               "<line font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" string=\"\" size=\"64,20\" position=\"0,20\"/></caption>"
               "</button>"
               "<healths_rates><rate healths=\"76\" price=\"50\" type=\"3\"/><rate healths=\"1\" price=\"5\" type=\"3\"/>"
               "<rate healths=\"0\" price=\"9\" type=\"3\"/></healths_rates>"
               "<close_effect name=\"buy_lives_close\" position=\"480,552\"/><display_effect name=\"buy_lives_display\" position=\"32,32\"/>"
               "</buy_healths_btn>"
               "<prize_button delay=\"0\" rock_time=\"2\" rock_period=\"1\" sector=\"30\" fly_to_hide_time=\"1\" hide_pos=\"900,600\" "
               "max_arc=\"0,-100\"><button><out texture=\"prize_box_out\" position=\"0,0\"/></button></prize_button>"
               "<prize_quick delay=\"0\" rock_time=\"0.5\" rock_period=\"1\" sector=\"8\" fly_to_hide_time=\"0\">"
               "<button><out texture=\"prize_box_out\" position=\"0,0\"/></button></prize_quick>"
               "</layout>";
    }

    // Tests call begin() to get the layout into m_layout and build their buttons from it. Buttons
    // made on the stack are advanced by run() alone, apart from the running mission.
    class BuyButtonsTest : public MissionScreenTest
    {
    protected:
        void TearDown() override
        {
            // What begin() installed is undone before the base class takes the mission down. A
            // test that calls only start() arrives here with m_layout still null.
            Engine::setReportSystem(nullptr);
            releaseXml(m_layout);
            MissionScreenTest::TearDown();
        }
        // The first world's second mission (three waves) with the layout in the data folder.
        void begin(const std::string& text, int mission = 1)
        {
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before openDataXml() reads it.
            std::ofstream(dataFolder() + "/game/test_buy_buttons.xml") << text;
            start(0, mission);
            m_layout = openDataXml("game/test_buy_buttons.xml");
            // ASSERT macros return from the enclosing function, so begin() has to be void and
            // hands the layout over through m_layout.
            ASSERT_NE(m_layout, nullptr);
            Engine::setReportSystem(new Engine::cReportSystem());
        }
        // Frames of the button with the battle's wave progress as it stands.
        template <class Button>
        void run(Button& button, int frames)
        {
            // Only the button advances: enemies, waves and money stay as the test set them. The
            // tests count 60 frames as one second.
            for (int i = 0; i < frames; ++i)
                button.update(kFrame);
        }
        void setWave(int wave)
        {
            ASSERT_TRUE(m_screen->startWave(wave));
            // Cleared after the start, so the button meets the new wave with no enemy on the
            // field.
            getEnemyManager()->clear();
        }

        Engine::iXML* m_layout = nullptr;
    };
}

// The threshold is inclusive in spite of the attribute's name: 100 coins get the offer, 101 do
// not. An enemy still alive holds the offer back even at 100.
TEST_F(BuyButtonsTest, TheMoneyButtonOffersBetweenWavesAtItsThreshold)
{
    begin(layout("hide_after=\"15\""));
    cBuyGameMoneyButton button(13, m_layout, "buy_game_money_btn");
    ASSERT_NE(button.getAnimator(), nullptr);
    const int path = m_screen->getWorld()->getPaths().front()->getId();
    struct sCase
    {
        int money;
        bool enemyAlive;
        int state;
    };
    // The case that ends shown must stay last, because the checks after the loop go on with the
    // button in that state.
    for (const sCase& c : {sCase{100, true, sSlideAnimator::kHidden}, sCase{101, false, sSlideAnimator::kHidden},
                           sCase{100, false, sSlideAnimator::kShown}})
    {
        SCOPED_TRACE(std::to_string(c.money) + (c.enemyAlive ? " enemies" : " no enemies"));
        // One button serves all the cases, so what it noted in the case before has to be forgotten
        // first.
        button.reset();
        m_state->setGameMoney(c.money);
        // Some enemy has been seen in the wave.
        getEnemyManager()->spawnUnit(0, 0xFFFFFFFF, path, 0.0f);
        // One update while the unit is alive lets the button notice it. Clearing the field before
        // this update would leave the button without an enemy seen in the wave.
        run(button, 1);
        if (!c.enemyAlive)
            getEnemyManager()->clear();
        // One second is longer than the 0.4 s slide (24 frames), so a button that was going to
        // appear has arrived by the check.
        run(button, 60);
        EXPECT_EQ(button.getAnimator()->state, c.state);
        getEnemyManager()->clear();
    }
    // Shown: it stays for "hide_after" seconds of a later wave.
    setWave(1);
    run(button, 60);
    EXPECT_EQ(button.getAnimator()->state, sSlideAnimator::kShown);
    // With the 60 frames before, this makes 16 s in the new wave, past the 15 s of "hide_after".
    // The check accepts a button still sliding out as well as a hidden one.
    run(button, 15 * 60);
    EXPECT_NE(button.getAnimator()->state, sSlideAnimator::kShown);
}

TEST_F(BuyButtonsTest, APressOnTheMoneyButtonOpensTheBankOnTheLivesPageAndSlidesItOut)
{
    // The bank's pages as they are asked for.
    class cRecordingBank : public cBankDialog
    {
    public:
        // Notes the page name instead of opening anything, so the test can compare the requests
        // afterwards.
        void showPage(const std::string& pageName) override { pages.push_back(pageName); }
        std::vector<std::string> pages;
    };
    begin(layout("hide_after=\"15\""));
    cBuyGameMoneyButton button(13, m_layout, "buy_game_money_btn");
    m_state->setGameMoney(10);
    getEnemyManager()->spawnUnit(0, 0xFFFFFFFF, m_screen->getWorld()->getPaths().front()->getId(), 0.0f);
    // An enemy is seen and then cleared, which together with 10 coins against the threshold of 100
    // brings the button out.
    run(button, 1);
    getEnemyManager()->clear();
    run(button, 60);
    ASSERT_EQ(button.getAnimator()->state, sSlideAnimator::kShown);
    guiButton* face = button.getAnimator()->widget;
    // Fired on the widget directly, with no pointer involved. No bank has been set by this test
    // yet, and the button must stay where it is.
    face->firePress();
    run(button, 60);
    EXPECT_EQ(button.getAnimator()->state, sSlideAnimator::kShown) << "without a bank the press does nothing";

    cRecordingBank bank;
    setBankDialog(&bank);
    face->firePress();
    EXPECT_EQ(bank.pages, std::vector<std::string>{"buy_healths_page"});
    // Checked with no update in between, so the press itself has to start the slide out and stop
    // the hide timer.
    EXPECT_EQ(button.getAnimator()->state, sSlideAnimator::kDisappearing);
    EXPECT_FALSE(button.getHideTimer().m_running);
    // The bank is a local object, so the global pointer is cleared before it goes out of scope.
    // Only EXPECTs stand between setting and clearing, so a failed check cannot skip this line.
    setBankDialog(nullptr);
}

TEST_F(BuyButtonsTest, WithoutHideAfterTheMoneyButtonLeavesAsSoonAsItArrivedInANewWave)
{
    begin(layout(""));
    cBuyGameMoneyButton button(13, m_layout, "buy_game_money_btn");
    m_state->setGameMoney(10);
    getEnemyManager()->spawnUnit(0, 0xFFFFFFFF, m_screen->getWorld()->getPaths().front()->getId(), 0.0f);
    run(button, 1);
    getEnemyManager()->clear();
    int shownFrames = 0;
    // Two seconds leave room for a slide in and a slide out of 0.4 s each. Only the frames at rest
    // in the shown place are counted.
    for (int i = 0; i < 120; ++i)
    {
        button.update(kFrame);
        shownFrames += button.getAnimator()->state == sSlideAnimator::kShown ? 1 : 0;
    }
    EXPECT_LE(shownFrames, 1) << "its first show counts as a new wave";
    EXPECT_EQ(button.getAnimator()->state, sSlideAnimator::kHidden);
}

// Outside the last wave the button needs few lives and a loss it has not yet answered. In the last
// wave the threshold of 25 no longer counts, only whether lives are missing.
TEST_F(BuyButtonsTest, TheLivesButtonShowsWhenLivesRunLowUntilTheNextWaveAndAlwaysInTheLastWave)
{
    begin(layout(""));
    cBuyHealthsButton button(12, m_layout, "buy_healths_btn");
    ASSERT_NE(button.getAnimator(), nullptr);
    const int lastWave = m_screen->getWaveCount() - 1;
    // Wave 1 must not be the last one, or the check that a new wave hides the button would meet
    // the last wave's rule instead.
    ASSERT_GE(lastWave, 2);
    m_state->setLives(30);
    run(button, 60);
    EXPECT_EQ(button.getAnimator()->state, sSlideAnimator::kHidden) << "30 lives, threshold 25";

    m_state->setLives(24);
    run(button, 60);
    EXPECT_EQ(button.getAnimator()->state, sSlideAnimator::kShown);
    // The second caption carries the price. From 24 lives, 76 are missing to 100, which picks the
    // rate of 76 lives for 50 coins.
    EXPECT_EQ(button.getButton()->getCaption(1)->getText(), L"\u00ae 50") << "the price of 76 lives";

    // The lives stay at 24, below the threshold, yet the button leaves: a new wave ends the offer
    // until another life is lost.
    setWave(1);
    run(button, 60);
    EXPECT_EQ(button.getAnimator()->state, sSlideAnimator::kHidden) << "the next wave";
    // Going from 24 to 23 within the same wave is enough to bring the offer back.
    m_state->setLives(23);
    run(button, 60);
    EXPECT_EQ(button.getAnimator()->state, sSlideAnimator::kShown) << "another life lost";

    setWave(lastWave);
    m_state->setLives(90);
    run(button, 60);
    EXPECT_EQ(button.getAnimator()->state, sSlideAnimator::kShown) << "last wave, 90 lives";
    // With the full 100 lives there is nothing left to buy, so even the last wave makes no offer.
    m_state->setLives(100);
    run(button, 60);
    EXPECT_EQ(button.getAnimator()->state, sSlideAnimator::kHidden) << "last wave, 100 lives";
}

TEST_F(BuyButtonsTest, BuyingLivesPaysTheRateProtectsTheBaseAndHidesTheButtonOrChangesNothingWhenShort)
{
    // The 76 missing lives cost 50 coins: 80 pays and leaves 30, while 49 is a single coin short.
    for (int coins : {80, 49})
    {
        SCOPED_TRACE(coins);
        begin(layout(""));
        // Allocated on the heap and handed to the HUD; the test does not delete it itself, unlike
        // the stack buttons of the other tests.
        auto* button = new cBuyHealthsButton(12, m_layout, "buy_healths_btn");
        m_screen->getHud()->add(button);
        m_state->setLives(24);
        m_state->setCoins(coins);
        run(*button, 60);
        ASSERT_EQ(button->getAnimator()->state, sSlideAnimator::kShown);
        button->buyLives();
        if (coins >= 50)
        {
            EXPECT_EQ(m_state->getLives(), 100);
            EXPECT_EQ(m_state->getCoins(), coins - 50);
            EXPECT_EQ(button->getAnimator()->state, sSlideAnimator::kHidden);
            EXPECT_FALSE(button->isProtectionOver());
            // 298 frames are just under five seconds and the three more below make 301, just over.
            // The margin absorbs the rounding of the summed frame times.
            run(*button, 5 * 60 - 2);
            EXPECT_FALSE(button->isProtectionOver()) << "five seconds of protection";
            run(*button, 3);
            EXPECT_TRUE(button->isProtectionOver());
        }
        else
        {
            // A purchase that cannot be paid leaves lives and coins alone, keeps the offer up and
            // starts no protection.
            EXPECT_EQ(m_state->getLives(), 24);
            EXPECT_EQ(m_state->getCoins(), coins);
            EXPECT_EQ(button->getAnimator()->state, sSlideAnimator::kShown);
            EXPECT_TRUE(button->isProtectionOver());
        }
        // Taken down and set up by hand, so the second amount of coins starts in a fresh mission
        // instead of the one just changed.
        TearDown();
        SetUp();
    }
}

// The mission's lives button plays its glow once from the mission's load, though the catalogue
// loops that effect: it never glows on and on under the button.
TEST_F(BuyButtonsTest, TheLivesButtonsGlowPlaysOnceThoughItsEffectLoops)
{
    // start() instead of begin(), because the glow belongs to the mission's own button and the
    // test's layout plays no part.
    start(0, 1);
    const cEmitter* glow = m_screen->getBuyHealthsButton()->getDisplayEmitter();
    ASSERT_NE(glow, nullptr);
    const int variant = glow->getVariantIndex();
    // Looked up by the variant the emitter really uses, so the loop setting checked below is that
    // of the effect being played.
    const sParticleRecord* record = getExplodingManager()->findParticle(glow->getName().c_str(), variant);
    ASSERT_NE(record, nullptr);
    // An ASSERT, because the test proves nothing unless the catalogue's record loops while the
    // emitter is set to a single run.
    ASSERT_EQ(record->m_loop, -1) << "the catalogue's effect loops";
    EXPECT_EQ(glow->getRepeats(), 1);
    // The effects advance as the shell advances them, the battle running.
    m_screen->setPaused(false);
    // Ends as soon as the emitter is gone, at the latest after two minutes of frames. From here on
    // the pointer is only handed to isEmitterAlive() and no longer dereferenced, since the emitter
    // may no longer exist.
    for (int i = 0; i < 120 * 60 && isEmitterAlive(glow); ++i)
        m_exploding->updateAll(kFrame);
    EXPECT_FALSE(isEmitterAlive(glow)) << "played out, it is not started again";
}

TEST_F(BuyButtonsTest, ABoughtProtectionKeepsTheMissionsBaseFromLosingLives)
{
    begin(layout(""));
    // The mission's own lives button, from the default layout.
    cBuyHealthsButton* button = m_screen->getBuyHealthsButton();
    ASSERT_NE(button, nullptr);
    const int missionLives = m_screen->getWorld()->getLives();
    // One life missing gives the button something to sell, and the purchase must end exactly at
    // the mission's starting lives.
    m_state->setLives(missionLives - 1);
    m_state->setCoins(1000);
    button->buyLives();
    ASSERT_EQ(m_state->getLives(), missionLives);
    // The screen and the running mission are asked separately, and both have to report the
    // protection.
    EXPECT_FALSE(m_screen->isBaseProtectionOver());
    EXPECT_FALSE(getRunningMission()->isBaseProtectionOver());
}

TEST_F(BuyButtonsTest, TheBaseShowsItsShieldWhileTheBoughtProtectionRuns)
{
    begin(layout(""));
    cBuyHealthsButton* button = m_screen->getBuyHealthsButton();
    ASSERT_NE(button, nullptr);
    cBox* base = getMissionManager()->getBox();
    ASSERT_NE(base->getShieldEffect(), nullptr) << "the mission's base has a shield";
    // Each look at the shield follows a draw() of the base, so the test does not ask for the
    // effect's visibility to change before the base is next drawn.
    base->draw();
    EXPECT_FALSE(base->getShieldEffect()->isVisible());
    m_state->setLives(m_screen->getWorld()->getLives() - 1);
    m_state->setCoins(1000);
    button->buyLives();
    base->draw();
    EXPECT_TRUE(base->getShieldEffect()->isVisible()) << "protected";
    // 302 frames are just over five seconds. The ASSERT confirms that this outlasted the
    // protection of the mission's own button before the shield is checked.
    run(*button, 5 * 60 + 2);
    ASSERT_TRUE(button->isProtectionOver());
    base->draw();
    EXPECT_FALSE(base->getShieldEffect()->isVisible()) << "the protection is over";
}

TEST_F(BuyButtonsTest, AZeroSlideTimeLeavesTheButtonAtRest)
{
    begin(layout("", "delta_time=\"0\""));
    cBuyHealthsButton button(12, m_layout, "buy_healths_btn");
    m_state->setLives(10);
    // Taken before the first update, as the place to compare with later. The check looks at y
    // alone, because this button's displacement of (0, 96) is purely vertical.
    const Engine::cVector2 rest = button.getAnimator()->rest;
    run(button, 120);
    EXPECT_EQ(button.getAnimator()->state, sSlideAnimator::kAppearing) << "it never arrives";
    EXPECT_EQ(button.getButton()->getPosition().y, rest.y);
}

// The box goes through two phases: rocking until its time is up and it stands nearly upright, then
// a flight of one second to (900, 600), after which it hides.
TEST_F(BuyButtonsTest, APrizeBoxRocksWithinItsSectorThenFliesOnItsArcAndHides)
{
    begin(layout(""));
    Engine::iXML* element = nullptr;
    ASSERT_TRUE(m_layout->getChild("prize_button", element));
    cPrizeBoxButton box(1, element);
    box.setPosition(Engine::cVector2(100.0f, 300.0f));
    float widest = 0.0f;
    float t = 0.0f;
    // Rocking: +-15 degrees, at least two seconds, until within 5 degrees of upright.
    box.update(kFrame);
    // Both conditions must end: the rocking time has run out and the tilt is at most 5 degrees.
    // The rocking can therefore last a little over two seconds; the ASSERT inside stops a box that
    // never settles.
    while (box.getRockTime() > 0.0f || std::fabs(box.getAngleNow()) > 5.0f * kDegree)
    {
        box.update(kFrame);
        t += kFrame;
        widest = std::max(widest, std::fabs(box.getAngleNow()));
        ASSERT_LT(t, 5.0f);
    }
    // The first update came before t began to count, hence the allowance of one frame.
    EXPECT_GE(t, 2.0f - kFrame);
    // A sector of 30 degrees means 15 to either side. The angle is sampled once a frame and may
    // miss the exact peak, hence the tolerance.
    EXPECT_NEAR(widest, 15.0f * kDegree, 0.2f * kDegree);
    EXPECT_TRUE(box.isEnabled());
    const Engine::cVector2 start = box.getPosition();
    // Flying: no clicks; at its middle the straight line's midpoint moved by the arc.
    for (int i = 0; i < 31; ++i)
        box.update(kFrame);
    EXPECT_FALSE(box.isEnabled());
    // 31 frames are about half of the one-second flight, where the arc of (0, -100) is at its full
    // height. From (100, 300) the expected point is (500, 350).
    EXPECT_NEAR(box.getPosition().x, (start.x + 900.0f) * 0.5f, 0.5f);
    EXPECT_NEAR(box.getPosition().y, (start.y + 600.0f) * 0.5f - 100.0f, 0.5f);
    // 71 frames in all, safely past the end of the one-second flight.
    for (int i = 0; i < 40; ++i)
        box.update(kFrame);
    EXPECT_FALSE(box.isVisible());
}

TEST_F(BuyButtonsTest, APrizeBoxWithoutFlightTimeHidesWhenItsRockingEnds)
{
    begin(layout(""));
    Engine::iXML* element = nullptr;
    ASSERT_TRUE(m_layout->getChild("prize_quick", element));
    cPrizeBoxButton box(1, element);
    int frames = 0;
    // The cap of 600 frames keeps a box that never hides from hanging the test.
    while (box.isVisible() && frames < 600)
    {
        box.update(kFrame);
        ++frames;
    }
    // The sector of 8 degrees tilts the box by 4 at most, always within the 5 degrees that count
    // as upright. It can hide right at its 0.5 s, with three frames allowed.
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, 0.5f, 3.0f * kFrame);
}

TEST_F(BuyButtonsTest, AClickDuringTheRockingSendsTheBoxOffFromWhereItWas)
{
    begin(layout(""));
    // The default prize box on the battlefield: it waits half a second, then rocks.
    m_screen->dropPrizeBox(Engine::cVector2(200.0f, 200.0f));
    auto* box = dynamic_cast<cPrizeBoxButton*>(m_screen->getBattlefieldWidgets()->getObject(1));
    ASSERT_NE(box, nullptr);
    m_screen->setPaused(false);
    // Half a second of waiting and a quarter second of rocking, so the click below lands in the
    // middle of the rocking.
    stepFor(0.75f);
    ASSERT_GT(box->getRockTime(), 0.0f);
    Engine::cVector2 at = box->getPosition();
    click(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_LE(box->getRockTime(), 0.0f);
    // The loop ends when the flight is over, and after 110 frames, about 1.8 s, at the latest.
    for (int i = 0; i < 110 && box->getFlightTimeLeft() > 0.0f; ++i)
        step();
    EXPECT_LE(box->getFlightTimeLeft(), 0.0f) << "it flew well before its two seconds of rocking";
}

TEST_F(BuyButtonsTest, PrizeBoxesAreNumberedInDroppingOrderAndTheCountRestartsWithTheNextMission)
{
    begin(layout(""));
    m_screen->dropPrizeBox(Engine::cVector2(100.0f, 100.0f));
    m_screen->dropPrizeBox(Engine::cVector2(200.0f, 100.0f));
    EXPECT_EQ(m_screen->getDroppedPrizeBoxes(), 2);
    // A box's number is also its widget id on the battlefield, starting at 1.
    EXPECT_NE(m_screen->getBattlefieldWidgets()->getObject(1), nullptr);
    EXPECT_NE(m_screen->getBattlefieldWidgets()->getObject(2), nullptr);
    // Starting a mission sets the count back to zero, so the next box dropped is found under
    // number 1 again.
    ASSERT_TRUE(m_screen->startMission(2));
    EXPECT_EQ(m_screen->getDroppedPrizeBoxes(), 0);
    m_screen->dropPrizeBox(Engine::cVector2(100.0f, 100.0f));
    EXPECT_NE(m_screen->getBattlefieldWidgets()->getObject(1), nullptr);
}

TEST_F(BuyButtonsTest, InTheFirstMissionsLastWaveTheLivesButtonBuysLivesByAClick)
{
    begin(layout(""), 0);
    m_state->setCoins(1000);
    cBuyHealthsButton* button = m_screen->getBuyHealthsButton();
    ASSERT_NE(button, nullptr);
    const int lastWave = m_screen->getWaveCount() - 1;
    m_screen->setPaused(false);
    // No tower is built here, so the enemies walk through to the base and cost lives on the way to
    // the last wave. Up to 600 s of battle are stepped.
    ASSERT_TRUE(stepUntil([&] { return m_screen->getCurrentWaveIndex() >= lastWave; }, 600.0f));
    ASSERT_EQ(m_screen->getCurrentWaveIndex(), lastWave);
    const int lives = m_state->getLives();
    const int missionLives = m_screen->getWorld()->getLives();
    // Without a missing life there would be nothing to buy and the click would prove nothing.
    ASSERT_LT(lives, missionLives);
    // The last wave offers the lives at once; the button slides down into place within its
    // slide time (0.4 s).
    ASSERT_TRUE(stepUntil([&] { return button->getAnimator()->state == sSlideAnimator::kShown; }, 1.0f));
    EXPECT_TRUE(button->isLabelActive());
    const Engine::cVector2 at = button->getButton()->getPosition();
    // The offset of 32 moves the click from the button's position into its face.
    click(static_cast<int>(at.x) + 32, static_cast<int>(at.y) + 32);
    EXPECT_EQ(m_state->getLives(), missionLives) << "back to the lives the mission started with";
    const int missing = missionLives - lives;
    // Integer division rounds the missing lives up to the next five: 7 missing give (7 + 4) / 5 *
    // 5 = 10 coins.
    EXPECT_EQ(m_state->getCoins(), 1000 - (missing + 4) / 5 * 5) << "the default rates: five coins per five lives";
    EXPECT_FALSE(m_screen->isBaseProtectionOver());
    EXPECT_EQ(button->getAnimator()->state, sSlideAnimator::kHidden);
}

TEST_F(BuyButtonsTest, TheBuyStarsCheckBoxClicksLikeAPlainButtonWithoutToggling)
{
    begin(layout(""));
    // The money button's face serves as the check box's.
    Engine::iXML* element = nullptr;
    // The same pointer is passed as both parent and result, so it steps down one level with each
    // call.
    ASSERT_TRUE(m_layout->getChild("buy_game_money_btn", element));
    ASSERT_TRUE(element->getChild("button", element));
    static int s_released = 0;
    // The listener captures nothing, so its counter has to be static. A static keeps its value if
    // the test is repeated in one process, hence the reset.
    s_released = 0;
    cBuyStarsButton stars(7, element);
    stars.addActionListener("release", [](guiButton*) { ++s_released; }, 0);
    // Two clicks, because a box that toggled would be checked after the first and unchecked again
    // after the second.
    for (int click = 1; click <= 2; ++click)
    {
        stars.setMouseOver(true);
        stars.setPressed(true);
        EXPECT_TRUE(stars.setPressed(false));
        EXPECT_EQ(s_released, click);
        EXPECT_FALSE(stars.isChecked());
    }
}
