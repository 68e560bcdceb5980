// The world editor over the first mission of the default content in a window on the X display,
// on a copy of the content in the case's data folder: the path mode drags a base point of the
// mission's road with pointer events pushed through SDL, 's' saves the map file, and the mission
// entered again without the editor sends its soldiers along the moved road; the tower mode turns
// a cell's 1 into a 2, 's' writes the mask, and the battlefield entered again draws a 2 there.
#include "missionscreenkit.h"

#include "editor/editor.h"
#include "editor/patheditormode.h"
#include "editor/towereditormode.h"
#include "game/world.h"
#include "game/enemies/enemybase.h"
#include "game/panzoom.h"
#include "motion/path.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>

namespace
{
    using namespace missionscreentest;

    // The back buffer of the 960 x 640 window as a binary PPM in the case's folder.
    void writeScreenshot(const std::vector<uint32_t>& argb, const std::string& name)
    {
        std::ofstream out(qmtest::caseDir() + "/" + name, std::ios::binary);
        out << "P6\n960 640\n255\n";
        for (uint32_t pixel : argb)
        {
            const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
            out.write(rgb, 3);
        }
    }

    class EditorMissionOnX : public MissionScreenTest
    {
    protected:
        Engine::cVector2 toScreen(Engine::cVector2 point) const
        {
            getPanZoom()->worldToScreen(point);
            return point;
        }
        // A letter typed as the keyboard types it: the key down, its text, the key up.
        void type(SDL_Scancode scancode, SDL_Keycode code, const char* text)
        {
            key(scancode, code, true);
            push(inputtest::textEvent(text));
            frame();
            key(scancode, code, false);
            frame();
        }
        // The mission entered again with the editor's setting as it is now.
        void enterAgain()
        {
            m_screen.reset();
            m_screen = std::make_unique<cMissionScreen>();
            m_screen->enter();
            for (int i = 0; i < 10000 && !m_screen->loadPending(); ++i)
            {
            }
            ASSERT_TRUE(m_screen->isLoaded());
        }
        // Frames of the battle until the first soldier is gone (at the base) or the time is up;
        // every soldier's position of every frame.
        std::vector<Engine::cVector2> walk()
        {
            std::vector<Engine::cVector2> positions;
            bool seen = false;
            for (int i = 0; i < 60 * 60; ++i)
            {
                frame();
                if (!getEnemyManager())
                    continue;
                const auto enemies = getEnemyManager()->getEnemies();
                for (cEnemyBase* enemy : enemies)
                    positions.push_back(enemy->getPosition());
                seen = seen || !enemies.empty();
                if (seen && m_state->getLives() < 20)
                    break;
            }
            return positions;
        }
    };

    std::vector<Engine::cVector2> splinePoints(const cPath& path)
    {
        std::vector<Engine::cVector2> out;
        Engine::cVector2 point;
        for (unsigned i = 0; path.getPoint(i, point); ++i)
            out.push_back(point);
        return out;
    }

    // The height of the point nearest to the column x.
    float heightAt(const std::vector<Engine::cVector2>& points, float x)
    {
        const auto best = std::min_element(points.begin(), points.end(),
                                           [x](const Engine::cVector2& a, const Engine::cVector2& b) { return std::abs(a.x - x) < std::abs(b.x - x); });
        return best == points.end() ? 0.0f : best->y;
    }

    float nearest(const std::vector<Engine::cVector2>& positions, const Engine::cVector2& point)
    {
        float best = std::numeric_limits<float>::max();
        for (const Engine::cVector2& at : positions)
            best = std::min(best, (at - point).length());
        return best;
    }
}

TEST_F(EditorMissionOnX, ADraggedRoadPointIsSavedAndTheMissionEnteredAgainWalksTheMovedRoad)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    // The battlefield's picture too, for the screenshots.
    copyGameData("backgrounds");
    m_worldEditor = true;
    start();
    cEditor* editor = m_screen->getEditor();
    ASSERT_NE(editor, nullptr);
    frame();
    EXPECT_FALSE(editor->getInfoLine().empty()) << "the info line";
    tap(SDL_SCANCODE_TAB, SDLK_TAB);
    ASSERT_EQ(editor->getCurrentMode(), cEditor::kPathMode);
    auto* paths = dynamic_cast<cPathEditorMode*>(editor->getMode(cEditor::kPathMode));
    ASSERT_NE(paths, nullptr);
    ASSERT_FALSE(paths->getPaths().empty());

    // The road's fourth base point (520, 420) goes 100 units down, the pointer held across frames.
    cPath* road = paths->getPaths().front().get();
    const std::vector<Engine::cVector2> oldRoad = splinePoints(*m_screen->getWorld()->getPaths().front());
    ASSERT_GE(road->getBasePointsCount(), 4u);
    const Engine::cVector2 origin = paths->getOrigin();
    const Engine::cVector2 before = road->getBasePoints()[3];
    EXPECT_FLOAT_EQ(before.x, 520.0f);
    EXPECT_FLOAT_EQ(before.y, 420.0f);
    const Engine::cVector2 from = toScreen(before + origin);
    const Engine::cVector2 to = toScreen(before + origin + Engine::cVector2(0.0f, 100.0f));
    press(static_cast<int>(from.x), static_cast<int>(from.y));
    frame();
    for (int step = 1; step <= 4; ++step)
    {
        move(static_cast<int>(from.x), static_cast<int>(from.y + (to.y - from.y) * step / 4));
        frame();
    }
    release(static_cast<int>(to.x), static_cast<int>(to.y));
    frame();
    const Engine::cVector2 moved = road->getBasePoints()[3];
    EXPECT_NEAR(moved.x, 520.0f, 2.0f);
    EXPECT_NEAR(moved.y, 520.0f, 2.0f);
    writeScreenshot(pixels(0, 0, 960, 640), "editor_dragged.ppm");

    // 's' writes the map file of the case's data folder; the road keeps what the battle reads.
    type(SDL_SCANCODE_S, SDLK_s, "s");
    EXPECT_TRUE(editor->getSaveError().empty()) << editor->getSaveError();
    const std::string map = qmtest::readFile(dataFolder() + "game/world_0.xml");
    std::wostringstream point;
    point << L"point=\"" << moved.x << L' ' << moved.y << L'"';
    std::string expected;
    for (wchar_t c : point.str())
        expected.push_back(static_cast<char>(c));
    EXPECT_NE(map.find(expected), std::string::npos) << expected;
    EXPECT_EQ(map.find("point=\"520 420\""), std::string::npos) << "the old point is gone";
    EXPECT_NE(map.find("base_index=\"0\""), std::string::npos) << "what the battle reads beside the points";

    // The mission entered again without the setting: no editor, and the soldiers pass the moved
    // point, not the old one.
    m_settings->setInt("developer", "world_editor", 0);
    ASSERT_NO_FATAL_FAILURE(enterAgain());
    EXPECT_EQ(m_screen->getEditor(), nullptr);
    tap(SDL_SCANCODE_2, SDLK_2);
    const std::vector<Engine::cVector2> positions = walk();
    ASSERT_FALSE(positions.empty()) << "the first wave's soldiers walk";
    // The road is a smoothing spline: it bends toward its base points without passing through
    // them. The soldiers walk the new road (a few units to its side at most) and cross the moved
    // point's column well below the old road.
    cPath* newRoad = m_screen->getWorld()->getPaths().front().get();
    ASSERT_GE(newRoad->getBasePointsCount(), 5u);
    EXPECT_NEAR(newRoad->getBasePoints()[4].y, moved.y + origin.y, 0.01f) << "the level read the saved point (after the lead-in)";
    const std::vector<Engine::cVector2> newCurve = splinePoints(*newRoad);
    float farthest = 0.0f;
    for (const Engine::cVector2& at : positions)
        farthest = std::max(farthest, nearest(newCurve, at));
    EXPECT_LT(farthest, 12.0f) << "every soldier on the new road";
    const float oldY = heightAt(oldRoad, moved.x + origin.x);
    const float newY = heightAt(positions, moved.x + origin.x);
    EXPECT_GT(newY - oldY, 25.0f) << "old road " << oldY << ", soldiers " << newY;
    writeScreenshot(pixels(0, 0, 960, 640), "soldiers_walked.ppm");
}

namespace
{
    // A cell's screen rectangle: its top-left corner and its side.
    struct sCellBox
    {
        Engine::cVector2 corner;
        float side = 0.0f;
    };
}

TEST_F(EditorMissionOnX, APressedTowerCellIsSavedInTheMaskAndTheBattlefieldDrawsItsNewValue)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    copyGameData("backgrounds");
    m_worldEditor = true;
    start();
    cEditor* editor = m_screen->getEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->getCurrentMode(), cEditor::kTowerMode) << "the editor opens on the tower cells";
    auto* tower = dynamic_cast<cTowerEditorMode*>(editor->getMode(cEditor::kTowerMode));
    ASSERT_NE(tower, nullptr);
    ASSERT_GT(tower->getCellSize(), 0);
    const std::vector<uint8_t> before = tower->getMask();
    ASSERT_EQ(before, m_screen->getWorld()->getMask()) << "the editor reads the battlefield's mask";

    // Cells clear of the counters, the editor's buttons and the towers bar: the one to press (a
    // 1), and one 1 and one 2 to compare the drawing with.
    // The battlefield's grid is the editor's (the editor is gone once the mission is entered again).
    EXPECT_EQ(m_screen->getWorld()->getColumns(), tower->getColumns());
    EXPECT_FLOAT_EQ(m_screen->getWorld()->getGridOrigin().x, tower->getGridOrigin().x);
    EXPECT_FLOAT_EQ(m_screen->getWorld()->getGridOrigin().y, tower->getGridOrigin().y);
    auto box = [&](size_t index) {
        const cWorld* world = m_screen->getWorld();
        const int size = world->getCellSize();
        const int column = static_cast<int>(index) % world->getColumns();
        const int row = static_cast<int>(index) / world->getColumns();
        sCellBox out;
        out.corner = toScreen(world->getGridOrigin() + Engine::cVector2(static_cast<float>(column * size), static_cast<float>(row * size)));
        out.side = static_cast<float>(size) * getPanZoom()->getZoom();
        return out;
    };
    auto clear = [&](size_t index) {
        const sCellBox b = box(index);
        return b.corner.x > 240.0f && b.corner.y > 150.0f && b.corner.x + b.side < 940.0f && b.corner.y + b.side < 520.0f;
    };
    std::vector<size_t> ones;
    size_t two = before.size();
    for (size_t i = 0; i < before.size(); ++i)
        if (clear(i) && before[i] == 1)
            ones.push_back(i);
        else if (clear(i) && before[i] == 2 && two == before.size())
            two = i;
    ASSERT_GE(ones.size(), 2u);
    ASSERT_LT(two, before.size());
    const size_t pressed = ones[0];
    const size_t one = ones[1];

    const sCellBox target = box(pressed);
    const int x = static_cast<int>(target.corner.x + target.side / 2);
    const int y = static_cast<int>(target.corner.y + target.side / 2);
    press(x, y);
    frame();
    release(x, y);
    frame();
    EXPECT_EQ(tower->getMask()[pressed], 2);
    type(SDL_SCANCODE_S, SDLK_s, "s");
    EXPECT_TRUE(editor->getSaveError().empty()) << editor->getSaveError();
    const std::string saved = qmtest::readFile(dataFolder() + tower->getMaskFile());
    ASSERT_EQ(saved.size(), before.size());
    EXPECT_EQ(saved[pressed], 2);
    EXPECT_EQ(saved.substr(0, pressed), std::string(before.begin(), before.begin() + static_cast<long>(pressed))) << "the other cells kept";

    // Entered again without the editor: the battlefield's mask has the 2, and the cell's frame
    // is drawn like the other 2's, not like the 1's. Shown as the places are while a tower of
    // level 2 is placed (1's too low, 2's offered), whose framed looks stand apart on any ground;
    // at rest the places are faint marks that take most of their colour from the ground.
    m_settings->setInt("developer", "world_editor", 0);
    ASSERT_NO_FATAL_FAILURE(enterAgain());
    ASSERT_EQ(m_screen->getWorld()->getMask()[pressed], 2);
    m_screen->getWorld()->setPlacementLevel(2);
    frame();
    const std::vector<uint32_t> shot = pixels(0, 0, 960, 640);
    writeScreenshot(shot, "cell_value_2.ppm");
    // The frame's top band (a border of a few pixels) of each cell, pixel by pixel.
    auto band = [&](size_t index) {
        const sCellBox b = box(index);
        std::vector<uint32_t> out;
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 8; dx < static_cast<int>(b.side) - 8; ++dx)
                out.push_back(shot[static_cast<size_t>(static_cast<int>(b.corner.y) + dy) * 960 + static_cast<size_t>(static_cast<int>(b.corner.x) + dx)]);
        return out;
    };
    // The band's mean colour, channel by channel.
    auto mean = [](const std::vector<uint32_t>& band) {
        std::array<double, 3> sum{};
        for (uint32_t pixel : band)
            for (int c = 0; c < 3; ++c)
                sum[static_cast<size_t>(c)] += static_cast<double>((pixel >> (16 - 8 * c)) & 0xFF);
        for (double& channel : sum)
            channel /= static_cast<double>(band.empty() ? 1 : band.size());
        return sum;
    };
    auto distance = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    };
    const auto changed = mean(band(pressed));
    const double toTwo = distance(changed, mean(band(two)));
    const double toOne = distance(changed, mean(band(one)));
    EXPECT_LT(toTwo, 5.0) << "the pressed cell's frame is drawn like a 2";
    EXPECT_GT(toOne, toTwo + 10.0) << "and not like a 1";
}
