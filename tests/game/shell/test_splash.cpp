// The splash over pictures of the case's own: a click in the first picture runs every step in
// that frame (none while a quit is asked for), a click while fading out is ignored, a picture
// waits past its timeout for the initialisation, and without any picture the splash still
// finishes the initialisation first.
#include "shelltestkit.h"

#include "gfx/gfxsprite.h"
#include "recordingdesktop.h"
#include "shell/splash.h"

using namespace shelltest;

namespace
{
    // Two pictures of the default content; the timeout is shorter than the 17 steps.
    const char* const kTwoPictures =
        "<splash speed_normal=\"2\" speed_hi=\"10\" timeout=\"0.05\">"
        "<picture texture=\"splash/title.png\"/><picture texture=\"splash/studio.png\" speed_hi=\"20\"/></splash>";
}

TEST_F(ShellTest, AClickInTheFirstPictureRunsEveryStepInThatFrame)
{
    dataFile("splash/splash.xml", kTwoPictures);
    ASSERT_NO_FATAL_FAILURE(startEngine());
    ASSERT_TRUE(runUntilLoaded(kModeSplash, 5));
    cSplash* splash = getSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getPhase(), cSplash::kShowing) << "the first picture shows at once";
    EXPECT_FLOAT_EQ(splash->getSprite()->getAlpha(), 1.0f);
    frame();
    EXPECT_EQ(getInitStepCounter(), 1);

    cTestInput::s_down = true;
    frame();
    EXPECT_TRUE(splash->isInitialised());
    EXPECT_NE(getToolTip(), nullptr) << "the last step ran in that frame";
    EXPECT_EQ(splash->getPhase(), cSplash::kFadingOut);
    EXPECT_FLOAT_EQ(splash->getSpeed(), 10.0f);

    // Released while fading out: no second skip; the second picture fades in at the normal
    // speed and keeps the earlier fast speed until it sets its own.
    cTestInput::s_down = false;
    for (int i = 0; i < 30 && splash->getPictureIndex() < 2; ++i)
        frame();
    EXPECT_EQ(splash->getPictureIndex(), 2);
    EXPECT_EQ(splash->getPhase(), cSplash::kFadingIn);
    EXPECT_FLOAT_EQ(splash->getSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(splash->getFastSpeed(), 20.0f);
    ASSERT_TRUE(runUntilLoaded(kModeMainMenu));
    EXPECT_EQ(getSplash(), nullptr) << "leaving mode 0 deletes the splash";
}

// The program is asked to quit as the click comes: the steps left do not run in that frame (the
// program ends after it). Should the quit not come, they run on, one a frame.
TEST_F(ShellTest, AClickWhileAQuitIsAskedForRunsNoStep)
{
    dataFile("splash/splash.xml", kTwoPictures);
    ASSERT_NO_FATAL_FAILURE(startEngine());
    ASSERT_TRUE(runUntilLoaded(kModeSplash, 5));
    frame();
    ASSERT_EQ(getInitStepCounter(), 1);
    {
        qmtest::cRecordingDesktop desktop;
        desktop.quitPending = true;
        cTestInput::s_down = true;
        frame();
        cTestInput::s_down = false;
        EXPECT_EQ(getInitStepCounter(), 1);
        EXPECT_FALSE(getSplash()->isInitialised());
    }
    ASSERT_TRUE(runUntilLoaded(kModeMainMenu));
    EXPECT_NE(getToolTip(), nullptr);
}

TEST_F(ShellTest, AClickWhileFadingOutIsIgnored)
{
    dataFile("splash/splash.xml", kTwoPictures);
    ASSERT_NO_FATAL_FAILURE(startEngine());
    ASSERT_TRUE(runUntilLoaded(kModeSplash, 5));
    cSplash* splash = getSplash();
    while (!splash->isInitialised())
        frame();
    // The timeout has passed by now: the next frame starts the fade out.
    frame();
    ASSERT_EQ(splash->getPhase(), cSplash::kFadingOut);
    const float alpha = splash->getSprite()->getAlpha();
    cTestInput::s_down = true;
    frame();
    EXPECT_EQ(splash->getPhase(), cSplash::kFadingOut);
    EXPECT_FLOAT_EQ(splash->getSpeed(), 2.0f) << "no hurry";
    EXPECT_NEAR(splash->getSprite()->getAlpha(), alpha - 2.0f / 60.0f, 1e-4f);
}

TEST_F(ShellTest, APictureWaitsPastItsTimeoutUntilTheGameIsInitialised)
{
    dataFile("splash/splash.xml", kTwoPictures);
    ASSERT_NO_FATAL_FAILURE(startEngine());
    ASSERT_TRUE(runUntilLoaded(kModeSplash, 5));
    cSplash* splash = getSplash();
    // Three frames pass the 0.05 s timeout; the first picture stays while steps remain.
    for (int step = 0; step < 16; ++step)
    {
        frame();
        ASSERT_EQ(splash->getPhase(), cSplash::kShowing) << step;
    }
    frame();
    EXPECT_TRUE(splash->isInitialised());
    EXPECT_EQ(splash->getPhase(), cSplash::kFadingOut);
}

TEST_F(ShellTest, WithoutPicturesTheSplashIsBlackAndFinishesTheInitialisationFirst)
{
    for (const char* document : {"<splash/>", "", "<splash><picture texture=\"no/such.png\"/></splash>"})
    {
        dataFile("splash/splash.xml", document);
        ASSERT_NO_FATAL_FAILURE(startEngine());
        ASSERT_TRUE(runUntilLoaded(kModeSplash, 5));
        cSplash* splash = getSplash();
        EXPECT_EQ(splash->getPhase(), cSplash::kFinished) << document;
        int frames = 0;
        while (appMode == kModeSplash && frames < 100)
        {
            frame();
            ++frames;
        }
        EXPECT_EQ(appMode, kModeMainMenu) << document;
        EXPECT_NE(getToolTip(), nullptr) << "every step ran before the splash reported finished";
        EXPECT_GE(frames, 17) << document;
        stopEngine();
    }
}

TEST_F(ShellTest, SpeedsThatWouldNeverEndAFadeKeepTheirValues)
{
    dataFile("splash/splash.xml", "<splash speed_normal=\"0\" speed_hi=\"nan\" timeout=\"-1\">"
                                  "<picture texture=\"splash/title.png\" speed_normal=\"-2\" speed_hi=\"5\"/></splash>");
    ASSERT_NO_FATAL_FAILURE(startEngine());
    ASSERT_TRUE(runUntilLoaded(kModeSplash, 5));
    cSplash* splash = getSplash();
    EXPECT_FLOAT_EQ(splash->getNormalSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(splash->getFastSpeed(), 5.0f);
    EXPECT_FLOAT_EQ(splash->getTimeout(), 3.0f);
    // The splash still ends by itself.
    ASSERT_TRUE(runUntilLoaded(kModeMainMenu, 1000));
}
