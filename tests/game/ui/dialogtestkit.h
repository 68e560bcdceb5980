// The dialog tests' set-up: the container fixture with the shell's back request wired to the
// input device (Escape typed through it), the one dialog manager, frames run the way the shell
// runs dialogs, and box-only layouts whose pixels are easy to read back.
#pragma once

#include "uitestkit.h"

#include "common/backrequest.h"
#include "common/shellaccess.h"
#include "controls/dialog.h"
#include "controls/fadeeffect.h"
#include "ui/dialogsmanager.h"

// SDL's events alone: its whole header brings the processor intrinsics, tens of thousands of
// lines in every test that includes a kit.
#include <SDL_events.h>

#include <filesystem>
#include <memory>
#include <string>

namespace dialogtest
{
    using namespace uitest;

    // A button element named tag (with more attributes, such as its "tag"): a box of that
    // colour at (x, y) with the size.
    inline std::string boxButton(const char* tag, float x, float y, float w, float h, const char* color, const std::string& attributes = "")
    {
        return "<" + std::string(tag) + attributes + "><button>" + box("out", x, y, w, h, color) + "</button></" + tag + ">";
    }

    class DialogTest : public UiTest
    {
    protected:
        void SetUp() override
        {
            UiTest::SetUp();
            backPressed = false;
        }

        void TearDown() override
        {
            delete g_dialogsManager;
            g_dialogsManager = nullptr;
            backPressed = false;
            cDialog::setPointerTakenHook(nullptr);
            resetFade();
            UiTest::TearDown();
        }

        // The scene at the game size, 960 x 640 unless given (the dialogs centre on the logical
        // screen), the input device with the shell's character handler, and the manager. Data
        // files are written before.
        void startDialogs(int width = 960, int height = 640)
        {
            startConfig();
            m_settings->setInt("graphics", "width", width);
            m_settings->setInt("graphics", "height", height);
            startGraphics(width, height);
            ASSERT_EQ(m_graphics->getWidth(), width);
            m_renderer = gfxRenderer::getInstance();
            m_renderer->init(20000, width, height);
            m_renderer->beginScene();
            m_renderer->updateProjection();
            m_input = std::make_unique<Engine::cInput>(m_window.get());
            m_forwarder.input = m_input.get();
            pump();
            m_input->addTextHandler(onCharTyped, nullptr);
            g_dialogsManager = new cDialogsManager();
        }

        // Copies a file or folder of the content the build made (QM_GAME_DATA) into the data
        // folder, before startDialogs.
        void copyGameData(const std::string& relative)
        {
            namespace fs = std::filesystem;
            const fs::path from = fs::path(qmtest::pathFromEnvironment("QM_GAME_DATA")) / relative;
            const fs::path to = fs::path(dataFolder()) / relative;
            fs::create_directories(to.parent_path());
            fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }

        // Press and release of the left button over two frames at a game point; each frame runs
        // step (the owner's update and drawing).
        template <typename Step>
        void clickWith(int x, int y, Step step)
        {
            press(x, y);
            beginFrame();
            step();
            release(x, y);
            beginFrame();
            step();
        }

        // Escape goes down and up; the input device types 27 to the character handler in the
        // next frame.
        void typeEscape()
        {
            push(inputtest::keyEvent(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true));
            push(inputtest::keyEvent(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false));
        }

        // Pending events into the input device, its step (which runs the character handler),
        // and the pointer refresh: the input half of a frame, also of a step without drawing.
        void readInput()
        {
            pump();
            m_input->update();
            updatePointers();
        }

        // The start of a frame: the input, and a cleared black picture.
        void beginFrame()
        {
            readInput();
            m_renderer->clear(0, 0, 0, 1);
        }

        // One frame of an owner of an older dialog over a cleared picture of that grey: the
        // dialog's input, then its drawing. What the input returned.
        bool ownerFrame(cDialog& dialog, float grey = 0.0f)
        {
            beginFrame();
            m_renderer->clear(grey, grey, grey, 1);
            const bool fired = dialog.processInput(1.0f / 60.0f);
            dialog.draw();
            m_renderer->flush();
            return fired;
        }

        // One frame of the shell with the manager: its update and its drawing. Returns what the
        // update returned.
        bool managerFrame(float dt = 1.0f / 60.0f)
        {
            beginFrame();
            const bool open = g_dialogsManager->update(dt);
            g_dialogsManager->render();
            m_renderer->flush();
            return open;
        }
    };
}
