// The battle panel over the game state: its save record, counters fed every frame, the wave
// counter's text and last-wave shift, the money pulse, and a panel without its layout; the wave
// number's digits drawn centred and the splash's delayed grow-and-fade run.
#include "game/statistic.h"

#include "game/healthsinfo.h"
#include "game/moneyhealthsinfo.h"
#include "game/waveinfo.h"
#include "game/waveinfoeffect.h"
#include "game/wavesplash.h"
#include "gui/guimanager.h"

#include "bytefile.h"
#include "overlaytestkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace gfxtest;

namespace
{
    const std::string kFont = "font=\"fonts/regular_24.fnt\" texture=\"fonts/regular_24.png\"";

    const std::string kLayout = "<statistic>"
                                "<money " + kFont + " position=\"100,100\" speed=\"1\" string_before=\"$\"/>"
                                "<lives " + kFont + " position=\"100,200\" string_before=\"&#x2665;\" string_after=\" left\"/>"
                                "<wave " + kFont + " position=\"100,300\" delta=\"40 0\" tournament_delta_x=\"7\"/>"
                                "<buy_money_btn><button><out texture=\"quad.raw\" rect=\"0 0 4 4\" position=\"300,100\"/></button></buy_money_btn>"
                                "<buy_health_btn><button><out texture=\"quad.raw\" rect=\"0 0 4 4\" position=\"300,200\"/></button></buy_health_btn>"
                                "</statistic>";

    class StatisticTest : public overlaytest::OverlayTest
    {
    protected:
        void start(const std::string& layout = kLayout)
        {
            copyGameData("fonts");
            if (!layout.empty())
                writeData("game/statistic.xml", layout);
            startWithState();
        }

        // The leftmost lit column of the band of rows, or -1.
        int leftmostLit(int top, int bottom)
        {
            m_renderer->flush();
            const int width = m_graphics->getBackBufferWidth();
            const std::vector<uint32_t> band = pixels(0, top, width, bottom);
            int left = -1;
            for (size_t i = 0; i < band.size(); ++i)
                if (band[i] & 0xFFFFFF)
                {
                    const int x = static_cast<int>(i % static_cast<size_t>(width));
                    left = left < 0 ? x : std::min(left, x);
                }
            return left;
        }
    };
}

TEST_F(StatisticTest, RecordHoldsMoneySpentLivesAndTheSecondTotalAsFourLittleEndianInts)
{
    start();
    cGameState& state = *m_state;
    state.setGameMoney(150);
    state.setMissionCounter(0, 20);
    state.setLives(7);
    state.setMissionCounter(1, 0);
    cStatistic statistic;
    qmtest::cByteFile file;
    statistic.save(&file);
    EXPECT_EQ(file.bytes(), std::string("\x96\0\0\0\x14\0\0\0\x07\0\0\0\0\0\0\0", 16));

    struct Case
    {
        std::string bytes;
        int money, spent, lives, second;
    } cases[] = {
        {file.bytes(), 150, 20, 7, 0},
        {std::string("\xFB\xFF\xFF\xFF\x01\0\0\0\x02\0\0\0\x03\0\0\0", 16), 0, 1, 2, 3},
        {std::string("\x09\0\0\0\x09\0\0\0\x09\0\0\0", 12), 1, 1, 1, 1},
    };
    for (const Case& c : cases)
    {
        state.setGameMoney(1);
        state.setMissionCounter(0, 1);
        state.setLives(1);
        state.setMissionCounter(1, 1);
        qmtest::cByteFile in(c.bytes);
        statistic.load(&in);
        EXPECT_EQ(state.getGameMoney(), c.money) << c.bytes.size();
        EXPECT_EQ(state.getMissionCounter(0), c.spent) << c.bytes.size();
        EXPECT_EQ(state.getLives(), c.lives) << c.bytes.size();
        EXPECT_EQ(state.getMissionCounter(1), c.second) << c.bytes.size();
    }
    statistic.load(nullptr);
    statistic.save(nullptr);
}

TEST_F(StatisticTest, CountersFollowTheGameStateMoneyCountingLivesAtOnce)
{
    start();
    m_state->setGameMoney(100);
    m_state->setLives(20);
    cStatistic statistic;
    ASSERT_NE(statistic.getMoneyCounter(), nullptr);
    ASSERT_NE(statistic.getLivesCounter(), nullptr);
    ASSERT_NE(statistic.getWaveCounter(), nullptr);
    EXPECT_NE(statistic.getWidgets()->getObject(cStatistic::kBuyMoneyId), nullptr);
    EXPECT_NE(statistic.getWidgets()->getObject(cStatistic::kBuyLivesId), nullptr);
    EXPECT_EQ(statistic.getMoneyCounter()->getText(), L"$100");
    EXPECT_EQ(statistic.getLivesCounter()->getText(), L"20 left") << "the trailing text goes at the next refresh of the text";

    m_state->setGameMoney(200);
    m_state->setLives(12);
    statistic.update(0.5f);
    EXPECT_EQ(statistic.getMoneyCounter()->getText(), L"$150");
    EXPECT_EQ(statistic.getLivesCounter()->getText(), L"12");
    statistic.update(0.5f);
    EXPECT_EQ(statistic.getMoneyCounter()->getText(), L"$200");
    statistic.draw();
}

TEST_F(StatisticTest, WaveCounterReadsWaveOfCountAndShiftsOnTheLastWave)
{
    start();
    m_state->setInt("mission_lives_start", 25);
    cStatistic statistic;
    cWaveInfo& wave = *statistic.getWaveCounter();
    EXPECT_EQ(wave.getTournamentDeltaX(), 7);
    statistic.setWave(3, 10);
    EXPECT_EQ(wave.getText(), L"3/10");
    EXPECT_FALSE(wave.isLastWave());
    EXPECT_EQ(statistic.getMissionLivesStart(), 25);

    statistic.setWave(10, 10);
    EXPECT_EQ(wave.getText(), L"10/10");
    EXPECT_TRUE(wave.isLastWave());
    clearFrame();
    wave.guiText::draw();
    const int left = leftmostLit(270, 300);
    ASSERT_GE(left, 0) << "the wave text is drawn";
    clearFrame();
    wave.draw();
    EXPECT_EQ(leftmostLit(270, 300), left + 40);

    m_state->setTournamentBattle(true);
    statistic.setWave(3, 10);
    EXPECT_EQ(wave.getText(), L"3");
}

TEST_F(StatisticTest, LivesCounterHidesExceptInATournament)
{
    start();
    cStatistic statistic;
    statistic.setLivesVisible(false);
    EXPECT_FALSE(statistic.getLivesCounter()->isVisible());
    statistic.setLivesVisible(true);
    m_state->setTournamentBattle(true);
    statistic.setLivesVisible(false);
    EXPECT_TRUE(statistic.getLivesCounter()->isVisible());
}

TEST_F(StatisticTest, MoneyPulseSwellsByAFifthCountTimesPerPeriod)
{
    start();
    cStatistic statistic;
    statistic.startMoneyPulse(true, 2.0f, 0, 3.0f);
    statistic.update(0.1f);
    EXPECT_FLOAT_EQ(statistic.getPulseScale(), 1.0f) << "count 0 does nothing";

    statistic.startMoneyPulse(true, 2.0f, 4, 3.0f);
    struct Step
    {
        float dt, scale;
    } steps[] = {{0.125f, 1.2f}, {0.25f, 0.8f}, {0.125f, 1.0f}, {0.125f, 1.2f}};
    for (const Step& step : steps)
    {
        statistic.update(step.dt);
        EXPECT_NEAR(statistic.getPulseScale(), step.scale, 1e-4f);
    }
    statistic.draw();
    EXPECT_FLOAT_EQ(m_renderer->getZoom(), 1.0f);
    EXPECT_EQ(statistic.getWidgets()->getObject(cStatistic::kMoneyId), statistic.getMoneyCounter()) << "back in the panel";

    statistic.startMoneyPulse(true, 0.0f, 4, 3.0f);
    statistic.update(0.1f);
    EXPECT_FLOAT_EQ(statistic.getPulseScale(), 1.0f) << "no period, no pulse";
    statistic.startMoneyPulse(false, 2.0f, 4, 3.0f);
    EXPECT_FALSE(statistic.isPulseEnabled());
}

TEST_F(StatisticTest, PanelWithoutItsLayoutHasNoWidgetsAndEveryOperationIsSafe)
{
    start("");
    cStatistic statistic;
    EXPECT_EQ(statistic.getMoneyCounter(), nullptr);
    EXPECT_EQ(statistic.getLivesCounter(), nullptr);
    EXPECT_EQ(statistic.getWaveCounter(), nullptr);
    EXPECT_TRUE(statistic.getWidgets()->getObjects().empty());
    statistic.refresh();
    statistic.startMoneyPulse(true, 2.0f, 4, 3.0f);
    statistic.update(0.2f);
    statistic.draw();
    statistic.setWave(1, 5);
    statistic.setLivesVisible(false);
}

// --- the wave number and the splash ---

namespace
{
    // Digit sprites 20 x 30 of the "digits.raw" bands: 0 green, 1 red, 2 blue.
    std::string digit(unsigned name, int band)
    {
        return "<d name=\"" + std::to_string(name) + "\" texture=\"digits.raw\" rect=\"0 " + std::to_string(band * 30) + " 20 30\"/>";
    }

    class WaveEffectTest : public overlaytest::OverlayTest
    {
    protected:
        void start(const std::string& digits, const std::string& sign)
        {
            writeData("digits.raw", rawImage(32, 96, [](int, int y) { return y < 30 ? kGreen : y < 60 ? kRed : kBlue; }));
            writeData("game/digits.xml", digits);
            writeData("game/sign.xml", sign);
            startWithState();
        }
    };
}

TEST_F(WaveEffectTest, DigitsAreCentredAtTheirScaleAndAMissingDigitIsLeftOut)
{
    // Three children: digits 0 and 1, and 1 again (the first wins).
    start("<digits_file><prefs scale_factor=\"2\" scale_time=\"0.001\" alpha_time_up=\"0.001\"/><digits>" + digit(0, 0) + digit(1, 1) +
              digit(1, 2) + "</digits></digits_file>",
          "");
    cWaveInfoEffect effect("game/digits.xml");
    ASSERT_NE(effect.getDigit(0), nullptr);
    ASSERT_NE(effect.getDigit(1), nullptr);
    EXPECT_EQ(effect.getDigit(2), nullptr);
    effect.start(10);
    effect.update(0.01f);
    EXPECT_EQ(effect.getAnimation().state, 2);
    const float sw = static_cast<float>(gfxRenderer::getScreenWidth());
    const float sh = static_cast<float>(gfxRenderer::getScreenHeight());
    effect.draw();
    // "10" at scale 2: 80 x 60 centred.
    const float left = (sw - 80) * 0.5f;
    const float top = (sh - 60) * 0.5f;
    EXPECT_TRUE(near(at(left + 2, top + 2), kRed)) << "the first 1 wins";
    EXPECT_TRUE(near(at(left + 42, top + 58), kGreen));
    EXPECT_FALSE(lit(left - 2, top + 2));
    EXPECT_FALSE(lit(left + 82, top + 2));

    // "12": the 2 has no sprite, so the 1 alone is centred.
    clearFrame();
    effect.start(12);
    effect.update(0.01f);
    effect.draw();
    EXPECT_TRUE(near(at((sw - 40) * 0.5f + 2, top + 2), kRed));
    EXPECT_FALSE(lit((sw + 40) * 0.5f + 2, top + 2));

    cWaveInfoEffect none("game/no_digits.xml");
    none.start(3);
    none.update(0.5f);
    none.draw();
}

TEST_F(WaveEffectTest, SplashWaitsItsDelayThenFadesInUntilTheScalePassesOne)
{
    start("<d/>", "<sign_file delay=\"0.5\"><prefs flat_time=\"2\"/><sign texture=\"digits.raw\" rect=\"0 0 20 30\"/></sign_file>");
    cWaveSplash splash("game/sign.xml");
    EXPECT_FLOAT_EQ(splash.getDelay(), 0.5f);
    EXPECT_EQ(splash.getAnimation().state, 0);
    splash.update(1.0f);
    EXPECT_EQ(splash.getAnimation().state, 0) << "idle until started";
    splash.start();
    const float step = 1.0f / 1000.0f;
    float t = 0.0f;
    while (t < 0.5f - step / 2)
    {
        splash.update(step);
        t += step;
    }
    EXPECT_FLOAT_EQ(splash.getAnimation().phase, 0.0f) << "still in the delay";
    splash.update(step);
    // From here the scale grows: 2 sin(t), passing 1 at t = pi / 6.
    float grown = 0.0f;
    while (splash.getAnimation().state == 1 && grown < 2.0f)
    {
        splash.update(step);
        grown += step;
    }
    EXPECT_NEAR(grown, std::numbers::pi_v<float> / 6.0f, 3 * step);
    const float alpha = splash.getAnimation().alpha;
    EXPECT_NEAR(alpha, std::numbers::pi_v<float> / 6.0f, 3 * step);
    for (int i = 0; i < 1500; ++i)
        splash.update(step);
    EXPECT_EQ(splash.getAnimation().state, 2);
    EXPECT_FLOAT_EQ(splash.getAnimation().alpha, alpha) << "the alpha holds";
    EXPECT_NEAR(splash.getAnimation().scale, 2.0f, 1e-4f) << "the sign grows on to its full scale";
    for (int i = 0; i < 600; ++i)
        splash.update(step);
    EXPECT_EQ(splash.getAnimation().state, 3);
    EXPECT_LT(splash.getAnimation().alpha, alpha);
    splash.update(1.0f);
    EXPECT_EQ(splash.getAnimation().state, 0);
}

TEST_F(WaveEffectTest, SplashBelowScaleOneKeepsFadingInAndDrawsCentred)
{
    start("<d/>", "<s><prefs scale_factor=\"0.5\" scale_time=\"0.001\"/><sign texture=\"digits.raw\" rect=\"0 30 20 30\"/></s>");
    cWaveSplash splash("game/sign.xml");
    splash.start();
    for (int i = 0; i < 30; ++i)
        splash.update(0.1f);
    EXPECT_EQ(splash.getAnimation().state, 1);
    EXPECT_GT(splash.getAnimation().alpha, 2.9f);
    splash.draw();
    // 20 x 30 at scale 0.5: 10 x 15 in the middle.
    const float sw = static_cast<float>(gfxRenderer::getScreenWidth());
    const float sh = static_cast<float>(gfxRenderer::getScreenHeight());
    EXPECT_TRUE(near(at(sw * 0.5f, sh * 0.5f), kRed));
    EXPECT_FALSE(lit(sw * 0.5f - 7, sh * 0.5f));

    cWaveSplash defaults("game/no_sign.xml");
    EXPECT_FLOAT_EQ(defaults.getAnimation().scaleFactor, 2.0f);
    EXPECT_FLOAT_EQ(defaults.getAnimation().flatTime, 1.0f);
    EXPECT_EQ(defaults.getSign(), nullptr);
    defaults.start();
    defaults.update(0.2f);
    defaults.draw();
}
