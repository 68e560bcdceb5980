// The mission's overlays on the default content: the starting wave's number in digits, and the
// world's weather effect (the first world has one, the second none).
#include "missionscreenkit.h"

#include "effects/emitters/emitter.h"
#include "game/waveinfoeffect.h"

namespace
{
    using namespace missionscreentest;
}

TEST_F(MissionScreenTest, EachWaveStartShowsItsNumberAndTheWorldsWeatherFollowsTheWorld)
{
    start();
    ASSERT_NE(m_screen->getWaveInfoEffect(), nullptr);
    EXPECT_EQ(m_screen->getWaveInfoEffect()->getText(), "1");
    m_screen->startWave(1);
    EXPECT_EQ(m_screen->getWaveInfoEffect()->getText(), "2");
    ASSERT_NE(m_screen->getWeather(), nullptr);
    EXPECT_EQ(m_screen->getWeather()->getName(), "falling_leaves");
    frame();

    ASSERT_TRUE(m_screen->loadWorld(1, 0));
    EXPECT_EQ(m_screen->getWeather(), nullptr) << "the second world has no weather";
    EXPECT_EQ(m_screen->getWaveInfoEffect()->getText(), "1");
    frame();
}
