// The container tests' set-up: the widget fixture, screen files copied from fixtures/ into the
// data folder and read through the resource manager, and frames run on a union the way its
// owner runs them.
#pragma once

#include "guitestkit.h"

#include "common/xmlrelease.h"
#include "resource/resourcemanager.h"
#include "testsupport.h"
#include "ui/guiunion.h"

#include <string>

#define EXPECT_POINT(actual, expected) EXPECT_PRED_FORMAT2(uitest::pointsEqual, actual, expected)

namespace uitest
{
    using namespace guitest;

    // Two points equal in both coordinates, reported with both when they differ.
    inline ::testing::AssertionResult pointsEqual(const char* actualText, const char* expectedText, const Engine::cVector2& actual,
                                                  const Engine::cVector2& expected)
    {
        if (actual.x == expected.x && actual.y == expected.y)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << actualText << " is (" << actual.x << ", " << actual.y << "), " << expectedText << " is ("
                                             << expected.x << ", " << expected.y << ")";
    }

    class UiTest : public GuiTest
    {
    protected:
        // Copies fixture files (names under tests/game/ui/fixtures/) into the data folder's
        // "screens/", then starts the scene and the input device.
        void startScreens(std::initializer_list<const char*> fixtures)
        {
            for (const char* name : fixtures)
                writeData(std::string("screens/") + name, qmtest::readFile(qmtest::sourcePath(std::string("game/ui/fixtures/") + name)));
            startGui();
        }

        // Loads the union from a screen file through the resource manager and gives the
        // document back.
        void loadScreen(guiUnion& screen, const std::string& name)
        {
            Engine::iXML* document = m_resources->getXML("screens/" + name);
            ASSERT_NE(document, nullptr);
            screen.load(document);
            releaseXml(document);
        }

        // One frame: pending events into the input device, its step, the pointer refresh, the
        // union's update and drawing. Returns what the union's update returned.
        int frame(guiUnion& screen, float dt = 1.0f / 60.0f)
        {
            pump();
            m_input->update();
            updatePointers();
            const int id = screen.update(dt);
            screen.draw();
            m_renderer->flush();
            return id;
        }

        // Presses and releases the left button at a game point over two frames; returns what
        // the union's update returned in the release frame.
        int click(guiUnion& screen, int x, int y)
        {
            press(x, y);
            frame(screen);
            release(x, y);
            return frame(screen);
        }
    };

    // A widget that counts what its owner does to it, at a fixed place.
    class cCountingWidget : public guiObject
    {
    public:
        explicit cCountingWidget(int id) : guiObject(id) {}
        void draw() override { ++draws; }
        int update(float) override
        {
            ++updates;
            return m_id;
        }
        const Engine::cVector2& getPosition() override { return m_position; }
        void setPosition(const Engine::cVector2& position) override { m_position = position; }
        void reload() override {}

        Engine::cVector2 m_position;
        int draws = 0;
        int updates = 0;
    };
}
