// The Halloween evil in a mission of the Halloween world (world 0 made the holiday-3 world): when
// it appears, how long it waits at the battle's speed, its picture's fade, the bubble's price and
// the two answers with what they bring; a file without evils; a resumed wave keeping its evil or
// its absence; a drag it ends unpaid; and the Halloween message window closing on the back key.
#include "missionscreenkit.h"

#include "common/bankrequests.h"
#include "common/missionsave.h"
#include "common/shellservices.h"
#include "events/battle/amenities.h"
#include "events/battle/evilview.h"
#include "events/battle/nasties.h"
#include "events/halloweenmessagebox.h"
#include "gui/guitext.h"
#include "testsupport.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>

namespace
{
    using namespace missionscreentest;

    std::string s_bankPage;
    void recordBankPage(cBankDialog*, const std::string& page)
    {
        s_bankPage = page;
    }

    class MissionEvilTest : public MissionScreenTest
    {
    protected:
        void SetUp() override
        {
            MissionScreenTest::SetUp();
            copyGameData("mainmenu");
            // World 0 is the Halloween world.
            const std::string settings = dataFolder() + "/common/app_settings.xml";
            const std::string text = qmtest::readFile(settings);
            std::ofstream(settings) << std::regex_replace(text, std::regex("APP_SETTINGS_HOLIDAY_3_WORLD=\"[0-9]+\""),
                                                          "APP_SETTINGS_HOLIDAY_3_WORLD=\"0\"");
            s_bankPage.clear();
        }

        void TearDown() override
        {
            setBankDialog(nullptr);
            setBankHooks(sBankHooks());
            MissionScreenTest::TearDown();
        }

        // The default selector file with its "appearing" and the fade's "appear_time" replaced.
        void writeSelector(const std::string& appearing, const std::string& fadeTime = "1.2", bool withEvils = true,
                           const std::string& evilAppearTime = "1.5")
        {
            const std::string path = dataFolder() + "/game/halloween_2013_complexity_selector_view.xml";
            std::string text = qmtest::readFile(qmtest::sourcePath("../data/game/halloween_2013_complexity_selector_view.xml"));
            text = std::regex_replace(text, std::regex("<appearing probability=\"[^/]*/>"), "<appearing " + appearing + "/>");
            text = std::regex_replace(text, std::regex("appear_time=\"1.2\""), "appear_time=\"" + fadeTime + "\"");
            text = std::regex_replace(text, std::regex("appear_time=\"1.5\""), "appear_time=\"" + evilAppearTime + "\"");
            // The request in plain text (the fixture translates nothing).
            text = std::regex_replace(text, std::regex("localized=\"1\" string=\"HALLOWEEN_EASY_REQUEST\""), "string=\"Pay %d stars?\"");
            if (!withEvils)
                text = std::regex_replace(text, std::regex("<evils>[\\s\\S]*</evils>"), "<evils/>");
            std::ofstream(path) << text;
        }

        // Battle steps until the evil shows (at most the steps given); whether it did.
        bool frameUntilShown(int frames)
        {
            return stepUntil([&] { return m_screen->getEvilView() && m_screen->getEvilView()->isShown(); }, static_cast<float>(frames) * kFrame);
        }

        // The shell's logic steps with the dialogs on top, nothing drawn: the manager takes the
        // step while a dialog is open.
        void shellFrames(int frames)
        {
            for (int i = 0; i < frames; ++i)
            {
                readInput();
                if (!g_dialogsManager->update(kFrame))
                    advance(kFrame);
            }
        }

        // The evil shown over the first mission's second wave, its bubble up.
        cHalloween2013ComplexitySelector* bubbleUp()
        {
            writeSelector("probability=\"1\" delay=\"0.5\"");
            start(0, 0);
            EXPECT_TRUE(m_screen->startWave(1));
            EXPECT_TRUE(m_screen->isEvilViewActive());
            EXPECT_TRUE(frameUntilShown(60));
            EXPECT_TRUE(paused()) << "the evil pauses the battle";
            shellFrames(200);
            cEvilView* view = m_screen->getEvilView();
            return view ? view->getSelector() : nullptr;
        }
    };
}

TEST_F(MissionEvilTest, ItAppearsOnceAMissionNeverOnTheFirstWave)
{
    writeSelector("probability=\"1\" delay=\"3\"");
    start(0, 0);
    ASSERT_NE(m_screen->getEvilView(), nullptr) << "the first wave made a view";
    EXPECT_FALSE(m_screen->isEvilViewActive());
    EXPECT_FLOAT_EQ(cEvilView::getArmedProbability(), 1.0f);
    ASSERT_TRUE(m_screen->startWave(1));
    EXPECT_TRUE(m_screen->isEvilViewActive());
    ASSERT_TRUE(m_screen->startWave(1));
    EXPECT_FALSE(m_screen->isEvilViewActive()) << "once per mission: a replayed wave does not re-arm";
    // A resumed battle whose evil was due shows it again.
    cEvilView resumed;
    EXPECT_TRUE(resumed.rollAppearance(-1));
    // The next mission's first wave arms the chance again.
    ASSERT_TRUE(m_screen->startWave(0));
    ASSERT_TRUE(m_screen->startWave(1));
    EXPECT_TRUE(m_screen->isEvilViewActive());
}

// The wave the evil came on is checkpointed with it: a battle resumed there shows the evil
// again, although the mission's chance was spent.
TEST_F(MissionEvilTest, ABattleResumedInTheEvilsWaveShowsItAgain)
{
    writeSelector("probability=\"1\" delay=\"0.5\"");
    start(0, 0);
    ASSERT_TRUE(m_screen->startWave(1));
    ASSERT_TRUE(m_screen->isEvilViewActive());
    ASSERT_TRUE(hasMissionSave());
    EXPECT_FLOAT_EQ(cEvilView::getArmedProbability(), 0.0f) << "the appearance spent the chance";
    m_screen->restartInPlace();
    ASSERT_EQ(m_screen->getWorld()->getCurrentWaveIndex(), 1) << "resumed from the checkpoint";
    EXPECT_TRUE(m_screen->isEvilViewActive());
    EXPECT_TRUE(frameUntilShown(60));
    EXPECT_TRUE(paused());
}

// A wave the evil did not come in is checkpointed so: resumed, it stays without the evil, even
// when another Halloween mission's first wave armed the chance meanwhile and the wave's new roll
// would bring it.
TEST_F(MissionEvilTest, ABattleResumedInAWaveWithoutTheEvilStaysWithoutIt)
{
    writeSelector("probability=\"1\" delay=\"0.5\"");
    start(0, 0);
    cEvilView spent;
    ASSERT_TRUE(spent.rollAppearance(-1)) << "the chance is spent";
    ASSERT_TRUE(m_screen->startWave(1));
    ASSERT_FALSE(m_screen->isEvilViewActive());
    ASSERT_TRUE(hasMissionSave());
    cEvilView otherMission;
    otherMission.rollAppearance(0);
    ASSERT_FLOAT_EQ(cEvilView::getArmedProbability(), 1.0f);

    m_screen->restartInPlace();
    ASSERT_EQ(m_screen->getWorld()->getCurrentWaveIndex(), 1) << "resumed from the checkpoint";
    EXPECT_FALSE(m_screen->isEvilViewActive());
    EXPECT_FALSE(frameUntilShown(120));
}

// The evil's wave is checkpointed once, at its start, with the repair's wave counter as the wave
// found it: the resumed wave counts the repair down from there again, and the repair keeps its
// second wave.
TEST_F(MissionEvilTest, TheEvilsWaveCheckpointKeepsTheRepairCounterItStartedWith)
{
    writeSelector("probability=\"1\" delay=\"0.5\"");
    start(0, 0);
    cWorld* world = m_screen->getWorld();
    world->requestWaveCall();
    ASSERT_EQ(world->getRepairWaveCounter(), 2) << "the repair runs two waves";
    ASSERT_TRUE(m_screen->startWave(1));
    ASSERT_TRUE(m_screen->isEvilViewActive());
    ASSERT_EQ(world->getRepairWaveCounter(), 1) << "the wave's start counted one";
    m_screen->restartInPlace();
    ASSERT_EQ(world->getCurrentWaveIndex(), 1) << "resumed from the checkpoint";
    EXPECT_TRUE(m_screen->isEvilViewActive());
    EXPECT_EQ(world->getRepairWaveCounter(), 1) << "the checkpoint held the counter before that wave's count";
}

TEST_F(MissionEvilTest, WithoutAnEvilInTheFileItNeverAppears)
{
    writeSelector("probability=\"1\" delay=\"0\"", "1.2", false);
    start(0, 0);
    ASSERT_TRUE(m_screen->startWave(1));
    EXPECT_FALSE(m_screen->isEvilViewActive());
    cEvilView view;
    EXPECT_FALSE(view.hasEvil());
    EXPECT_FALSE(view.rollAppearance(-1));
    for (int i = 0; i < 30; ++i)
        view.update(0.5f);
    EXPECT_FALSE(view.isShown());
}

TEST_F(MissionEvilTest, ItWaitsItsDelayInBattleTimeAndFadesIn)
{
    writeSelector("probability=\"1\" delay=\"10\"");
    start(0, 0);
    m_state->setSpeedUpFactor(2);
    m_state->setSpeedUp(true);
    cEvilView view;
    for (int i = 0; i < 9; ++i)
        view.update(0.5f);
    EXPECT_FALSE(view.isShown()) << "4.5 s at double speed";
    view.update(0.5f);
    EXPECT_TRUE(view.isShown()) << "5 s at double speed";
    EXPECT_TRUE(paused());
    // The fade: 0.2 s of delay, then 1.2 s.
    view.update(0.1f);
    view.update(0.7f);
    EXPECT_NEAR(view.getEvilAlpha(), 0.5f, 1e-4f);
    view.update(1.0f);
    EXPECT_FLOAT_EQ(view.getEvilAlpha(), 1.0f);

    // A fade of no length shows the picture whole at once, and a dialog that comes on in no time
    // brings its bubble at once (the battle would otherwise stay paused under it).
    writeSelector("probability=\"1\" delay=\"0\"", "0", true, "0");
    cEvilView instant;
    instant.update(0.1f);
    ASSERT_TRUE(instant.isShown());
    instant.update(0.3f);
    EXPECT_FLOAT_EQ(instant.getEvilAlpha(), 1.0f);
    ASSERT_NE(instant.getSelector(), nullptr);
    EXPECT_TRUE(instant.getSelector()->isEnabled());
}

TEST_F(MissionEvilTest, TheBubbleAsksTheEasyPriceAndPayingExactlyItBringsAnAmenity)
{
    cHalloween2013ComplexitySelector* bubble = bubbleUp();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_EQ(bubble->getEasyCost(), 25u);
    auto* request = dynamic_cast<guiText*>(bubble->getChild("request"));
    ASSERT_NE(request, nullptr);
    EXPECT_NE(request->getText().find(L"25 stars"), std::wstring::npos) << Engine::wideToUtf8(request->getText());
    EXPECT_TRUE(m_screen->isUiBlocking());

    // One star short: the bank's conversion page, the bubble stays.
    sBankHooks hooks;
    hooks.showPage = &recordBankPage;
    setBankHooks(hooks);
    int bankStandIn = 0;
    setBankDialog(reinterpret_cast<cBankDialog*>(&bankStandIn));
    m_state->setStars(24);
    bubble->apply();
    EXPECT_EQ(s_bankPage, "conversion_page");
    EXPECT_EQ(m_state->getStars(), 24);
    EXPECT_TRUE(m_screen->getAmenities()->items.empty());
    EXPECT_EQ(m_state->getInt("halloween_evil_pumpkin_king", 0) + m_state->getInt("halloween_evil_frost_witch", 0), 0);

    m_state->setStars(25);
    m_state->setGameMoney(100);
    bubble->apply();
    EXPECT_EQ(m_state->getStars(), 0);
    // The draw may first meet a candidate that cannot act now: it stays in the list, inactive.
    const auto& amenities = m_screen->getAmenities()->items;
    EXPECT_EQ(std::count_if(amenities.begin(), amenities.end(), [](const auto& amenity) { return amenity->isActive(); }), 1)
        << "one amenity applies at once";
    EXPECT_EQ(m_state->getInt("halloween_buff_type", -1), 0);
    const int number = m_state->getInt("halloween_buff_number", -1);
    EXPECT_TRUE(number >= 0 && number <= 2) << number;
    EXPECT_EQ(m_state->getInt(m_screen->getEvilView()->getEvilName().c_str(), 0), 1);
    shellFrames(120);
    EXPECT_FALSE(m_screen->getEvilView()->isOnTop()) << "the evil and its bubble have gone";
    EXPECT_FALSE(bubble->isVisible());
}

TEST_F(MissionEvilTest, DecliningBringsANasty)
{
    cHalloween2013ComplexitySelector* bubble = bubbleUp();
    ASSERT_NE(bubble, nullptr);
    m_state->setStars(100);
    m_state->setGameMoney(80);
    bubble->decline();
    EXPECT_EQ(m_state->getStars(), 100);
    EXPECT_EQ(m_state->getInt("halloween_buff_type", -1), 1);
    ASSERT_FALSE(m_screen->getNasties()->items.empty());
    EXPECT_TRUE(isAnyNastyActive(*m_screen->getNasties()));
    shellFrames(120);
    EXPECT_FALSE(m_screen->getEvilView()->isOnTop());
}

// The evil appears while a tower dragged out of the bar hovers over a free place: the drag ends
// unpaid as the view takes the screen, and when the bubble is answered and the battle goes on,
// the released press builds nothing.
TEST_F(MissionEvilTest, ItEndsATowersDragUnpaidAsItAppears)
{
    writeSelector("probability=\"1\" delay=\"0.5\"");
    start(0, 0);
    loadTowersHierarchies(true);
    ASSERT_TRUE(m_screen->startWave(1));
    ASSERT_TRUE(m_screen->isEvilViewActive());
    m_state->setGameMoney(1000);
    frame();
    cTowersManager* towers = getTowersManager();
    const Engine::cVector2 place = freePlaceOnScreen();
    ASSERT_TRUE(holdTowerFromBarAt(place));
    ASSERT_TRUE(frameUntilShown(120));
    EXPECT_FALSE(towers->isFloating()) << "the drag ended as the evil came";
    release(static_cast<int>(place.x), static_cast<int>(place.y));
    shellFrames(200);
    EXPECT_TRUE(towers->getTowers().empty());
    EXPECT_EQ(m_state->getGameMoney(), 1000) << "nothing paid";

    cHalloween2013ComplexitySelector* bubble = m_screen->getEvilView()->getSelector();
    ASSERT_NE(bubble, nullptr);
    bubble->decline();
    shellFrames(120);
    ASSERT_FALSE(m_screen->getEvilView()->isOnTop());
    EXPECT_TRUE(towers->getTowers().empty()) << "nothing built once the battle goes on";
    EXPECT_EQ(towers->getTowersBuilt(), 0);
}

TEST_F(MissionEvilTest, TheMessageWindowClosesOnTheBackKey)
{
    start(0, 0);
    cHalloweenMessageBoxDlg box;
    ASSERT_TRUE(box.isLoaded());
    ASSERT_NE(box.getCloseId(), 0);
    box.show();
    for (int i = 0; i < 30; ++i)
        managerFrame(kFrame);
    ASSERT_TRUE(box.isOnTop());
    backPressed = true;
    EXPECT_EQ(box.update(kFrame), box.getCloseId());
    for (int i = 0; i < 30; ++i)
        managerFrame(kFrame);
    EXPECT_FALSE(box.isVisible());
    EXPECT_FALSE(g_dialogsManager->isOpen(&box));
}

TEST(HalloweenMissionList, AMissionIsListedByItsNumber)
{
    const std::string text = "<r><mission number=\"3\"/><other number=\"5\"/><mission number=\"x\"/></r>";
    Engine::cXML node(text.data(), text.size());
    EXPECT_TRUE(isMissionListed(3, &node));
    EXPECT_FALSE(isMissionListed(5, &node));
    EXPECT_FALSE(isMissionListed(0, &node));
    EXPECT_FALSE(isMissionListed(3, nullptr));
}
