// The battle's counting numbers in the default font: counting up and down over the speed's time,
// a new target during a count, the clickable counter's box and click, and the lives counter's
// heart beating by the lives left, on a base hit, and stopping when lives are bought back.
#include "game/animatedtext.h"
#include "game/healthsinfo.h"
#include "game/moneyhealthsinfo.h"

#include "gfx/gfxfont.h"

#include "overlaytestkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace gfxtest;

namespace
{
    // A beat is half a sine wave, so at frequency f it lasts pi / f seconds: at frequency 4 about
    // 0.785 s.
    constexpr float kPiSeconds = std::numbers::pi_v<float>;

    std::string counterNode(const char* name, const std::string& attributes)
    {
        // The counter is wrapped in a panel because its constructor receives the parent node and
        // the child's name. The attributes are pasted in as they are and must not repeat font,
        // texture or position.
        return std::string("<panel><") + name + " font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" position=\"100,100\" " +
               attributes + "/></panel>";
    }

    class CounterTest : public overlaytest::OverlayTest
    {
    protected:
        void SetUp() override
        {
            OverlayTest::SetUp();
            copyGameData("fonts");
            startWithState();
        }

        std::unique_ptr<cAnimatedText> counter(const std::string& attributes)
        {
            // The parsed node is gone when this returns while the counter lives on, so the
            // constructor has to read everything it needs.
            auto node = parseNode(counterNode("money", attributes));
            return std::make_unique<cAnimatedText>(1, node.get(), "money");
        }

        // A lives counter with these attributes, fed the game state's lives once.
        std::unique_ptr<cHealthsInfo> livesCounter(int lives, const std::string& attributes = "")
        {
            auto node = parseNode(counterNode("lives", "string_before=\"&#x2665;\" string_after=\" lives\" " + attributes));
            auto counter = std::make_unique<cHealthsInfo>(2, node.get(), "lives");
            // Set after the construction, so the counter learns of these lives in its first
            // update().
            m_state->setLives(lives);
            return counter;
        }

        // Updates in steps of at most 1/60 s for the seconds given; answers the largest heart
        // scale seen.
        static float run(cHealthsInfo& counter, float seconds)
        {
            float largest = 0.0f;
            // The last step is cut to what is left, so the total matches the seconds asked for. A
            // remainder under 1e-6 is rounding and gets no step of its own.
            for (float left = seconds; left > 1e-6f; left -= 1.0f / 60.0f)
            {
                counter.update(std::min(left, 1.0f / 60.0f));
                largest = std::max(largest, counter.getHeart()->getFont()->getMultiplier());
            }
            return largest;
        }
    };
}

TEST_F(CounterTest, CountTakesTheSpeedsTimeAndShowsTheCeilingOnTheWay)
{
    struct Step
    {
        float dt;
        const wchar_t* shown;
        bool finished;
    };
    struct Case
    {
        const char* speed;
        int from, to;
        // The "speed" is the count's duration in seconds, so the rate is (to - from) / speed: 100
        // down to 40 in 2 s gives -30 a second.
        float rate;
        std::vector<Step> steps;
    } cases[] = {
        {"1", 0, 100, 100.0f, {{0.25f, L"25", false}, {0.5f, L"75", false}, {0.25f, L"100", true}, {1.0f, L"100", true}}},
        {"2", 100, 40, -30.0f, {{1.0f, L"70", false}, {0.01f, L"70", false}, {1.0f, L"40", true}}},
        {"1", 0, 3, 3.0f, {{0.1f, L"1", false}}},
    };
    // The shown number is rounded up. Counting down, 1.01 s give 69.7, shown as 70; counting up to
    // 3, 0.1 s give 0.3, shown as 1. A step past the end stops at the target, and further updates
    // leave it there.
    for (const Case& c : cases)
    {
        auto text = counter(std::string("speed=\"") + c.speed + "\"");
        // With true the value is taken over at once; with false it becomes the target of a count.
        text->setValue(c.from, true);
        EXPECT_EQ(text->getText(), std::to_wstring(c.from));
        text->setValue(c.to, false);
        EXPECT_FLOAT_EQ(text->getRate(), c.rate) << c.from << "->" << c.to;
        EXPECT_EQ(text->getText(), std::to_wstring(c.from)) << "not refreshed until the next update";
        for (const Step& step : c.steps)
        {
            text->update(step.dt);
            EXPECT_EQ(text->getText(), step.shown) << c.from << "->" << c.to;
            EXPECT_EQ(text->isFinished(), step.finished) << c.from << "->" << c.to;
        }
    }
}

TEST_F(CounterTest, ACountingSpeedRunsTheCountFasterAndANonsenseOneFallsBackToOne)
{
    auto text = counter("speed=\"1\"");
    EXPECT_FLOAT_EQ(text->getCountingSpeed(), 1.0f);
    text->setValue(0, true);
    text->setValue(100, false);
    // The counting speed multiplies the rate: 100 a second times 4 over 0.125 s gives 50.
    text->setCountingSpeed(4.0f);
    text->update(0.125f);
    EXPECT_EQ(text->getText(), L"50");
    for (float bad : {0.0f, -2.0f, std::nanf(""), INFINITY})
    {
        // Set to 4 before each bad value, so the 1 read afterwards must come from the fallback and
        // not from the round before.
        text->setCountingSpeed(4.0f);
        text->setCountingSpeed(bad);
        EXPECT_FLOAT_EQ(text->getCountingSpeed(), 1.0f) << bad;
    }
    // Back at normal speed, 0.25 s add 25 to the 50 already counted, so the changes of speed lost
    // no progress.
    text->update(0.25f);
    EXPECT_EQ(text->getText(), L"75");
}

TEST_F(CounterTest, SameTargetKeepsTheCountAndANewOneRestartsFromTheShownNumber)
{
    auto text = counter("speed=\"1\" string_before=\"$\"");
    text->setValue(100, false);
    // The count begins at 0, and 24.5 is shown as 25.
    text->update(0.245f);
    EXPECT_EQ(text->getText(), L"$25");
    // Asking for the same target again must not restart the count: a restart from 25 would drop
    // the rate to 75.
    text->setValue(100, false);
    EXPECT_FLOAT_EQ(text->getRate(), 100.0f);
    text->setValue(50, false);
    EXPECT_FLOAT_EQ(text->getRate(), 25.0f) << "(50 - ceil(24.5)) in a whole second";
    text->update(1.0f);
    EXPECT_EQ(text->getText(), L"$50");
}

TEST_F(CounterTest, SpeedThatIsNotPositiveShowsTheValueAtOnce)
{
    for (const char* speed : {"0", "-1"})
    {
        auto text = counter(std::string("speed=\"") + speed + "\"");
        // Without a positive duration there is no count, so the text is right even before an
        // update.
        text->setValue(80, false);
        EXPECT_EQ(text->getText(), L"80") << speed;
        text->update(0.0f);
        EXPECT_TRUE(text->isFinished()) << speed;
    }
}

TEST_F(CounterTest, MissingChildLeavesACounterWithoutFontOrGlow)
{
    // With no child of that name there is no font, glow or heart, yet every call below has to get
    // through without them.
    auto node = parseNode("<panel/>");
    cAnimatedText text(1, node.get(), "money");
    EXPECT_EQ(text.getGlow(), nullptr);
    EXPECT_FLOAT_EQ(text.getSpeed(), 1.0f);
    text.setValue(5, false);
    text.update(2.0f);
    text.glow(true);
    text.draw();
    EXPECT_TRUE(text.isFinished());
    cHealthsInfo lives(2, node.get(), "lives");
    EXPECT_EQ(lives.getHeart(), nullptr);
    m_state->setLives(3);
    lives.update(0.1f);
    lives.draw();
    // The beat level follows from the lives alone, so it is worked out even when there is no heart
    // to move.
    EXPECT_EQ(lives.getBeatLevel(), 5);
}

TEST_F(CounterTest, ClickableCounterTakesThePointerInsideItsTextAndClicksOnRelease)
{
    auto node = parseNode(counterNode("money", ""));
    cGameMoneyHealthsInfo money(1, node.get(), "money");
    money.setValue(1234, true);
    gfxFont* font = money.getFont();
    // The box is measured with the font itself, so the points below stay right if the font's sizes
    // change.
    const int w = static_cast<int>(money.getTextWidth());
    const int h = static_cast<int>(font->getTextHeight(font->getText(), false));
    ASSERT_GT(w, 10);
    ASSERT_GT(h, 5);
    // The position is the text's lower left corner. The box covers x from 100 to 100 + w - 1 and y
    // from 100 - h to 99, so y = 100 is already outside.
    struct Point
    {
        float x, y;
        bool inside;
    } points[] = {{100, 99, true}, {100, static_cast<float>(100 - h), true}, {static_cast<float>(100 + w - 1), 99, true},
                  {99, 99, false}, {100, 100, false}, {static_cast<float>(100 + w), 99, false}, {100, static_cast<float>(99 - h), false}};
    for (const Point& p : points)
        EXPECT_EQ(money.isInside({p.x, p.y}), p.inside) << p.x << "," << p.y;

    static std::vector<int> calls;
    // Static because the listeners capture nothing; cleared in case the test is repeated in one
    // process.
    calls.clear();
    auto first = [](cGameMoneyHealthsInfo*) { calls.push_back(1); };
    auto second = [](cGameMoneyHealthsInfo*) { calls.push_back(2); };
    EXPECT_FALSE(money.setPressed(true)) << "not hovered";
    money.setMouseOver(true);
    EXPECT_FALSE(money.setPressed(false)) << "a release without a press";
    // The press itself reports nothing. The click is the release that follows it, and that returns
    // true even without a listener.
    EXPECT_FALSE(money.setPressed(true));
    EXPECT_TRUE(money.setPressed(false)) << "a click with no listener";
    money.addClickListener(first);
    money.addClickListener(second);
    // The second adding of the same listener and the null one are ignored, so a click calls 1 and
    // 2 once each, in the order they were added.
    money.addClickListener(first);
    money.addClickListener(nullptr);
    money.setPressed(true);
    EXPECT_TRUE(money.setPressed(false));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    money.removeClickListener(first);
    money.setPressed(true);
    money.setPressed(false);
    // The earlier calls are still in the list, so the one new entry is the 2 from the listener
    // that remains.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(CounterTest, HeartSitsLeftOfTheNumberWhichDropsItsGlyph)
{
    auto lives = livesCounter(20);
    lives->setValue(20, true);
    EXPECT_EQ(lives->getHeart()->getText(), L"\u2665");
    // The heart is a text of its own, and the number's text begins after the glyph that was its
    // string_before.
    EXPECT_EQ(lives->getText(), L"20 lives");
    EXPECT_FLOAT_EQ(lives->getHeart()->getPosition().x, 100.0f);
    // The number starts 55 to the right of the heart. Moving the counter places the heart at the
    // given point and keeps that distance.
    EXPECT_FLOAT_EQ(lives->getPosition().x, 155.0f);
    lives->setPosition({300, 50});
    EXPECT_FLOAT_EQ(lives->getHeart()->getFont()->getPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(lives->getPosition().x, 355.0f);
}

TEST_F(CounterTest, HeartBeatsByTheLivesLeft)
{
    struct Case
    {
        int lives;
        int level;
        float frequency;
        // Fewer lives mean a higher level and a faster beat, and above 50 the heart can rest.
        // Level 5 still quickens within itself: 5.0 at 10 lives, 5.3 at 8.
        bool beating;
    } cases[] = {{60, 1, 0.0f, false}, {50, 2, 2.0f, true}, {20, 4, 4.0f, true}, {10, 5, 5.0f, true}, {8, 5, 5.3f, true}};
    for (const Case& c : cases)
    {
        auto lives = livesCounter(c.lives);
        lives->update(1.0f / 60.0f);
        EXPECT_EQ(lives->getBeatLevel(), c.level) << c.lives;
        EXPECT_EQ(lives->getBeat().isActive(), c.beating) << c.lives;
        if (c.beating)
        {
            EXPECT_NEAR(lives->getBeat().frequency, c.frequency, 1e-5f) << c.lives;
            EXPECT_FLOAT_EQ(lives->getBeat().amplitude, 0.1f) << c.lives;
        }
    }
}

TEST_F(CounterTest, LowLivesBeatContinuouslyOneHalfSineAtATime)
{
    auto lives = livesCounter(20);
    // One beat of frequency 4 lasts pi / 4 s; the heart swells to 1.1 halfway.
    lives->update(kPiSeconds / 8.0f);
    EXPECT_NEAR(lives->getHeart()->getFont()->getMultiplier(), 1.1f, 1e-4f);
    lives->update(kPiSeconds / 8.0f);
    EXPECT_TRUE(lives->getBeat().isActive());
    // The beat is still active at exactly pi / 4 s and ends in the update that goes beyond it.
    lives->update(0.01f);
    EXPECT_FALSE(lives->getBeat().isActive()) << "the beat ends";
    lives->update(0.01f);
    EXPECT_TRUE(lives->getBeat().isActive()) << "and the next starts on the next frame";
    // Two seconds cover more than two beats, and the largest scale seen must stay that of a single
    // one.
    EXPECT_NEAR(run(*lives, 2.0f), 1.1f, 1e-3f);
}

TEST_F(CounterTest, BaseHitPlaysOneStrongBeatAndItsIntervalHoldsTheThresholdBeats)
{
    auto lives = livesCounter(60, "enemy_hit_interval=\"3\"");
    // This update gives the counter 60 lives to compare with, so the drop to 20 counts as a hit on
    // the base.
    lives->update(0.01f);
    m_state->setLives(20);
    // A step of zero time starts the hit's beat without advancing it, so the timing below begins
    // at its very start.
    lives->update(0.0f);
    EXPECT_TRUE(lives->getBeat().isActive());
    EXPECT_FLOAT_EQ(lives->getBeat().frequency, 6.0f);
    EXPECT_FLOAT_EQ(lives->getBeat().amplitude, 0.5f);
    // At frequency 6 half a beat is pi / 12 s, where the amplitude of 0.5 brings the heart to 1.5.
    EXPECT_NEAR(run(*lives, kPiSeconds / 12.0f), 1.5f, 1e-3f);
    run(*lives, kPiSeconds / 12.0f + 0.05f);
    EXPECT_FALSE(lives->getBeat().isActive()) << "one beat of about 0.52 s";
    // About 2.87 s since the hit, still inside the interval of 3 s. The 0.2 s below pass it, and
    // the usual beat for 20 lives begins.
    run(*lives, 2.3f);
    EXPECT_FALSE(lives->getBeat().isActive()) << "20 lives, but the hit's 3 s are not over";
    run(*lives, 0.2f);
    EXPECT_TRUE(lives->getBeat().isActive());
    EXPECT_FLOAT_EQ(lives->getBeat().frequency, 4.0f);
}

TEST_F(CounterTest, HitDuringABeatWaitsForItsEnd)
{
    auto lives = livesCounter(20);
    lives->update(0.1f);
    ASSERT_TRUE(lives->getBeat().isActive());
    m_state->setLives(19);
    // The hit is only noted: the running beat keeps its frequency of 4 instead of being cut off.
    lives->update(0.1f);
    EXPECT_TRUE(lives->isHitPending());
    EXPECT_FLOAT_EQ(lives->getBeat().frequency, 4.0f);
    int frames = 0;
    // The cap of 120 frames ends the loop if the beat never stops.
    while (lives->getBeat().isActive() && frames++ < 120)
        lives->update(1.0f / 60.0f);
    EXPECT_TRUE(lives->isHitPending());
    // The hit's beat starts in the update after the one that ended the old beat, and starting it
    // clears the pending mark.
    lives->update(1.0f / 60.0f);
    EXPECT_FALSE(lives->isHitPending());
    EXPECT_TRUE(lives->getBeat().isActive());
    EXPECT_FLOAT_EQ(lives->getBeat().frequency, 6.0f);
}

TEST_F(CounterTest, LivesBoughtBackAboveTheLightThresholdStopTheBeatAtOnce)
{
    auto lives = livesCounter(20);
    lives->update(0.2f);
    // After 0.2 s at frequency 4 the scale is about 1 + 0.1 * sin(0.8) = 1.07, so the heart is
    // clearly swollen when the lives come back.
    ASSERT_GT(lives->getHeart()->getFont()->getMultiplier(), 1.05f);
    m_state->setLives(60);
    lives->update(0.01f);
    EXPECT_EQ(lives->getBeatLevel(), 1);
    EXPECT_FALSE(lives->getBeat().isActive());
    // The heart must return to its plain size and place in the same update, not stay frozen in the
    // middle of a beat.
    EXPECT_FLOAT_EQ(lives->getHeart()->getFont()->getMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(lives->getHeart()->getFont()->getPosition().x, 100.0f);
}
