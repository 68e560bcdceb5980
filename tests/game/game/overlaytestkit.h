// The battle overlays' test set-up: the drawing fixture at the game size (one game unit is one
// pixel), a global game state over the case's data folder, and a fresh black frame on demand.
#pragma once

#include "common/gamestate.h"
#include "gamestatekit.h"

#include "gfxtestkit.h"

#include <filesystem>
#include <memory>
#include <string>

namespace overlaytest
{
    class OverlayTest : public gfxtest::GfxTest
    {
    protected:
        void TearDown() override
        {
            gamestatetest::endGameState(m_state);
            GfxTest::TearDown();
        }

        // The scene begun, then a global game state.
        cGameState& startWithState()
        {
            // A renderer that an earlier case made without a graphics device (a world loaded
            // without drawing) would draw nowhere.
            gfxRenderer::destroyInstance();
            startScene();
            m_state = std::make_unique<cGameState>();
            setGameState(m_state.get());
            return *m_state;
        }

        // Copies a file or folder of the build's data folder into the case's (before the scene).
        void copyGameData(const std::string& relative)
        {
            namespace fs = std::filesystem;
            const fs::path to = fs::path(dataFolder()) / relative;
            fs::create_directories(to.parent_path());
            fs::copy(fs::path(qmtest::pathFromEnvironment("QM_GAME_DATA")) / relative, to,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }

        // Draws what is queued, then clears the frame to black.
        void clearFrame()
        {
            m_renderer->flush();
            m_renderer->clear(0, 0, 0, 1);
        }

        // True when the pixel under the game point is not black.
        bool lit(float x, float y) { return !gfxtest::near(at(x, y), gfxtest::kBlack); }

        std::unique_ptr<cGameState> m_state;
    };
}
