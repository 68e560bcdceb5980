// The battle screenshot tests' fixture: the mission screen on the X display's desktop, and the
// comparison of the drawn scene with a reviewed golden image of the game size.
#pragma once

#include "../missionscreenkit.h"
#include "goldenscene.h"

#include <functional>
#include <string>
#include <vector>

namespace battlescreenshot
{
    using namespace missionscreentest;

    constexpr int kWidth = 960, kHeight = 640;

    class BattleScreenshotTest : public MissionScreenTest
    {
    protected:
        void SetUp() override
        {
            MissionScreenTest::SetUp();
            // The desktop of the Xvfb screen, so the centred window lies wholly on it.
            m_desktop.m_width = 1280;
            m_desktop.m_height = 1024;
            m_desktop.m_workWidth = 1280;
            m_desktop.m_workHeight = 984;
        }

        // Draws the scene (over a black clear, then flushed), reads its corner back before it is
        // presented, presents it until the screenshot shows it, and compares with the golden image.
        void expectSceneGolden(const std::function<void()>& drawScene, const std::string& golden)
        {
            auto draw = [&] {
                m_renderer->clear(0, 0, 0, 1);
                drawScene();
                m_renderer->flush();
            };
            draw();
            const std::vector<uint32_t> corner = pixels(1, 1, 2, 2);
            ASSERT_EQ(corner.size(), 1u);
            Engine::sWindowRect client;
            ASSERT_TRUE(m_window->getClientRect(client));
            windowtest::sPicture screen;
            goldentest::showScene(
                [&] {
                    draw();
                    m_graphics->present();
                },
                client, corner[0] & 0xFFFFFF, screen);
            goldentest::expectGolden(screen, client, kWidth, kHeight, golden);
        }
    };
}
