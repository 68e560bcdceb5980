// The scrolling tests' set-up: the widget fixture with the tap threshold of the tuning values
// set per test, frames that run one object's update in the engine's order, and a desktop whose
// cursor the wheel tests place.
#pragma once

#include "guitestkit.h"

#include "common/appsettings.h"
#include "platform/platform.h"

#include <string>

namespace scrolltest
{
    using namespace guitest;

    // The test desktop with a cursor in the window's client coordinates.
    class cCursorDesktop : public graphicstest::cFakeDesktop
    {
    public:
        bool getCursorPosition(int& x, int& y) override
        {
            x = m_cursorX;
            y = m_cursorY;
            return true;
        }
        int m_cursorX = 0;
        int m_cursorY = 0;
    };

    class ScrollTest : public GuiTest
    {
    protected:
        void SetUp() override
        {
            GuiTest::SetUp();
            resetAppSettings();
            Engine::platform::setPlatform(&m_cursor);
            startGui();
        }

        void TearDown() override
        {
            resetAppSettings();
            GuiTest::TearDown();
        }

        // Sets the tap threshold (squared units) as the tuning file would.
        void setTapThreshold(float squaredUnits)
        {
            readAppSettingsFrom(node("<app_settings><common_settings APP_SETTINGS_FLICK_SCROLL_MOVE_DISTANCE=\"" + std::to_string(squaredUnits) +
                                     "\"/></app_settings>"));
        }

        // One frame in the engine's order with a single object's update; returns its result.
        template <typename Updated>
        auto step(Updated& updated, float dt)
        {
            pump();
            m_input->update();
            updatePointers();
            return updated.update(dt);
        }

        // The pointer goes down or up, or moves, and one frame of the object runs.
        template <typename Updated>
        auto pressAt(Updated& updated, int x, int y, float dt)
        {
            press(x, y);
            return step(updated, dt);
        }
        template <typename Updated>
        auto moveTo(Updated& updated, int x, int y, float dt)
        {
            move(x, y);
            return step(updated, dt);
        }
        template <typename Updated>
        auto releaseAt(Updated& updated, int x, int y, float dt)
        {
            release(x, y);
            return step(updated, dt);
        }

        cCursorDesktop m_cursor;
    };
}
