// The end of a mission on the default content: the accounting of a result (table), victory with
// its collection, the mission-over show and its record, a defeat twice in a row, a defeat paid
// once though the menu opens over its banner, the next battle's checkpoint after a collection,
// the banner.
#include "missionscreenkit.h"

#include "common/messagebox.h"
#include "common/missionsave.h"
#include "common/mopubmanager.h"
#include "common/placeholders.h"
#include "config/stringmanager.h"
#include "engine/engine.h"
#include "game/enemies/enemybase.h"
#include "game/mission/collectherotowers.h"
#include "game/mission/medalobject.h"
#include "game/mission/missionover.h"
#include "effects/arcflight.h"
#include "gfx/gfxsprite.h"
#include "rect.h"
#include "game/mission/missionresult.h"
#include "game/missionmanager.h"
#include "common/herotowerproperties.h"
#include "game/towersbar/heroslots.h"
#include "game/towersbar/towerheroslot.h"
#include "common/hierarchies.h"
#include "common/towershierarchy.h"
#include "game/towers/towersmanager.h"
#include "game/animatedtext.h"
#include "game/towersbar/towersbar.h"
#include "gui/guiimage.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
    using namespace missionscreentest;
    using namespace dialogtest;

    struct sAwardCase
    {
        const char* name;
        bool victory;
        int medalLevel;
        int held;
        int earned;
        int result;
        int award;
        bool first;
    };

    class MissionEndTest : public MissionScreenTest
    {
    protected:
        int profileInt(const char* name, int fallback = -100) const { return m_state->getInt(name, fallback); }
        // A click at a point of the logical screen over two frames; the codes the frames returned.
        int click(int x, int y)
        {
            press(x, y);
            int code = frame();
            release(x, y);
            const int second = frame();
            return code != 0 ? code : second;
        }
        // The mission-over dialog, shown with a result, its show not yet begun.
        cMissionOver& showResult(const sMissionResult& result)
        {
            cMissionOver* dialog = m_screen->getMissionOverDialog(true);
            dialog->setResult(result);
            dialog->show(true);
            return *dialog;
        }
        // Runs the dialog alone for the seconds (or until its show is done).
        void runShow(cMissionOver& dialog, float seconds)
        {
            for (int i = 0; i < static_cast<int>(seconds * 60.0f) && dialog.getPhase() != cMissionOver::kDone; ++i)
            {
                beginFrame();
                dialog.processInput(kFrame);
            }
        }
    };
}

TEST(MissionAward, VictoriesAndDefeatsPayTheirStarsOnceAndNeverTakeAny)
{
    // money_finish 3, 2, 1, 5, 1: medals 1 (level 2), 2+1 (level 3), 3+2+1 (level 4).
    sFinishMoney money;
    const int entries[5] = {3, 2, 1, 5, 1};
    std::copy(entries, entries + 5, money.entries);
    const sAwardCase cases[] = {
        {"first victory, two medals", true, 3, 1, 0, 3, 3, true},
        {"replay not better: replay reward capped by what is left", true, 2, 3, 3, 3, 3, false},
        {"replay better: the difference", true, 4, 3, 3, 4, 3, false},
        {"everything earned: nothing more", true, 4, 4, 6, 4, 0, false},
        {"first victory without a medal counts as a completion", true, 1, 1, 0, 5, 5, true},
        {"a medal after a medal-less win never takes stars back", true, 2, 5, 5, 2, 0, false},
        {"defeat on a fresh mission", false, 0, 1, 0, 5, 1, false},
        {"defeat keeps the medals held", false, 0, 3, 3, 3, 1, false},
        {"defeat with everything earned", false, 0, 4, 6, 4, 0, false},
    };
    for (const sAwardCase& c : cases)
    {
        const sMissionAward award = c.victory ? decideVictoryAward(c.medalLevel, c.held, c.earned, money) : decideDefeatAward(c.held, c.earned, money);
        EXPECT_EQ(award.result, c.result) << c.name;
        EXPECT_EQ(award.award, c.award) << c.name;
        EXPECT_EQ(award.firstCompletion, c.first) << c.name;
    }
}

TEST(MissionAward, ResultNamesAndDataTextsFilledWithoutPrintf)
{
    sMissionResult result;
    const std::pair<int, const char*> names[] = {{1, "0"}, {5, "0"}, {2, "1"}, {3, "2"}, {4, "3"}, {7, ""}};
    result.lives = 3;
    for (const auto& [state, name] : names)
    {
        result.medalState = state;
        EXPECT_EQ(getMissionResultName(result), name) << state;
    }
    result.lives = 0;
    EXPECT_EQ(getMissionResultName(result), "defeat");

    const std::tuple<const char*, std::string> texts[] = {
        {"Mission %s of %s!", "Mission 3 of Meadows!"},
        {"%d%% done %n %s%s%s", "3%% done %n Meadows%s%s"},
        {"%", "%"},
        {"no placeholders", "no placeholders"},
    };
    for (const auto& [format, expected] : texts)
        EXPECT_EQ(fillTextPlaceholders(format, {"3", "Meadows"}), expected) << format;
}

TEST_F(MissionEndTest, TheFirstMissionWonIsCollectedShownRecordedAndOpensTheNext)
{
    start();
    const int starsBefore = m_state->getStars();
    tap(SDL_SCANCODE_2, SDLK_2);
    ASSERT_TRUE(stepUntil([&] { return m_screen->getState() != cGame::kRunning && m_screen->getState() != cGame::kWaveCleared; }, 180.0f));
    EXPECT_EQ(m_screen->getState(), cGame::kCollectingHeroes);
    EXPECT_EQ(m_state->getLives(), 12);
    // 12 lives are the third range: two medals, entries 1 and 2 (20 + 10) paid once.
    EXPECT_EQ(profileInt("world_0_mission_0_state"), 3);
    EXPECT_EQ(profileInt("world_0_mission_0_stars"), 30);
    EXPECT_EQ(profileInt("world_0_stars"), 30);
    EXPECT_EQ(m_state->getStars(), starsBefore + 30);
    EXPECT_EQ(profileInt("world_0_mission_1_state"), 1) << "the next mission is opened";
    EXPECT_EQ(profileInt("finish_missions_count"), 1);
    EXPECT_FALSE(hasMissionSave());
    cMissionOver* dialog = m_screen->getMissionOverDialog(false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isShown()) << "the heroes are collected first";
    EXPECT_EQ(dialog->getResult().lives, 12);
    EXPECT_EQ(dialog->getResult().totalAward, 30);

    // The player leaves the collection (the bar's done): no towers stand, so the dialog opens.
    m_state->setHeroCollection(false);
    frame();
    EXPECT_EQ(m_screen->getState(), cGame::kMissionOver);
    EXPECT_TRUE(dialog->isShown());
    ASSERT_TRUE(stepUntil([&] { return dialog->getPhase() == cMissionOver::kDone; }, 30.0f));
    stepFor(1.5f);
    EXPECT_TRUE(dialog->getMedal(0)->isVisible());
    EXPECT_TRUE(dialog->getMedal(1)->isVisible());
    EXPECT_FALSE(dialog->getMedal(2)->isVisible());
    EXPECT_FLOAT_EQ(dialog->getBackFill(2), 2.0f / 6.0f);
    EXPECT_EQ(dialog->getAwardTotal(), 30);
    EXPECT_EQ(profileInt("prev_mission"), 1);
    EXPECT_EQ(profileInt("continuos_defeat_count"), 0);
    EXPECT_EQ(profileInt("world_0_mission_0_stars"), 30) << "the award was paid once";

    // Next: the second mission is loaded and the shell is sent to the shop before it.
    const Engine::cVector2 corner = dialog->getPosition();
    const int code = click(static_cast<int>(corner.x) + 470, static_cast<int>(corner.y) + 358);
    EXPECT_EQ(code, cMissionScreen::kCodeShopBeforeNext);
    EXPECT_EQ(m_state->getCurrentMission(), 1);
    EXPECT_EQ(m_screen->getState(), cGame::kRunning);
    EXPECT_FALSE(dialog->isShown());
}

TEST_F(MissionEndTest, TwoDefeatsInARowAreCountedAndEachPaysTheDefeatReward)
{
    start();
    for (int round = 1; round <= 2; ++round)
    {
        m_state->setLives(1);
        tap(SDL_SCANCODE_2, SDLK_2);
        ASSERT_TRUE(stepUntil([&] { return m_screen->getState() == cGame::kDefeat; }, 120.0f)) << round;
        cCollectHeroTowers* banner = m_screen->getCollectBanner();
        ASSERT_NE(banner, nullptr);
        EXPECT_NE(banner->getState(), cCollectHeroTowers::kIdle) << "the defeat's banner shows";
        EXPECT_EQ(profileInt("world_0_mission_0_state"), 5);
        EXPECT_EQ(profileInt("world_0_mission_0_stars"), 8 * round) << "each defeat pays its reward once";
        ASSERT_TRUE(stepUntil([&] { return m_screen->getState() == cGame::kMissionOver; }, 10.0f));
        EXPECT_EQ(profileInt("world_0_mission_1_state"), 1) << "a defeat opens the next mission";
        cMissionOver* dialog = m_screen->getMissionOverDialog(false);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isDefeat());
        EXPECT_TRUE(dialog->getGui().getObject(cMissionOver::kMissionSelector)->isVisible());
        ASSERT_TRUE(stepUntil([&] { return dialog->getPhase() == cMissionOver::kDone; }, 10.0f));
        EXPECT_EQ(profileInt("continuos_defeat_count"), round);
        // Again: the left button restarts the mission.
        const Engine::cVector2 corner = dialog->getPosition();
        click(static_cast<int>(corner.x) + 130, static_cast<int>(corner.y) + 358);
        EXPECT_EQ(m_screen->getState(), cGame::kRunning) << round;
        EXPECT_EQ(m_state->getLives(), 20);
    }
}

// A defeat is paid once, when it is settled: the in-game menu opened over its banner and closed
// (by its right button, or by refusing its restart) returns to the banner, not to the battle,
// whose next step would settle the fallen base again.
TEST_F(MissionEndTest, TheMenuOverTheDefeatsBannerReturnsToItAndTheDefeatIsPaidOnce)
{
    start();
    const int stars = m_state->getStars();
    m_state->setLives(1);
    tap(SDL_SCANCODE_2, SDLK_2);
    ASSERT_TRUE(stepUntil([&] { return m_screen->getState() == cGame::kDefeat; }, 120.0f));
    ASSERT_EQ(profileInt("world_0_mission_0_stars"), 8);
    // The menu's restart button (the menu centred on the 960 x 640 screen: corner 240,120).
    constexpr int kRestartX = 240 + 40 + 90, kRestartY = 120 + 136 + 25;
    for (const bool refuseRestart : {false, true, false})
    {
        SCOPED_TRACE(refuseRestart ? "the restart refused" : "the menu closed");
        typeEscape();
        frame();
        frame();
        ASSERT_EQ(m_screen->getState(), cGame::kMenuOpen);
        if (refuseRestart)
        {
            click(kRestartX, kRestartY);
            ASSERT_TRUE(m_screen->getConfirmation()->isOpen());
        }
        typeEscape();
        frame();
        frame();
        EXPECT_FALSE(m_screen->getConfirmation()->isOpen());
        EXPECT_EQ(m_screen->getState(), cGame::kDefeat);
    }
    ASSERT_TRUE(stepUntil([&] { return m_screen->getState() == cGame::kMissionOver; }, 10.0f));
    EXPECT_EQ(profileInt("world_0_mission_0_stars"), 8) << "the defeat's reward paid once";
    EXPECT_EQ(profileInt("world_0_stars"), 8);
    EXPECT_EQ(m_state->getStars(), stars + 8);
}

// The hero collection's done button marks the battle as over for the lives' purchase; the next
// battle (here the mission-over dialog's again) is no resumed one and writes its checkpoint at
// its first wave, so leaving during it leaves the mission to resume.
TEST_F(MissionEndTest, TheBattleAfterAVictorysCollectionWritesItsFirstCheckpoint)
{
    start();
    winWith(12);
    // The back key in the collection is the bar's done button: no tower stands, the dialog opens.
    typeEscape();
    frame();
    frame();
    ASSERT_EQ(m_screen->getState(), cGame::kMissionOver);
    ASSERT_FALSE(hasMissionSave());
    cMissionOver* dialog = m_screen->getMissionOverDialog(false);
    ASSERT_TRUE(stepUntil([&] { return dialog->getPhase() == cMissionOver::kDone; }, 30.0f));
    const Engine::cVector2 corner = dialog->getPosition();
    click(static_cast<int>(corner.x) + 130, static_cast<int>(corner.y) + 358);
    ASSERT_EQ(m_screen->getState(), cGame::kRunning);
    EXPECT_TRUE(hasMissionSave()) << "the first wave's checkpoint";
}

// The base's fall explodes its box, which by chance kept the wave open for a step; without that
// effect in the catalogue the fall and the wave's end meet in one step.
TEST_F(MissionEndTest, ABaseFallingToTheWavesLastEnemyIsADefeatAndTheNextWaveNeverStarts)
{
    const std::string catalogue = dataFolder() + "/particles/particles.xml";
    std::string text;
    {
        std::ifstream in(catalogue);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t entry = text.find("<effect name=\"box_exploding\"");
    ASSERT_NE(entry, std::string::npos);
    text.erase(entry, text.find('>', entry) + 1 - entry);
    std::ofstream(catalogue) << text;
    start();
    ASSERT_GT(m_screen->getWaveCount(), 1);
    tap(SDL_SCANCODE_2, SDLK_2);
    const cMissionManager* waves = m_screen->getWorld()->getMissionManager();
    ASSERT_NE(waves, nullptr);
    const auto allSpawned = [&] {
        const cWave* wave = waves->getCurrentWave();
        if (!wave)
            return false;
        for (const sWaveEntry& entry : wave->getEntries())
            if (entry.remainingCount != 0)
                return false;
        return true;
    };
    ASSERT_TRUE(stepUntil([&] { return allSpawned() && enemyCount() > 1; }, 120.0f));
    ASSERT_EQ(m_screen->getWorld()->getCurrentWaveIndex(), 0);
    // All but the last spawned unit die; their explosions end before the survivor arrives.
    const std::vector<cEnemyBase*> enemies = getEnemyManager()->getEnemies();
    for (size_t i = 0; i + 1 < enemies.size(); ++i)
        enemies[i]->setHealth(0.0f);
    ASSERT_TRUE(stepUntil([&] { return enemyCount() <= 1 && m_exploding->getExplosions().empty(); }, 30.0f));
    ASSERT_EQ(enemyCount(), 1u) << "the survivor is still on its way";
    ASSERT_EQ(m_screen->getState(), cGame::kRunning);

    // The wave's last enemy takes the base's last life.
    m_state->setLives(1);
    ASSERT_TRUE(stepUntil([&] { return m_screen->getState() != cGame::kRunning || m_state->getLives() == 0; }, 120.0f));
    ASSERT_TRUE(stepUntil([&] { return m_screen->getState() == cGame::kDefeat || m_screen->getWorld()->getCurrentWaveIndex() != 0; }, 30.0f));
    EXPECT_EQ(m_screen->getState(), cGame::kDefeat);
    EXPECT_EQ(m_screen->getWorld()->getCurrentWaveIndex(), 0) << "no wave starts after the fall";
    EXPECT_EQ(m_state->getLives(), 0);
    EXPECT_EQ(profileInt("world_0_mission_0_state"), 5) << "recorded as a defeat";
}

TEST_F(MissionEndTest, TheShowPoursTheLivesAtTheLayoutsRateAndATapJumpsToTheEnd)
{
    start();
    sMissionResult result;
    result.lives = 20;
    result.medalState = 1;
    result.missionNumber = 1;
    const int stars[3] = {10, 20, 30};
    std::copy(stars, stars + 3, result.medalStars);
    result.totalAward = 60;
    cMissionOver& dialog = showResult(result);
    ASSERT_TRUE(dialog.isLoaded());
    EXPECT_EQ(dialog.getMedalSize(0), 5);
    EXPECT_EQ(dialog.getMedalSize(2), 6);
    // The time between hearts, per medal: 1 s over its size.
    std::vector<std::pair<int, float>> hearts;
    float now = 0.0f;
    float lastLives = dialog.getCountedLives();
    for (int i = 0; i < 60 * 20 && dialog.getPhase() != cMissionOver::kDone; ++i)
    {
        beginFrame();
        dialog.processInput(kFrame);
        now += kFrame;
        if (dialog.getCountedLives() != lastLives)
            hearts.emplace_back(dialog.getMedalIndex(), now);
        lastLives = dialog.getCountedLives();
    }
    ASSERT_EQ(hearts.size(), 16u);
    for (size_t i = 1; i < hearts.size(); ++i)
    {
        if (hearts[i].first == hearts[i - 1].first)
        {
            EXPECT_NEAR(hearts[i].second - hearts[i - 1].second, hearts[i].first == 2 ? 1.0f / 6.0f : 0.2f, 1.5f * kFrame) << i;
        }
    }
    EXPECT_EQ(dialog.getLivesCounter()->getTarget(), 4);
    runShow(dialog, 1.5f);
    for (int i = 0; i < 3; ++i)
    {
        beginFrame();
        dialog.processInput(1.2f);
        EXPECT_TRUE(dialog.getMedal(i)->isVisible()) << i;
    }
    EXPECT_EQ(dialog.getAwardTotal(), 60);

    // Seven lives: the first medal is covered, the second back fills to two fifths, the third
    // shows empty. A tap during the first medal jumps there at once.
    result.lives = 7;
    dialog.setResult(result);
    for (int i = 0; i < 60 && dialog.getPhase() != cMissionOver::kPour; ++i)
    {
        beginFrame();
        dialog.processInput(kFrame);
    }
    ASSERT_EQ(dialog.getPhase(), cMissionOver::kPour);
    EXPECT_EQ(dialog.getMedalIndex(), 0);
    press(480, 600);
    beginFrame();
    dialog.processInput(kFrame);
    release(480, 600);
    beginFrame();
    dialog.processInput(kFrame);
    EXPECT_EQ(dialog.getPhase(), cMissionOver::kRecord) << "the jump ends in the recording phase";
    EXPECT_TRUE(dialog.getMedal(0)->isVisible()) << "a covered medal shows at once";
    EXPECT_FALSE(dialog.getMedal(1)->isVisible());
    EXPECT_FLOAT_EQ(dialog.getBackFill(1), 0.4f);
    EXPECT_FLOAT_EQ(dialog.getBackFill(2), 0.0f);
    EXPECT_TRUE(dialog.getBack(2)->isVisible());
    EXPECT_EQ(dialog.getAwardCounter()->getTarget(), 60);
    EXPECT_EQ(dialog.getLivesCounter()->getTarget(), 0);
    beginFrame();
    dialog.processInput(kFrame);
    EXPECT_EQ(dialog.getPhase(), cMissionOver::kDone);
    EXPECT_TRUE(dialog.isResultRecorded());

    // Hiding and showing again records nothing twice; a held medal shows from the start.
    m_state->setInt("prev_mission", 9);
    dialog.show(false);
    dialog.show(true);
    runShow(dialog, 1.0f);
    EXPECT_EQ(profileInt("prev_mission"), 9);
    result.medalState = 3;
    dialog.setResult(result);
    EXPECT_TRUE(dialog.getMedal(0)->isVisible());
    EXPECT_TRUE(dialog.getMedal(1)->isVisible());
    EXPECT_FALSE(dialog.getMedal(2)->isVisible());
}

TEST_F(MissionEndTest, TheHeartsFlyToTheMiddleOfTheMedalTheyFill)
{
    start();
    sMissionResult result;
    result.lives = 20;
    result.medalState = 1;
    result.missionNumber = 1;
    const int stars[3] = {10, 20, 30};
    std::copy(stars, stars + 3, result.medalStars);
    cMissionOver& dialog = showResult(result);
    ASSERT_TRUE(dialog.isLoaded());
    ASSERT_NE(dialog.getHearts(), nullptr);
    // The medals are pictures of one atlas page, 96 x 96; at least one sits away from its left edge.
    bool offPageEdge = false;
    for (int i = 0; i < 3; ++i)
    {
        Engine::cRect place;
        dialog.getMedal(i)->getImage()->getSprite()->getRect(place);
        offPageEdge = offPageEdge || place.left > 0.0f;
    }
    ASSERT_TRUE(offPageEdge);
    // The layout's "medal_offset" is taken off the target.
    const Engine::cVector2 medalOffset(16.0f, 16.0f);
    std::vector<int> checked;
    for (int i = 0; i < 60 * 20 && dialog.getPhase() != cMissionOver::kDone; ++i)
    {
        beginFrame();
        dialog.processInput(kFrame);
        const int medal = dialog.getMedalIndex();
        if (dialog.getPhase() != cMissionOver::kPour || (!checked.empty() && checked.back() == medal))
            continue;
        checked.push_back(medal);
        guiImage* picture = dialog.getMedal(medal)->getImage();
        const Engine::cVector2 corner = picture->getPosition() + picture->getOffset();
        const Engine::cVector2 target = dialog.getHearts()->getTarget() + medalOffset;
        EXPECT_NEAR(target.x, corner.x + 48.0f, 0.5f) << "medal " << medal;
        EXPECT_NEAR(target.y, corner.y + 48.0f, 0.5f) << "medal " << medal;
    }
    EXPECT_EQ(checked, (std::vector<int>{0, 1, 2}));
}

TEST_F(MissionEndTest, SocialRewardsAndTheVictoryTexts)
{
    start();
    Engine::cStringManager strings;
    const std::pair<int, int> rewards[] = {{5, 1}, {37, 3}, {0, 1}};
    for (const auto& [award, reward] : rewards)
    {
        sMissionResult result;
        result.lives = 10;
        result.totalAward = award;
        result.socialMessage = 2;
        result.missionNumber = 4;
        result.titleKey = "WORLD_0_TITLE";
        cMissionOver& dialog = showResult(result);
        EXPECT_EQ(getSocialReward(), reward) << award;
        EXPECT_NE(dialog.getPostText().find("mission 4"), std::string::npos) << dialog.getPostText();
    }
    const int stars = m_state->getStars();
    postMissionResultToFacebook(true);
    postMissionResultToFacebook(true);
    EXPECT_EQ(m_state->getStars(), stars + 1) << "a post pays once per result";
}

TEST_F(MissionEndTest, TheBannerFadesInHoldsAndATapFadesItOut)
{
    start();
    cCollectHeroTowers* banner = m_screen->getCollectBanner();
    ASSERT_NE(banner, nullptr);
    ASSERT_FLOAT_EQ(banner->getTimeUp(), 0.5f);
    banner->show(true);
    EXPECT_EQ(banner->getState(), cCollectHeroTowers::kIdle) << "silent";
    banner->show(false);
    EXPECT_EQ(banner->getState(), cCollectHeroTowers::kFadingIn);
    beginFrame();
    banner->update(0.25f);
    EXPECT_EQ(banner->getAlpha(), 127);
    press(100, 100);
    beginFrame();
    banner->update(0.0f);
    EXPECT_EQ(banner->getState(), cCollectHeroTowers::kFadingOut);
    EXPECT_EQ(banner->getAlpha(), 255) << "fading out from full";
    release(100, 100);
    beginFrame();
    banner->update(0.6f);
    EXPECT_TRUE(banner->isFinished());
}

TEST_F(MissionEndTest, LeavingTheCollectionWithTowersStandingAsksFirst)
{
    start();
    loadTowersHierarchies(true);
    cTowersHierarchy* hierarchy = getTowersHierarchy(0);
    ASSERT_NE(hierarchy, nullptr);
    const Engine::cVector2 at(330.0f, 340.0f);
    getTowersManager()->addTower(getTowersManager()->createTower(0, hierarchy->getRootNode(0), 0, &at, false));
    m_screen->endBattle(8);
    ASSERT_EQ(m_screen->getState(), cGame::kCollectingHeroes);
    ASSERT_TRUE(m_state->isHeroCollection());
    EXPECT_TRUE(m_screen->getCollectBanner()->isFinished()) << "a victory shows no banner";

    // No: back to the collection, without the banner.
    m_state->setHeroCollection(false);
    frame();
    ASSERT_TRUE(m_screen->getConfirmation()->isOpen());
    typeEscape();
    frame();
    EXPECT_FALSE(m_screen->getConfirmation()->isOpen());
    EXPECT_EQ(m_screen->getState(), cGame::kCollectingHeroes);
    EXPECT_TRUE(m_state->isHeroCollection());
    EXPECT_TRUE(m_screen->getCollectBanner()->isFinished());

    // Yes: the collection ends and the mission-over dialog opens.
    m_state->setHeroCollection(false);
    frame();
    ASSERT_TRUE(m_screen->getConfirmation()->isOpen());
    const cDialog* confirmation = m_screen->getConfirmation()->getDialog();
    const Engine::cVector2 corner = const_cast<cDialog*>(confirmation)->getPosition();
    click(static_cast<int>(corner.x) + 40 + 90, static_cast<int>(corner.y) + 212 + 28);
    EXPECT_EQ(m_screen->getState(), cGame::kMissionOver);
    EXPECT_TRUE(m_screen->getMissionOverDialog(false)->isShown());
}

// In the collection the empty deck slot is drawn where it is pressed and where the hint points:
// in the bar at the bottom left, not as an empty box over the wave and money counters.
TEST_F(MissionEndTest, TheCollectionDrawsTheEmptyDeckSlotInTheBar)
{
    start();
    loadTowersHierarchies(true);
    const Engine::cVector2 at(330.0f, 340.0f);
    getTowersManager()->addTower(getTowersManager()->createTower(0, getTowersHierarchy(0)->getRootNode(0), 0, &at, false));
    m_screen->endBattle(8);
    ASSERT_TRUE(m_state->isHeroCollection());
    stepFor(1.0f - kFrame);
    frame();
    cTowerHeroSlot* slot = m_screen->getTowersBar()->getHeroSlots()->getSlotView(1);
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(m_state->getSlotHeroTower(1).m_kind, -1) << "an empty deck slot";
    Engine::cVector2 point;
    slot->getScreenPoint(point);
    EXPECT_GT(point.y, 400.0f) << "in the bar";
    const Engine::cVector2 inside = point + Engine::cVector2(40.0f, 16.0f);
    EXPECT_TRUE(slot->isInside(inside));
    // The slot's night-blue background is drawn there, not at the top of the screen (where an
    // anchor applied twice would put it, over the counters).
    auto dark = [this](const Engine::cVector2& p) {
        const uint32_t argb = pixels(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.x) + 1, static_cast<int>(p.y) + 1).at(0);
        return ((argb >> 16) & 0xFF) < 0x50 && ((argb >> 8) & 0xFF) < 0x50 && (argb & 0xFF) < 0x70;
    };
    EXPECT_TRUE(dark(inside));
    EXPECT_FALSE(dark(Engine::cVector2(inside.x, 640.0f - point.y + 16.0f)));
}

TEST_F(MissionEndTest, TheLastMissionOfAWorldOpensTheNextWorld)
{
    start(0, 4);
    ASSERT_EQ(m_screen->getWorld()->getMissionNodeCount(), 5);
    const int unlocked = m_state->getInt("unlocked_worlds", 1);
    m_screen->unlockNextMission();
    EXPECT_EQ(m_state->getInt("world_1_mission_0_state", 0), 1);
    EXPECT_EQ(m_state->getInt("unlocked_worlds", 1), std::max(unlocked, 2));
    // A state already reached is kept.
    m_state->setInt("world_1_mission_0_state", 4);
    m_screen->unlockNextMission();
    EXPECT_EQ(m_state->getInt("world_1_mission_0_state", 0), 4);
}

namespace
{
    class cCountingVideoAds : public cMopubManager
    {
    public:
        bool showVideo(const std::string&) override
        {
            ++m_shown;
            return false;
        }
        int m_shown = 0;
    };

    class cSwitchableEngine : public Engine::iEngine
    {
    public:
        Engine::iWindow* getWindowHandle() const override { return nullptr; }
        void* getInstanceHandle() const override { return nullptr; }
        bool isInternetConnected() override { return m_online; }
        bool m_online = false;
    };

    int s_offlineNotices = 0;
    void countNotice(const std::string&) { ++s_offlineNotices; }
}

TEST_F(MissionEndTest, TheVideoOfferPlaysOnlyOnlineAndOfflineShowsTheNotice)
{
    start();
    cCountingVideoAds ads;
    cMissionOver::setVideoAdManager(&ads);
    cMissionOver* dialog = m_screen->getMissionOverDialog(true);
    auto engine = std::make_unique<cSwitchableEngine>();
    setMessageBoxHook(&countNotice);
    s_offlineNotices = 0;

    dialog->tryShowVideoAd();
    EXPECT_EQ(ads.m_shown, 0) << "no video without a network";
    EXPECT_EQ(s_offlineNotices, 1);

    engine->m_online = true;
    dialog->tryShowVideoAd();
    EXPECT_EQ(ads.m_shown, 1);
    EXPECT_EQ(s_offlineNotices, 1);

    setMessageBoxHook(nullptr);
    cMissionOver::setVideoAdManager(nullptr);
}
