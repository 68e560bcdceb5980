// The game-time countdown: expiry on the crossing update, stopped runs, duration changes.
#include "common/countdown.h"

#include <gtest/gtest.h>

TEST(CountDown, NewCountdownIsExpiredUntilRestarted)
{
    // The constructor takes only the duration; the time left stays 0 until restart().
    cCountDown countdown(2.0f);
    EXPECT_TRUE(countdown.update(0.1f));
    EXPECT_FLOAT_EQ(countdown.m_timeLeft, 0.0f);
}

TEST(CountDown, CrossingUpdateReportsExpiryAndTimeLeftStaysBelowZero)
{
    cCountDown countdown(1.0f);
    countdown.restart();
    EXPECT_FALSE(countdown.update(0.4f));
    EXPECT_FALSE(countdown.update(0.4f));
    // 1.0 - 0.4 - 0.4 leaves 0.2, so this step crosses zero and the overshoot of 0.2 is kept, not
    // clamped.
    EXPECT_TRUE(countdown.update(0.4f));
    EXPECT_NEAR(countdown.m_timeLeft, -0.2f, 1e-6f);
    // An expired countdown subtracts nothing more, or the time left would now be -0.6.
    EXPECT_TRUE(countdown.update(0.4f));
    EXPECT_NEAR(countdown.m_timeLeft, -0.2f, 1e-6f);
}

TEST(CountDown, NewDurationTakesEffectAtTheNextRestart)
{
    cCountDown countdown(1.0f);
    countdown.restart();
    countdown.setDuration(5.0f);
    // The old 1.0 still runs: 0.5 remains here and 0.6 then crosses zero.
    EXPECT_FALSE(countdown.update(0.5f));
    EXPECT_TRUE(countdown.update(0.6f));
    countdown.restart();
    EXPECT_FLOAT_EQ(countdown.m_timeLeft, 5.0f);
}

TEST(CountDown, StoppedCountdownKeepsItsTimeLeft)
{
    cCountDown running(1.0f);
    running.restart();
    running.m_running = false;
    EXPECT_FALSE(running.update(0.7f));
    EXPECT_FLOAT_EQ(running.m_timeLeft, 1.0f);

    cCountDown expired(1.0f);
    expired.m_running = false;
    // Never restarted, so 0 is left and expiry is reported even while stopped.
    EXPECT_TRUE(expired.update(0.7f));
}
