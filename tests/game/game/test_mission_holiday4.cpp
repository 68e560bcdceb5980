// The holiday-4 button in the battle, on the default content with world 1 named the holiday-4
// world and two prize boxes collected: shown with "2" in the last wave of the world's last
// mission only; a click throws an item onto a road and disables the button until the item is
// gone; the last item hides it; with no free place the item is kept and the button enabled.
#include "missionscreenkit.h"

#include "common/xmldocuments.h"
#include "events/battle/holiday4button.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/hedgehog.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "motion/path.h"
#include "ui/tooltip.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
    using namespace missionscreentest;

    constexpr int kLastMission = 4;

    class MissionHoliday4Test : public MissionScreenTest
    {
    protected:
        void TearDown() override
        {
            setToolTip(nullptr);
            m_toolTip.reset();
            MissionScreenTest::TearDown();
        }

        void begin(int mission = kLastMission)
        {
            const std::string path = dataFolder() + "/common/app_settings.xml";
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            std::string settings = text.str();
            const std::string from = "APP_SETTINGS_HOLIDAY_4_WORLD=\"99\"";
            const size_t at = settings.find(from);
            ASSERT_NE(at, std::string::npos);
            settings.replace(at, from.size(), "APP_SETTINGS_HOLIDAY_4_WORLD=\"1\"");
            std::ofstream(path) << settings;
            start(1, mission, [](cGameState& state) { state.setPrizeBoxWord1(0x5u); });
            m_toolTip = std::make_unique<cToolTip>();
            setToolTip(m_toolTip.get());
            m_button = dynamic_cast<cHoliday4Button*>(m_screen->getHud()->getObject(cMissionScreen::kHudHoliday4));
            ASSERT_NE(m_button, nullptr);
        }

        bool lastWave() { return m_screen->startWave(m_screen->getWaveCount() - 1); }
        std::vector<cEngineeringConstruction*> thrown() { return getConstructionsManager()->getThrownConstructions(); }
        bool holds(const cEngineeringConstruction* construction)
        {
            const std::vector<cEngineeringConstruction*> list = thrown();
            return std::find(list.begin(), list.end(), construction) != list.end();
        }
        // A click on the button's middle (the default layout: 72 x 72, 24 from the left and 230
        // up from the bottom).
        void clickButton() { click(60, 640 - 230 + 36); }

        std::unique_ptr<cToolTip> m_toolTip;
        cHoliday4Button* m_button = nullptr;
    };
}

TEST_F(MissionHoliday4Test, ShownWithTheCollectedBoxesOnlyInTheLastWaveOfTheLastMission)
{
    begin();
    ASSERT_EQ(m_screen->getWorld()->getMissionNodeCount(), kLastMission + 1);
    ASSERT_TRUE(m_screen->startWave(0));
    EXPECT_FALSE(m_button->isVisible());
    EXPECT_FALSE(m_button->isEnabled());
    ASSERT_TRUE(lastWave());
    EXPECT_TRUE(m_button->isVisible());
    EXPECT_TRUE(m_button->isEnabled());
    EXPECT_EQ(m_button->getItemCount(), 2u);
    ASSERT_EQ(m_button->getCaptionCount(), 1u);
    EXPECT_EQ(m_button->getCaption(0)->getText(), L"2");
    EXPECT_FALSE(m_button->getCandidates().empty());
}

TEST_F(MissionHoliday4Test, AnotherMissionOfTheWorldNeverShowsIt)
{
    begin(0);
    ASSERT_TRUE(lastWave());
    EXPECT_FALSE(m_button->isVisible());
}

TEST_F(MissionHoliday4Test, AClickThrowsAnItemAndTheButtonWaitsUntilItIsGone)
{
    begin();
    ASSERT_TRUE(lastWave());
    frame();
    clickButton();
    ASSERT_EQ(thrown().size(), 1u);
    auto* item = dynamic_cast<cHoliday4Item*>(thrown().front());
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isDeploying()) << "it flies in from the button";
    EXPECT_EQ(m_button->getItemCount(), 1u);
    EXPECT_EQ(m_button->getCaption(0)->getText(), L"1");
    EXPECT_FALSE(m_button->isEnabled());
    EXPECT_TRUE(m_button->isVisible());

    // Disabled, a click does nothing.
    clickButton();
    EXPECT_EQ(thrown().size(), 1u);

    // The item breaks: the button takes clicks again, and the last item hides it.
    item->destroy();
    EXPECT_TRUE(m_button->isEnabled());
    frame();
    clickButton();
    EXPECT_EQ(m_button->getItemCount(), 0u);
    EXPECT_FALSE(m_button->isVisible());
}

TEST_F(MissionHoliday4Test, WithNoFreePlaceTheItemIsKeptAndTheButtonEnabledAgain)
{
    begin();
    ASSERT_TRUE(lastWave());
    // A hedgehog on every landing place (the item's own node: the button holds the document,
    // which the resource manager hands out once).
    Engine::iXML* layout = openDataXml("game/holiday_4_item.xml");
    Engine::iXML* node = findXmlChild(layout, "construction");
    ASSERT_NE(node, nullptr);
    for (const auto& [path, list] : m_button->getCandidates())
        for (const sThrowCandidate& candidate : list)
            getConstructionsManager()->addThrownConstruction(new cHedgehog(node, Engine::cVector2(candidate.x, candidate.y), nullptr, path));
    const size_t before = thrown().size();
    frame();
    clickButton();
    EXPECT_EQ(thrown().size(), before);
    EXPECT_EQ(m_button->getItemCount(), 2u);
    EXPECT_EQ(m_button->getCaption(0)->getText(), L"2");
    EXPECT_TRUE(m_button->isEnabled());
    EXPECT_TRUE(m_button->isVisible());
}

TEST_F(MissionHoliday4Test, AThrownItemLandsOnTheRoadIsPushedByTheVehiclesUntilItBreaksAndTheButtonComesBack)
{
    begin();
    ASSERT_TRUE(lastWave());
    m_screen->setPaused(false);
    // The wave's vehicles come onto the roads.
    stepFor(8.0f);
    clickButton();
    ASSERT_EQ(thrown().size(), 1u);
    auto* item = dynamic_cast<cHoliday4Item*>(thrown().front());
    ASSERT_NE(item, nullptr);
    const Engine::cVector2 target = item->getPosition();
    ASSERT_TRUE(item->isAlive()) << "on the ground part of a road";
    EXPECT_FALSE(m_button->isEnabled());

    // It lands where it was thrown within its deployment time (0.8 s).
    for (int i = 0; i < 60 && item->isDeploying(); ++i)
        step();
    ASSERT_FALSE(item->isDeploying());
    EXPECT_EQ(item->getFlightPosition().x, target.x);
    EXPECT_EQ(item->getFlightPosition().y, target.y);

    // The vehicles reach it and push it along the road, wearing it out; broken, it flies off,
    // and the button takes clicks again.
    const float offset = item->getPathOffset();
    bool pushed = false;
    int frames = 0;
    while (!item->isDeploying() && frames++ < 60 * 60)
    {
        pushed = pushed || item->getPathOffset() > offset + 1.0f;
        step();
    }
    EXPECT_TRUE(pushed);
    ASSERT_TRUE(item->isDeploying()) << "broken within a minute";
    EXPECT_LE(item->getHealth(), 0.0f);
    EXPECT_TRUE(m_button->isEnabled());
    EXPECT_EQ(m_button->getItemCount(), 1u);
    EXPECT_TRUE(stepUntil([&] { return !holds(item); }, 10.0f)) << "removed once it has flown off";
}
