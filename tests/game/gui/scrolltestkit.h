// The scrolling tests' set-up: the widget fixture with the tap threshold of the tuning values
// set per test, and frames that run one object's update in the engine's order.
#pragma once

#include "guitestkit.h"

#include "common/appsettings.h"
#include "gui/guibutton.h"
#include "ui/guilist.h"

#include <string>

namespace scrolltest
{
    using namespace guitest;

    class ScrollTest : public GuiTest
    {
    protected:
        void SetUp() override
        {
            GuiTest::SetUp();
            resetAppSettings();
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

    };

    // A horizontal list at (50, 100), 350 x 100, pitch 100; its slider track at (50, 250),
    // a forward arrow at (600, 100), jump buttons at (600, 160) and (660, 160), and a green
    // selection mark of the items' size.
    inline std::string listXml(const std::string& keys = "extents=\"350,100\" item_offset=\"100\"", bool withSlider = true)
    {
        std::string xml = "<screen><list vertical=\"0\" position=\"50,100\" " + keys + ">";
        if (withSlider)
            xml += "<slider><button position=\"0,150\" length=\"300\" min=\"0\" max=\"0\">" + box("out", 0, 150, 20, 20, "FFFFFFFF") +
                   "</button><bg position=\"0,140\" rect=\"0,0,300,40\" color=\"FF404040\"/></slider>";
        xml += "<right_btn shift=\"1\" time=\"0.5\" time2=\"0.1\"><button>" + box("out", 550, 0, 40, 40, "FF0000FF") + "</button></right_btn>";
        xml += "<begin_btn><button>" + box("out", 550, 60, 40, 40, "FF0000FF") + "</button></begin_btn>";
        xml += "<end_btn><button>" + box("out", 610, 60, 40, 40, "FF0000FF") + "</button></end_btn>";
        xml += "<selected_item position=\"0,0\" rect=\"0,0,90,90\" color=\"FF00FF00\"/>";
        return xml + "</list></screen>";
    }

    // A list of type T built from a list element, owned by the fixture's manager.
    template <typename T>
    class ListFixture : public ScrollTest
    {
    protected:
        T* makeList(const std::string& xml)
        {
            Engine::iXML* root = node(xml);
            Engine::iXML* element = nullptr;
            EXPECT_TRUE(root->getChild("list", element));
            auto* list = new T(50, element);
            m_manager.add(list);
            return list;
        }

        // A red 90 x 90 button item with that id.
        guiObject* item(int id) { return new guiButton(id, node("<i><button>" + box("out", 0, 0, 90, 90, "FFFF0000") + "</button></i>")); }

        void fill(guiList* list, int count)
        {
            for (int i = 0; i < count; ++i)
                list->addItem(item(10 + i));
        }

        int frame(float dt = 1.0f / 60.0f) { return GuiTest::frame(m_manager, dt); }

        void clickAt(int x, int y)
        {
            press(x, y);
            frame();
            release(x, y);
            frame();
        }

        // The screen x of the middle of item i at the list's scroll position.
        static int middleOf(const guiList* list, int i) { return static_cast<int>(50.0f + (static_cast<float>(i) - list->getScroll()) * 100.0f - 1.0f + 45.0f); }

        guiManager m_manager;
    };
}
