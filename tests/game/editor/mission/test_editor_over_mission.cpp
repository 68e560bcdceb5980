// The world editor over a mission of a copy of the default content, as the mission screen hosts
// it (the developer setting), with pointer and key events pushed through SDL: which file a save
// writes after the game state's world changed under the mission, the path mode's buttons on the
// screen and taking their presses first, the hover after a click on one, and presses on the
// editor's markers over the HUD, the tower panel and the in-game menu, or carried from their
// buttons onto a marker.
#include "missionscreenkit.h"

#include "bank/balancecommands.h"
#include "controls/pricebutton.h"
#include "editor/bridgeseditormode.h"
#include "editor/editor.h"
#include "editor/patheditormode.h"
#include "game/panzoom.h"
#include "game/towers/towerinfo.h"
#include "gfx/gfxsprite.h"
#include "gui/guibutton.h"
#include "gui/guimanager.h"
#include "motion/path.h"

#include <functional>

namespace
{
    using namespace missionscreentest;

    class EditorOverMission : public MissionScreenTest
    {
    protected:
        // The editor over the mission, in the path mode.
        cPathEditorMode& openPathMode(int world = 0, int mission = 0)
        {
            m_worldEditor = true;
            start(world, mission);
            m_editor = m_screen->getEditor();
            EXPECT_NE(m_editor, nullptr);
            tap(SDL_SCANCODE_TAB, SDLK_TAB);
            EXPECT_EQ(m_editor->getCurrentMode(), cEditor::kPathMode);
            return *dynamic_cast<cPathEditorMode*>(m_editor->getMode(cEditor::kPathMode));
        }
        // A letter typed as the keyboard types it.
        void type(SDL_Scancode scancode, SDL_Keycode code, const char* text)
        {
            key(scancode, code, true);
            push(inputtest::textEvent(text));
            frame();
            key(scancode, code, false);
            frame();
        }
        Engine::cVector2 toScreen(const cPathEditorMode& mode, const Engine::cVector2& local) const
        {
            Engine::cVector2 point = local + mode.getOrigin();
            getPanZoom()->worldToScreen(point);
            return point;
        }
        Engine::cVector2 toLocal(const cPathEditorMode& mode, Engine::cVector2 screen) const
        {
            getPanZoom()->screenToWorld(screen);
            return screen - mode.getOrigin();
        }
        // The pointer goes down at one screen point, moves by (dx, dy) in four frames, and goes
        // up; the codes the frames returned, summed.
        int drag(const Engine::cVector2& from, float dx, float dy)
        {
            int codes = 0;
            press(static_cast<int>(from.x), static_cast<int>(from.y));
            codes += frame();
            for (int step = 1; step <= 4; ++step)
            {
                move(static_cast<int>(from.x + dx * static_cast<float>(step) / 4), static_cast<int>(from.y + dy * static_cast<float>(step) / 4));
                codes += frame();
            }
            release(static_cast<int>(from.x + dx), static_cast<int>(from.y + dy));
            codes += frame();
            return codes;
        }
        // The middle of a widget, found by its own hit test over the screen.
        static Engine::cVector2 middleOf(guiObject* widget)
        {
            float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
            for (int y = 0; y < 640; y += 2)
                for (int x = 0; x < 960; x += 2)
                    if (widget->isInside(Engine::cVector2(static_cast<float>(x), static_cast<float>(y))))
                    {
                        left = std::min(left, static_cast<float>(x));
                        right = std::max(right, static_cast<float>(x));
                        top = std::min(top, static_cast<float>(y));
                        bottom = std::max(bottom, static_cast<float>(y));
                    }
            EXPECT_LE(left, right) << "the widget is on the screen";
            return Engine::cVector2((left + right) / 2, (top + bottom) / 2);
        }

        cEditor* m_editor = nullptr;
    };
}

// The developer command "start_1_level" names world 0 under a running world-1 mission: the save
// goes to world 1's file, world 0's file stays as it was, and the editor reads back world 1.
TEST_F(EditorOverMission, ASaveAfterTheFirstLevelCommandWritesTheFileTheLevelCameFrom)
{
    cPathEditorMode& paths = openPathMode(1, 0);
    ASSERT_EQ(m_editor->getMapName(), "game/world_1.xml");
    const std::string world0 = qmtest::readFile(dataFolder() + "game/world_0.xml");
    ASSERT_FALSE(paths.getPaths().empty());
    const Engine::cVector2 before = paths.getPaths()[0]->getBasePoints()[3];
    drag(toScreen(paths, before), 0.0f, 60.0f);
    const Engine::cVector2 moved = paths.getPaths()[0]->getBasePoints()[3];
    ASSERT_GT(moved.y - before.y, 30.0f);

    ASSERT_TRUE(runBalanceCommand("start_1_level"));
    ASSERT_EQ(m_state->getCurrentWorld(), 0);
    type(SDL_SCANCODE_S, SDLK_s, "s");
    EXPECT_TRUE(m_editor->getSaveError().empty()) << m_editor->getSaveError();
    EXPECT_EQ(qmtest::readFile(dataFolder() + "game/world_0.xml"), world0) << "world 0's file untouched";
    std::wostringstream point;
    point << L"point=\"" << moved.x << L' ' << moved.y << L'"';
    const std::wstring wide = point.str();
    const std::string expected(wide.begin(), wide.end());
    EXPECT_NE(qmtest::readFile(dataFolder() + "game/world_1.xml").find(expected), std::string::npos) << expected;
    ASSERT_FALSE(paths.getPaths().empty());
    EXPECT_FLOAT_EQ(paths.getPaths()[0]->getBasePoints()[3].y, moved.y) << "world 1's level read back";
}

// The path mode's and the bridges mode's buttons stand on the screen, and a press on one is the
// button's alone: with 'n' pending, "(j)delete selected path" deletes the selected road and makes
// no path under the button.
TEST_F(EditorOverMission, TheModesButtonsStandOnTheScreenAndTakeTheirPressesFirst)
{
    cPathEditorMode& paths = openPathMode();
    auto* bridges = dynamic_cast<cBridgesEditorMode*>(m_editor->getMode(cEditor::kBridgesMode));
    ASSERT_NE(bridges, nullptr);
    for (guiManager* gui : {paths.getGui(), bridges->getGui()})
    {
        ASSERT_FALSE(gui->getObjects().empty());
        for (guiObject* widget : gui->getObjects())
        {
            auto* button = dynamic_cast<guiButton*>(widget);
            ASSERT_NE(button, nullptr);
            const Engine::cVector2 at = button->getPosition();
            EXPECT_GE(at.x, 0.0f);
            EXPECT_GE(at.y, 0.0f);
            EXPECT_LE(at.x + static_cast<float>(button->getNormalLayer()->getDrawnWidth()), 960.0f) << widget->getId();
            EXPECT_LE(at.y + static_cast<float>(button->getNormalLayer()->getDrawnHeight()), 640.0f) << widget->getId();
        }
    }

    const size_t count = paths.getPaths().size();
    ASSERT_GE(count, 1u);
    const Engine::cVector2 first = toScreen(paths, paths.getPaths()[0]->getBasePoints()[0]);
    drag(first, 0.0f, 0.0f);
    ASSERT_EQ(paths.getSelectedPath(), paths.getPaths()[0].get());
    const int selectedId = paths.getSelectedPath()->getId();
    type(SDL_SCANCODE_N, SDLK_n, "n");
    ASSERT_EQ(paths.getAction(), cPathEditorMode::kAddPath);
    drag(middleOf(paths.getGui()->getObject(cPathEditorMode::kDeletePath)), 0.0f, 0.0f);
    EXPECT_EQ(paths.getPaths().size(), count - 1) << "the selected road went and no path came";
    for (const auto& path : paths.getPaths())
        EXPECT_NE(path->getId(), selectedId);
    EXPECT_EQ(paths.getAction(), 0);
}

// A road point lying under the HUD's menu button, under the tower panel's upgrade and sell
// buttons, then under a button of the open in-game menu: the press drags the point and the HUD,
// the panel or the menu takes none of it.
TEST_F(EditorOverMission, APressOnAMarkerOverTheHudThePanelOrTheMenuIsTheEditors)
{
    cPathEditorMode& paths = openPathMode();
    cPath* road = paths.getPaths()[0].get();
    auto putPointUnder = [&](guiObject* widget) {
        const Engine::cVector2 at = middleOf(widget);
        const Engine::cVector2 local = toLocal(paths, at);
        road->setBasePoint(2, local.x, local.y);
        road->rebuild();
        return at;
    };
    {
        SCOPED_TRACE("the HUD");
        const Engine::cVector2 at = putPointUnder(m_screen->getHud()->getObject(cMissionScreen::kHudBack));
        const Engine::cVector2 before = road->getBasePoints()[2];
        // Along the HUD's top, clear of the editor's own buttons below it.
        EXPECT_EQ(drag(at, 60.0f, 0.0f), 0);
        EXPECT_EQ(m_screen->getState(), cGame::kRunning) << "the menu button was not pressed";
        EXPECT_GT(road->getBasePoints()[2].x - before.x, 30.0f) << "the point was dragged";
    }
    {
        SCOPED_TRACE("the tower panel");
        loadTowersHierarchies(true);
        m_state->setInt("world_0_tower_0_level_0_max_sublevel", 3);
        getTowersHierarchy(0)->loadMaxSubLevels(0);
        cTowersManager* towers = getTowersManager();
        Engine::cVector2 place(330.0f, 340.0f);
        m_screen->getWorld()->snapToTowerPlace(place);
        cTowerBase* tower = towers->createTower(0, getTowersHierarchy(0)->getRootNode(0), 0, &place, false);
        towers->addTower(tower);
        tower->fillExperience();
        m_state->setGameMoney(1000);
        cTowerInfo* panel = towers->getTowerInfo();
        for (guiObject* button : {panel->getUpgradeButton(3, 0), static_cast<guiObject*>(panel->getSellButton())})
        {
            panel->select(tower);
            frame();
            ASSERT_TRUE(button && button->isVisible());
            const Engine::cVector2 at = putPointUnder(button);
            const Engine::cVector2 before = road->getBasePoints()[2];
            // A press released where it began, then a drag.
            EXPECT_EQ(drag(at, 0.0f, 0.0f) + drag(at, 60.0f, 0.0f), 0);
            EXPECT_FALSE(m_screen->getConfirmation()->isOpen()) << "no sale asked";
            EXPECT_EQ(towers->getTowers().size(), 1u);
            EXPECT_EQ(tower->getLevel(), 0) << "no upgrade";
            EXPECT_EQ(m_state->getGameMoney(), 1000);
            EXPECT_GT(road->getBasePoints()[2].x - before.x, 30.0f) << "the point was dragged";
        }
    }
    {
        SCOPED_TRACE("the in-game menu");
        typeEscape();
        frame();
        frame();
        ASSERT_EQ(m_screen->getState(), cGame::kMenuOpen);
        const Engine::cVector2 at = putPointUnder(m_screen->getInGameMenu()->findObject(cInGameMenu::kMissionId));
        const Engine::cVector2 before = road->getBasePoints()[2];
        EXPECT_EQ(drag(at, 60.0f, 0.0f), 0) << "no code of the menu's mission button";
        EXPECT_EQ(m_screen->getState(), cGame::kMenuOpen);
        EXPECT_TRUE(m_screen->getInGameMenu()->isShown());
        EXPECT_GT(road->getBasePoints()[2].x - before.x, 30.0f) << "the point was dragged";
    }
}

// "(h)delete point" clicked with the mouse, then the pointer rests, up, on a road point: the
// point goes, as it does after typing 'h' (the button's press left nothing blocked).
TEST_F(EditorOverMission, AfterAClickOnDeletePointTheHoveredPointGoes)
{
    cPathEditorMode& paths = openPathMode();
    cPath* road = paths.getPaths()[0].get();
    // On free field in the middle of the screen, away from every widget.
    const Engine::cVector2 free = toLocal(paths, Engine::cVector2(480.0f, 300.0f));
    road->setBasePoint(2, free.x, free.y);
    road->rebuild();
    const unsigned points = road->getBasePointsCount();
    ASSERT_GE(points, 4u);
    drag(middleOf(paths.getGui()->getObject(cPathEditorMode::kDeletePoint)), 0.0f, 0.0f);
    ASSERT_EQ(paths.getAction(), cPathEditorMode::kDeletePoint);
    EXPECT_EQ(road->getBasePointsCount(), points) << "nothing under the button went";
    move(480, 300);
    frame();
    frame();
    EXPECT_EQ(road->getBasePointsCount(), points - 1);
    EXPECT_EQ(paths.getAction(), 0);
}

// A press that begins on the HUD's menu button, on the tower panel's upgrade or sell button or on
// a button of the open in-game menu and is carried straight onto a road point drags the point;
// the widget it began on lets go of it, so its release opens no menu and runs no upgrade, sale
// or menu command.
TEST_F(EditorOverMission, APressCarriedFromAWidgetOntoAMarkerClicksNothingAtItsRelease)
{
    cPathEditorMode& paths = openPathMode();
    cPath* road = paths.getPaths()[0].get();
    loadTowersHierarchies(true);
    m_state->setInt("world_0_tower_0_level_0_max_sublevel", 3);
    getTowersHierarchy(0)->loadMaxSubLevels(0);
    cTowersManager* towers = getTowersManager();
    Engine::cVector2 place(330.0f, 340.0f);
    m_screen->getWorld()->snapToTowerPlace(place);
    cTowerBase* tower = towers->createTower(0, getTowersHierarchy(0)->getRootNode(0), 0, &place, false);
    towers->addTower(tower);
    tower->fillExperience();
    m_state->setGameMoney(1000);
    cTowerInfo* panel = towers->getTowerInfo();
    auto selected = [&](guiObject* button) {
        panel->select(tower);
        frame();
        return button;
    };

    struct sCase
    {
        const char* name;
        std::function<guiObject*()> widget;
    };
    const sCase cases[] = {
        {"the HUD's menu button", [&] { return m_screen->getHud()->getObject(cMissionScreen::kHudBack); }},
        {"the panel's upgrade", [&] { return selected(panel->getUpgradeButton(3, 0)); }},
        {"the panel's sale", [&] { return selected(panel->getSellButton()); }},
        {"the menu's mission button",
         [&]() -> guiObject* {
             typeEscape();
             frame();
             frame();
             return m_screen->getInGameMenu()->findObject(cInGameMenu::kMissionId);
         }},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        guiObject* widget = c.widget();
        ASSERT_TRUE(widget && widget->isVisible());
        const int state = m_screen->getState();
        const Engine::cVector2 from = middleOf(widget);
        // The road point on free field, off the widget.
        const Engine::cVector2 marker(480.0f, 300.0f);
        ASSERT_FALSE(widget->isInside(marker));
        const Engine::cVector2 local = toLocal(paths, marker);
        road->setBasePoint(2, local.x, local.y);
        road->rebuild();
        const Engine::cVector2 before = road->getBasePoints()[2];

        press(static_cast<int>(from.x), static_cast<int>(from.y));
        int codes = frame();
        // Straight onto the point, then along the field, and up.
        for (const int dx : {0, 20, 40, 60})
        {
            move(static_cast<int>(marker.x) + dx, static_cast<int>(marker.y));
            codes += frame();
        }
        release(static_cast<int>(marker.x) + 60, static_cast<int>(marker.y));
        codes += frame();
        codes += frame();
        EXPECT_EQ(codes, 0);
        EXPECT_EQ(m_screen->getState(), state) << "no menu opened or closed";
        EXPECT_FALSE(m_screen->getConfirmation()->isOpen()) << "no sale asked";
        EXPECT_EQ(towers->getTowers().size(), 1u);
        EXPECT_EQ(tower->getLevel(), 0) << "no upgrade";
        EXPECT_EQ(m_state->getGameMoney(), 1000);
        EXPECT_GT(road->getBasePoints()[2].x - before.x, 30.0f) << "the point was dragged";
    }
}
