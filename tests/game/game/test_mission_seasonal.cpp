// The mission's seasonal hooks on a model written by the test, with modifier makers of the test
// (the seasonal events bring the real ones): the random nasty that applies is picked whatever the
// draws, an empty model picks nothing, unknown kinds drop out; and the default content, where
// the lists are empty and no holiday view or button ever shows.
#include "missionscreenkit.h"

#include "events/halloweenmodifiers.h"
#include "gui/guimanager.h"

#include <fstream>
#include <string>

namespace
{
    using namespace missionscreentest;

    // A modifier that applies when its kind says so, counting what was asked of it.
    struct sCounts
    {
        int made = 0;
        int activated = 0;
        int deactivated = 0;
    };
    class cTestModifier : public cHalloweenModifier
    {
    public:
        cTestModifier(bool applicable, sCounts& counts) : m_applicable(applicable), m_counts(counts) { ++m_counts.made; }
        bool isApplicable() const override { return m_applicable; }
        void activate() override { ++m_counts.activated; }
        void deactivate() override { ++m_counts.deactivated; }
        void update(float) override {}
        void draw() override {}
        bool isBlocking() const override { return false; }

    private:
        bool m_applicable;
        sCounts& m_counts;
    };

    class MissionSeasonalTest : public MissionScreenTest
    {
    protected:
        void begin(const std::string& nasties)
        {
            std::ofstream(dataFolder() + "/game/halloween_2013_complexity_selector_view.xml")
                << "<view><model><amenities/><nasties>" + nasties + "</nasties></model></view>";
            start(0, 0);
            m_screen->getNasties()->setMaker([this](const std::string& kind, Engine::iXML*) -> std::unique_ptr<cHalloweenModifier> {
                if (kind != "good" && kind != "bad")
                    return nullptr;
                return std::make_unique<cTestModifier>(kind == "good", m_counts);
            });
        }
        sCounts m_counts;
    };
}

TEST_F(MissionSeasonalTest, TheApplicableNastyIsPickedWhateverTheDraws)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u})
    {
        SCOPED_TRACE(seed);
        begin(R"(<n0 kind="bad"/><n1 kind="good"/><n2 kind="unknown"/>)");
        m_state->setInt("halloween_buff_number", -1);
        Engine::srand15(seed);
        m_screen->applyRandomNasty();
        EXPECT_EQ(m_state->getInt("halloween_buff_number", -1), 1);
        EXPECT_EQ(m_counts.activated, 1);
        EXPECT_LE(m_counts.made, 2) << "at most the bad one before the good one";
        m_counts = sCounts();
        TearDown();
        SetUp();
    }
}

TEST_F(MissionSeasonalTest, NothingIsPickedFromAnEmptyModelOrOneWhoseKindsAreUnknownOrNotApplicable)
{
    for (const char* nasties : {"", R"(<n0 kind="unknown"/>)", R"(<n0 kind="bad"/><n1 kind="unknown"/>)"})
    {
        SCOPED_TRACE(nasties);
        begin(nasties);
        m_state->setInt("halloween_buff_number", -1);
        m_screen->applyRandomNasty();
        EXPECT_EQ(m_state->getInt("halloween_buff_number", -1), -1);
        EXPECT_EQ(m_counts.activated, 0);
        m_counts = sCounts();
        TearDown();
        SetUp();
    }
}

TEST_F(MissionSeasonalTest, ModifiersGoOffAtEachWaveStartAndWhileHeroesAreCollected)
{
    begin(R"(<n0 kind="good"/>)");
    m_screen->applyRandomNasty();
    ASSERT_EQ(m_counts.activated, 1);
    ASSERT_TRUE(m_screen->startWave(1));
    EXPECT_EQ(m_counts.deactivated, 1);
    // The collection's frame switches them off again (the end of the mission may then leave the
    // collection at once: the mission has no heroes to collect).
    m_screen->setState(cGame::kCollectingHeroes);
    frame();
    EXPECT_EQ(m_counts.deactivated, 2);
}

TEST_F(MissionSeasonalTest, OnTheDefaultWorldsNoHolidayPartShowsOrBlocks)
{
    start(0, 0);
    m_screen->applyRandomAmenity();
    m_screen->showNewYearView();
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
    EXPECT_EQ(m_screen->getAmenities()->size(), 0u);
}
