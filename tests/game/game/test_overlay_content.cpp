// The battle overlays' default content as the build made it: every bar of the health-bar layout,
// every widget of the panel with its texts, the ten digits of the wave number and the
// hard-complexity sign, all reaching the graphics device.
#include "game/healthbar.h"
#include "game/healthsinfo.h"
#include "game/moneyhealthsinfo.h"
#include "game/statistic.h"
#include "game/waveinfo.h"
#include "game/waveinfoeffect.h"
#include "game/wavesplash.h"

#include "config/stringmanager.h"
#include "gfx/gfxfont.h"
#include "gfx/gfxsprite.h"
#include "gui/guimanager.h"

#include "overlaytestkit.h"

#include <gtest/gtest.h>

namespace
{
    // Builds each overlay from copied game data and checks that its parts exist, carry the
    // expected texts and reach the screen or the device. The fixture copies the data, starts a
    // game state and holds a string manager for the length of a test. Each test then creates its
    // overlay, asserts the pointers it will follow and, where it draws, clears the frame first and
    // probes single points with lit.
    class OverlayContentTest : public overlaytest::OverlayTest
    {
    protected:
        void SetUp() override
        {
            OverlayTest::SetUp();
            // The files are copied before the state and the string manager are created, so both
            // start with the data in place.
            for (const char* relative : {"game", "fonts", "sys/strings.xml", "textures.xml", "atlases.xml"})
                copyGameData(relative);
            startWithState();
            m_strings = std::make_unique<Engine::cStringManager>();
        }

        void TearDown() override
        {
            // Released in reverse order of SetUp, so the strings are gone before the base fixture
            // takes down its own part.
            m_strings.reset();
            OverlayTest::TearDown();
        }

        std::unique_ptr<Engine::cStringManager> m_strings;
    };
}

TEST_F(OverlayContentTest, DefaultBarsAllExistAndDraw)
{
    cHealthBar bars;
    for (cHealthBar::eBar bar : {cHealthBar::kEnemyBar, cHealthBar::kFireSpeedBar, cHealthBar::kTowerBar, cHealthBar::kExperienceBar,
                                 cHealthBar::kExperienceMaxBar})
    {
        ASSERT_TRUE(bars.hasBar(bar)) << bar;
        // All bars are drawn at the same point, so without this clear one bar's pixels could
        // satisfy the checks of the next.
        clearFrame();
        // The probes sit 5 units either side of x = 300, so a bar reaching to one side only fails.
        bars.drawBar(bar, {300, 300}, 0.5f);
        EXPECT_TRUE(lit(295, 302)) << bar;
        EXPECT_TRUE(lit(305, 302)) << bar;
    }
    sTowerBars tower;
    tower.position = {500, 300};
    tower.showUpgradeIcon = true;
    tower.hasCommander = true;
    clearFrame();
    bars.drawTowerParts(tower, false);
    // Relative to the tower at (500, 300) this is 20 right and 24 up, as y grows downwards; the
    // commander probe is 20 right and 18 down.
    EXPECT_TRUE(lit(520, 276)) << "the upgrade icon above right";
    EXPECT_TRUE(lit(520, 318)) << "the commander icon below right";
}

TEST_F(OverlayContentTest, DefaultPanelHasEveryWidgetWithItsTexts)
{
    m_state->setGameMoney(150);
    m_state->setLives(20);
    cStatistic statistic;
    ASSERT_NE(statistic.getMoneyCounter(), nullptr);
    ASSERT_NE(statistic.getLivesCounter(), nullptr);
    ASSERT_NE(statistic.getWaveCounter(), nullptr);
    ASSERT_NE(statistic.getLivesCounter()->getHeart(), nullptr);
    EXPECT_NE(statistic.getWidgets()->getObject(cStatistic::kBuyMoneyId), nullptr);
    EXPECT_NE(statistic.getWidgets()->getObject(cStatistic::kBuyLivesId), nullptr);
    statistic.setWave(2, 12);
    statistic.update(0.1f);
    EXPECT_EQ(statistic.getMoneyCounter()->getText(), L"Gold 150");
    EXPECT_EQ(statistic.getLivesCounter()->getText(), L"20");
    EXPECT_EQ(statistic.getLivesCounter()->getHeart()->getText(), L"\u2665");
    EXPECT_EQ(statistic.getWaveCounter()->getText(), L"Wave 2/12");
    // The casts give the braced list one element type, without which the loop would not compile.
    for (guiText* text : {static_cast<guiText*>(statistic.getMoneyCounter()), static_cast<guiText*>(statistic.getWaveCounter()),
                          statistic.getLivesCounter()->getHeart()})
    {
        ASSERT_NE(text->getFont(), nullptr);
        EXPECT_NE(text->getFont()->getTexture(), nullptr);
    }
    clearFrame();
    statistic.draw();
    EXPECT_TRUE(lit(274, 38)) << "the money's buy button";
}

TEST_F(OverlayContentTest, DefaultDigitsAndSignReachTheDevice)
{
    cWaveInfoEffect digits("game/digits.xml");
    for (int digit = 0; digit < 10; ++digit)
    {
        // Stops the test on a missing digit, since the next two checks dereference it.
        ASSERT_NE(digits.getDigit(digit), nullptr) << digit;
        EXPECT_TRUE(digits.getDigit(digit)->hasDeviceTexture()) << digit;
        EXPECT_GT(digits.getDigit(digit)->getDrawnWidth(), 0) << digit;
    }
    cWaveSplash sign("game/hard_complexity_sign.xml");
    ASSERT_NE(sign.getSign(), nullptr);
    EXPECT_TRUE(sign.getSign()->hasDeviceTexture());
    EXPECT_FLOAT_EQ(sign.getDelay(), 0.5f);
}
