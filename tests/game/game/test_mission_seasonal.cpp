// The mission's seasonal hooks on a selector model written by the test: the random nasty that
// applies is picked whatever the draws (names "n0" and the number, a candidate without its
// element dropped), an empty model or one with nothing applicable picks nothing, the modifiers
// go off at each wave start and in the hero collection and play on under the in-game menu; and
// on the default worlds no holiday view or button ever shows.
#include "missionscreenkit.h"

#include "events/battle/nasties.h"
#include "gui/guimanager.h"

#include <fstream>
#include <string>

namespace
{
    using namespace missionscreentest;

    // A tower-disabling nasty: applicable with a tower standing.
    const char* const kDisable = R"(<n01 towers_count="1"><main_ember main_effect_time="30"><e name="hit_soldier"/></main_ember></n01>)";

    class MissionSeasonalTest : public MissionScreenTest
    {
    protected:
        // The model's nasties, a mission with no battle money (the theft does not apply) and one
        // tower.
        void begin(const std::string& nasties)
        {
            std::ofstream(dataFolder() + "/game/halloween_2013_complexity_selector_view.xml")
                << "<halloween><model><amenities/><nasties>" + nasties + "</nasties></model></halloween>";
            start(0, 0);
            m_state->setGameMoney(0);
            loadTowersHierarchies(true);
            const Engine::cVector2 at(330.0f, 340.0f);
            m_tower = getTowersManager()->createTower(0, getTowersHierarchy(0)->getRootNode(0), 0, &at, false);
            getTowersManager()->addTower(m_tower);
        }
        size_t nastyCount() const { return m_screen->getNasties()->items.size(); }
        bool anyActive() const { return isAnyNastyActive(*m_screen->getNasties()); }
        cTowerBase* m_tower = nullptr;
    };
}

// One case a seed of the generator.
class SeasonalNastyDrawTest : public MissionSeasonalTest, public ::testing::WithParamInterface<unsigned>
{
};

TEST_P(SeasonalNastyDrawTest, TheApplicableNastyIsPickedWhateverTheDraws)
{
    // n00 takes money and there is none; index 2 names "n02", which the list lacks.
    begin(std::string("<n00 low_bound=\"5\" high_bound=\"5\"/>") + kDisable + "<x/>");
    m_state->setInt("halloween_buff_number", -1);
    Engine::srand15(GetParam());
    m_screen->applyRandomNasty();
    EXPECT_EQ(m_state->getInt("halloween_buff_number", -1), 1);
    EXPECT_TRUE(anyActive());
    EXPECT_LE(nastyCount(), 2u) << "at most the theft before the disabling";
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeasonalNastyDrawTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

// One case a model.
class SeasonalNothingApplicableTest : public MissionSeasonalTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(SeasonalNothingApplicableTest, NothingIsPickedFromAnEmptyModelOrOneWithNothingApplicable)
{
    begin(GetParam());
    m_state->setInt("halloween_buff_number", -1);
    m_screen->applyRandomNasty();
    EXPECT_EQ(m_state->getInt("halloween_buff_number", -1), -1);
    EXPECT_FALSE(anyActive());
}

INSTANTIATE_TEST_SUITE_P(Models, SeasonalNothingApplicableTest, ::testing::Values("", "<x/>", R"(<n00 low_bound="5" high_bound="5"/><x/>)"));

TEST_F(MissionSeasonalTest, ModifiersGoOffAtEachWaveStartAndWhileHeroesAreCollected)
{
    // Index 1 names the disabling nasty; the theft does not apply without money.
    begin(std::string("<n00 low_bound=\"5\" high_bound=\"5\"/>") + kDisable);
    m_screen->applyRandomNasty();
    ASSERT_TRUE(anyActive());
    EXPECT_TRUE(m_screen->isUiBlocking()) << "an active nasty keeps the interface busy";
    ASSERT_TRUE(m_screen->startWave(1));
    EXPECT_FALSE(anyActive());
    EXPECT_FALSE(m_tower->isDisabled());
    // The collection's frame switches them off again.
    m_screen->applyRandomNasty();
    ASSERT_TRUE(anyActive()) << nastyCount();
    m_screen->setState(cGame::kCollectingHeroes);
    frame();
    EXPECT_FALSE(anyActive());
}

TEST_F(MissionSeasonalTest, AModifierPlaysItsShowThroughUnderTheInGameMenu)
{
    // The disabling nasty with a show of half a second.
    begin(R"(<n00 low_bound="5" high_bound="5"/><n01 towers_count="1"><main_ember main_effect_time="0.5"><e name="hit_soldier"/></main_ember></n01>)");
    typeEscape();
    step();
    step();
    ASSERT_EQ(m_screen->getState(), cGame::kMenuOpen);
    m_screen->applyRandomNasty();
    ASSERT_TRUE(anyActive());
    EXPECT_TRUE(stepUntil([&] { return m_tower->isDisabled(); }, 5.0f)) << "its show starts under the menu";
    EXPECT_TRUE(stepUntil([&] { return !anyActive(); }, 5.0f)) << "and ends there";
    EXPECT_EQ(m_screen->getState(), cGame::kMenuOpen);
}

TEST_F(MissionSeasonalTest, OnTheDefaultWorldsNoHolidayPartShowsOrBlocks)
{
    start(0, 0);
    guiObject* holiday = m_screen->getHud()->getObject(cMissionScreen::kHudHoliday4);
    ASSERT_NE(holiday, nullptr);
    for (int wave = 0; wave < m_screen->getWaveCount(); ++wave)
    {
        ASSERT_TRUE(m_screen->startWave(wave));
        EXPECT_FALSE(holiday->isVisible());
        EXPECT_FALSE(holiday->isEnabled());
        EXPECT_FALSE(m_screen->isEvilViewActive());
    }
    m_screen->onHoliday4Button();
    EXPECT_FALSE(m_screen->isUiBlocking());
    EXPECT_EQ(m_screen->getEvilView(), nullptr);
    // The New Year view shows only when the battle asks for it, and holds the interface then.
    m_screen->showNewYearView();
    EXPECT_TRUE(m_screen->isUiBlocking());
}
