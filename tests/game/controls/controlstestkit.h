// The game controls' set-up: the widget fixture with a global game state over a profile in the
// case's user folder, the tool-tip installed, and the profile closed unwritten when the case
// ends, so the next case starts as a new run would.
#pragma once

#include "dialogtestkit.h"

#include "../common/gamestatekit.h"

#include "common/shellaccess.h"
#include "ui/tooltip.h"

#include <memory>

namespace controlstest
{
    using namespace dialogtest;

    // Copies of the build's content (fonts) come through the dialogs' kit.
    class ControlsTest : public DialogTest
    {
    protected:
        // Frames of a hand-built manager as well as of a union.
        using GuiTest::frame;
        using UiTest::frame;

        void TearDown() override
        {
            setToolTip(nullptr);
            m_toolTip.reset();
            stopState();
            DialogTest::TearDown();
        }

        // The scene and input, then a game state loaded from the current (new) profile.
        void startControls()
        {
            startGui();
            m_state = std::make_unique<cGameState>();
            setGameState(m_state.get());
            m_state->load();
        }

        // The hint bubbles with the file written before (none: requests are ignored).
        cToolTip& startToolTip()
        {
            m_toolTip = std::make_unique<cToolTip>();
            setToolTip(m_toolTip.get());
            return *m_toolTip;
        }

        void stopState() { gamestatetest::endGameState(m_state); }

        std::unique_ptr<cGameState> m_state;
        std::unique_ptr<cToolTip> m_toolTip;
    };
}
