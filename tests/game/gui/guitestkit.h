// The widget tests' set-up: the drawing layer's fixture (real GL device under SDL's offscreen
// driver) plus the input device on its window, mouse events pushed through SDL, and frames run
// in the engine's order: input update, pointer refresh, the manager's update, drawing.
#pragma once

#include "gfxtestkit.h"
#include "inputtestkit.h"

#include "common/pointer.h"
#include "gui/guimanager.h"

#include <memory>
#include <string>

namespace guitest
{
    using namespace gfxtest;

    // A box sprite section: an untextured quad of that colour and size at the position.
    inline std::string box(const char* name, float x, float y, float w, float h, const char* color, const std::string& inner = "")
    {
        const std::string attributes = " position=\"" + std::to_string(x) + "," + std::to_string(y) + "\" rect=\"0,0," + std::to_string(w) + "," +
                                       std::to_string(h) + "\" color=\"" + color + "\"";
        return "<" + std::string(name) + attributes + (inner.empty() ? "/>" : ">" + inner + "</" + name + ">");
    }

    class GuiTest : public GfxTest
    {
    protected:
        void SetUp() override
        {
            GfxTest::SetUp();
            resetPointers();
        }

        void TearDown() override
        {
            resetPointers();
            m_input.reset();
            GfxTest::TearDown();
        }

        // The scene and the input device on its window.
        void startGui()
        {
            startScene();
            m_input = std::make_unique<Engine::cInput>(m_window.get());
            m_forwarder.input = m_input.get();
            pump();
        }

        void pump()
        {
            while (Engine::processNextWindowEvent(m_forwarder) == Engine::eWindowEventResult::kHandled)
            {
            }
        }

        void push(const SDL_Event& event)
        {
            SDL_Event copy = event;
            ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
        }

        // The left button goes down or up at a game point (the window is at the game size).
        void press(int x, int y) { push(inputtest::buttonEvent(SDL_BUTTON_LEFT, true, x, y)); }
        void release(int x, int y) { push(inputtest::buttonEvent(SDL_BUTTON_LEFT, false, x, y)); }
        void move(int x, int y) { push(inputtest::motionEvent(x, y, 0, 0)); }

        // One frame: pending events into the input device, its step, the pointer refresh, the
        // manager's update and drawing. Returns the id the manager reports.
        int frame(guiManager& manager, float dt = 1.0f / 60.0f, bool* captured = nullptr)
        {
            pump();
            m_input->update();
            updatePointers();
            const int id = manager.update(dt, captured);
            manager.draw();
            m_renderer->flush();
            return id;
        }

        // A node parsed from text, kept alive for the test.
        Engine::iXML* node(const std::string& text)
        {
            m_nodes.push_back(parseNode(text));
            return m_nodes.back().get();
        }

        std::unique_ptr<Engine::cInput> m_input;
        inputtest::cInputForwarder m_forwarder;
        std::vector<std::unique_ptr<cXML>> m_nodes;
    };
}
