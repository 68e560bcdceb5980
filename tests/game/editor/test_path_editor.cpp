// The path mode and the editor's commands driven by mouse events pushed through SDL into the
// input layer, typed keys in the shell's typed set, on the real graphics device under SDL's
// offscreen driver; saving through the XML document and the map file writer.
#include "guitestkit.h"

#include "filesizelimit.h"

#include "common/backrequest.h"
#include "common/gamestate.h"
#include "common/xmldocuments.h"
#include "game/world.h"
#include "editor/editor.h"
#include "editor/mapfile.h"
#include "editor/patheditormode.h"
#include "file/filemanagerimpl.h"
#include "game/panzoom.h"
#include "motion/path.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace
{
    using namespace guitest;

    // A level whose background is as large as the world (the origin is 0, 0) and these paths.
    std::string level(const std::string& pathes, const std::string& satellites = "")
    {
        return "<mission><background rect=\"0,0,1024,768\"><pathes>" + pathes + "</pathes><satellite_pathes>" + satellites +
               "</satellite_pathes></background></mission>";
    }

    std::string path(int id, int points, const std::string& extra = "", float y = 100.0f)
    {
        std::string text = "<path id=\"" + std::to_string(id) + "\"" + extra + ">";
        for (int i = 0; i < points; ++i)
            text += "<point point=\"" + std::to_string(100 + 100 * i) + " " + std::to_string(y) + "\"/>";
        return text + "</path>";
    }

    class PathEditorTest : public GuiTest
    {
    protected:
        void SetUp() override
        {
            GuiTest::SetUp();
            typedChars.clear();
            startGui();
        }
        void TearDown() override
        {
            typedChars.clear();
            setPanZoom(nullptr);
            GuiTest::TearDown();
        }

        void load(const std::string& text)
        {
            m_level = parseNode(text);
            m_mode.setNode(m_level.get());
        }

        // One frame of the mode with these keys typed.
        void step(const std::string& keys = "")
        {
            for (char key : keys)
                typedChars.insert(static_cast<uint16_t>(key));
            pump();
            m_input->update();
            updatePointers();
            m_mode.update(1.0f / 60.0f);
            typedChars.clear();
        }

        // The pointer goes down and up at a screen point, one frame each.
        void tap(int x, int y, const std::string& keys = "")
        {
            press(x, y);
            step(keys);
            release(x, y);
            step();
        }

        std::vector<int> ids() const
        {
            std::vector<int> out;
            for (const auto& item : m_mode.getPaths())
                out.push_back(item->getId());
            return out;
        }

        std::unique_ptr<Engine::cXML> m_level;
        cPathEditorMode m_mode;
    };

    TEST_F(PathEditorTest, NewPathsTakeTheSmallestFreeIdsAndStartWithOnePoint)
    {
        load(level(path(0, 4) + path(2, 4, "", 200) + path(3, 4, "", 300)));
        EXPECT_EQ(m_mode.nextFreeId(), 1);
        for (int expected : {1, 4})
        {
            move(500, 500);
            step("n");
            EXPECT_EQ(m_mode.getAction(), cPathEditorMode::kAddPath);
            press(500, 500);
            step();
            release(500, 500);
            step();
            ASSERT_NE(m_mode.getSelectedPath(), nullptr);
            EXPECT_EQ(m_mode.getSelectedPath()->getId(), expected);
            EXPECT_EQ(m_mode.getSelectedPath()->getBasePointsCount(), 1u);
            EXPECT_EQ(m_mode.getAction(), 0);
        }
        EXPECT_EQ(m_mode.getInfo(), L"Path editor. 4 is selected");
    }

    TEST_F(PathEditorTest, AddedPointGoesAfterTheNearestAndDragsWhileDown)
    {
        load(level(path(0, 4)));
        tap(100, 100); // selects path 0
        ASSERT_EQ(m_mode.getSelectedPath(), m_mode.getPaths()[0].get());
        move(250, 120);
        step("b");
        press(250, 120);
        step();
        const auto& points = m_mode.getPaths()[0]->getBasePoints();
        ASSERT_EQ(points.size(), 5u);
        EXPECT_EQ(m_mode.getSelectedPoint(), 2);
        EXPECT_FLOAT_EQ(points[2].y, 120.0f);
        move(260, 180);
        step();
        EXPECT_FLOAT_EQ(m_mode.getPaths()[0]->getBasePoints()[2].x, 260.0f);
        EXPECT_FLOAT_EQ(m_mode.getPaths()[0]->getBasePoints()[2].y, 180.0f);
        release(260, 180);
        step();
        EXPECT_FLOAT_EQ(m_mode.getPaths()[0]->getBasePoints()[2].x, 260.0f);
    }

    TEST_F(PathEditorTest, DeletingAPointOfAShortPathDeletesThePath)
    {
        struct sCase
        {
            int points;
            size_t pathsAfter;
            unsigned pointsAfter;
        };
        for (const sCase& c : {sCase{3, 0, 0}, sCase{5, 1, 4}})
        {
            SCOPED_TRACE(c.points);
            load(level(path(0, c.points)));
            step("h");
            tap(200, 100);
            EXPECT_EQ(m_mode.getPaths().size(), c.pathsAfter);
            if (c.pathsAfter)
            {
                EXPECT_EQ(m_mode.getPaths()[0]->getBasePointsCount(), c.pointsAfter);
                EXPECT_GT(m_mode.getPaths()[0]->getPointsCount(), 0u);
            }
            EXPECT_EQ(m_mode.getAction(), 0);
        }
    }

    TEST_F(PathEditorTest, SatellitesTakeTheTwoSmallestFreeIdsOnce)
    {
        load(level(path(1, 6) + path(3, 4, "", 400)));
        tap(100, 100);
        step("g");
        EXPECT_EQ(ids(), (std::vector<int>{1, 3, 0, 2}));
        EXPECT_EQ(m_mode.getPaths()[2]->getBasePointsCount(), 6u);
        EXPECT_EQ(m_mode.getPaths()[2]->getLinkCount(), 1);
        step("g");
        EXPECT_EQ(ids().size(), 4u);
        // An alternative path is refused on a satellite.
        tap(100, 80);
        ASSERT_EQ(m_mode.getSelectedPath()->getLinkCount(), 1);
        step("m");
        press(700, 500);
        step();
        EXPECT_EQ(ids().size(), 4u);
        EXPECT_EQ(m_mode.getAction(), 0);
    }

    // The pointer rests where it was released: the point under it selects its path.
    TEST_F(PathEditorTest, HoveringSelectsAnotherPath)
    {
        load(level(path(0, 4) + path(7, 4, "", 300)));
        tap(100, 100);
        EXPECT_EQ(m_mode.getSelectedPath()->getId(), 0);
        tap(203, 302);
        EXPECT_EQ(m_mode.getSelectedPath()->getId(), 7);
        // The press picked afresh: path 0 kept its point.
        EXPECT_FLOAT_EQ(m_mode.getPaths()[0]->getBasePoints()[0].x, 100.0f);
    }

    // A road drawn after another was deleted takes its id, and none of what the deleted road
    // was read with: the mission would send it to the deleted road's base.
    TEST_F(PathEditorTest, ARoadDrawnInADeletedRoadsIdSavesNoneOfItsAttributes)
    {
        load(level(path(0, 4, " base_index=\"2\"") + path(1, 4, " base_index=\"1\" speed=\"fast\"", 300)));
        tap(100, 300);
        ASSERT_EQ(m_mode.getSelectedPath()->getId(), 1);
        step("j");
        move(500, 500);
        step("n");
        tap(500, 500);
        ASSERT_EQ(m_mode.getSelectedPath()->getId(), 1);
        m_mode.save();

        Engine::iXML* pathes = findXmlChild(findXmlChild(m_level.get(), "background"), "pathes");
        ASSERT_NE(pathes, nullptr);
        std::map<std::wstring, std::wstring> baseIndexes; // id: "base_index"
        Engine::iXML* element = nullptr;
        for (unsigned i = 0; pathes->getChildAt(i, element, nullptr); ++i)
        {
            EXPECT_TRUE(element->getAttribute("speed").empty());
            baseIndexes[element->getAttribute("id")] = element->getAttribute("base_index");
        }
        EXPECT_EQ(baseIndexes, (std::map<std::wstring, std::wstring>{{L"0", L"2"}, {L"1", L""}}));
    }

    // What the rebuilt "pathes" and "satellite_pathes" hold after a save, read back by a second
    // mode: attributes of the old elements stay, satellites name their main path, and a
    // satellite whose main path was deleted stays a satellite, saved with no "satellite_of" (a
    // reader drops it) rather than turned into a road the enemies start on.
    TEST_F(PathEditorTest, SaveKeepsAttributesSatellitesAndLeavesOrphansSatellites)
    {
        load(level(path(0, 6, " base_index=\"2\" speed=\"fast\"") + path(4, 4, " base_index=\"1\"", 500),
                   path(5, 4, " satellite_of=\"4\" lane=\"x\"", 520)));
        tap(100, 100);
        step("g"); // satellites 1 and 2 of path 0
        tap(100, 500);
        ASSERT_EQ(m_mode.getSelectedPath()->getId(), 4);
        step("j"); // path 5 loses its main path
        ASSERT_EQ(m_mode.getPaths()[1]->getId(), 5);
        EXPECT_TRUE(m_mode.isSatellite(*m_mode.getPaths()[1]));
        // No alternative path grows from it, as from any satellite.
        tap(100, 520);
        ASSERT_EQ(m_mode.getSelectedPath()->getId(), 5);
        step("m");
        tap(700, 600);
        EXPECT_EQ(m_mode.getPaths().size(), 4u);
        m_mode.save();

        cPathEditorMode reread;
        reread.setNode(m_level.get());
        std::map<int, std::pair<int, int>> links; // id: link count, points
        for (const auto& item : reread.getPaths())
            links[item->getId()] = {item->getLinkCount(), static_cast<int>(item->getBasePointsCount())};
        EXPECT_EQ(links, (std::map<int, std::pair<int, int>>{{0, {0, 6}}, {1, {1, 6}}, {2, {1, 6}}}));

        Engine::iXML* background = nullptr;
        ASSERT_TRUE(m_level->getChild("background", background));
        Engine::iXML* pathes = nullptr;
        Engine::iXML* satellites = nullptr;
        ASSERT_TRUE(background->getChild("pathes", pathes));
        ASSERT_TRUE(background->getChild("satellite_pathes", satellites));
        EXPECT_EQ(pathes->getChildCount(), 1);
        Engine::iXML* first = nullptr;
        Engine::iXML* orphan = nullptr;
        Engine::iXML* satellite = nullptr;
        ASSERT_TRUE(pathes->getChildAt(0, first, nullptr));
        ASSERT_TRUE(satellites->getChildAt(0, orphan, nullptr));
        ASSERT_TRUE(satellites->getChildAt(1, satellite, nullptr));
        EXPECT_EQ(first->getAttribute("base_index"), L"2");
        EXPECT_EQ(first->getAttribute("speed"), L"fast");
        EXPECT_EQ(orphan->getAttribute("id"), L"5");
        EXPECT_EQ(orphan->getAttribute("lane"), L"x");
        EXPECT_TRUE(orphan->getAttribute("satellite_of").empty());
        EXPECT_EQ(orphan->getChildCount(), 4);
        EXPECT_EQ(satellite->getAttribute("satellite_of"), L"0");
        Engine::iXML* point = nullptr;
        ASSERT_TRUE(first->getChildAt(1, point, nullptr));
        EXPECT_EQ(point->getAttribute("point"), L"200 100");
    }

    TEST_F(PathEditorTest, EditorRunsOneCommandPerFrame)
    {
        cPanZoom camera;
        setPanZoom(&camera);
        camera.setZoomCentered(1.0f);
        cEditor editor;
        editor.setActive(true);
        auto frame = [&](const std::string& keys) {
            for (char key : keys)
                typedChars.insert(static_cast<uint16_t>(key));
            pump();
            m_input->update();
            updatePointers();
            editor.update(1.0f / 60.0f);
            typedChars.clear();
        };
        for (int i = 1; i <= 5; ++i)
        {
            frame("\t");
            EXPECT_EQ(editor.getCurrentMode(), i % 5);
        }
        frame("\ts");
        EXPECT_EQ(editor.getCurrentMode(), 1);
        EXPECT_EQ(editor.getInfoLine(), L"Path editor mode. No selected path");
        frame("\to=");
        EXPECT_EQ(editor.getCurrentMode(), 1);
        EXPECT_FALSE(editor.isGuiVisible());
        EXPECT_FALSE(editor.getMode(1)->isGuiVisible());
        EXPECT_FLOAT_EQ(camera.getZoom(), 1.0f);

        // Zoom in twice and deactivate: back to the start; a zoom from elsewhere in between is
        // kept.
        frame("=");
        EXPECT_FLOAT_EQ(camera.getZoom(), 1.0f / 0.65f);
        camera.setZoomCentered(2.0f);
        frame("=");
        frame("-");
        frame("=");
        EXPECT_FLOAT_EQ(camera.getZoom(), 2.0f / 0.65f);
        editor.setActive(false);
        EXPECT_FLOAT_EQ(camera.getZoom(), 2.0f);
    }

    TEST(MapFileTest, NamesOutsideTheDataFolderAreRefused)
    {
        for (const char* name : {"", "/etc/x.xml", "../x.xml", "game/../../x.xml", "game\\x.xml"})
            EXPECT_FALSE(isSafeDataName(name)) << name;
        for (const char* name : {"game/world_0.xml", "game/..x.xml"})
            EXPECT_TRUE(isSafeDataName(name)) << name;
    }

    // The game under a folder whose name has a space: edits land in its data folder, not in a
    // folder named by the path's first word, even when that one exists.
    TEST(MapFileTest, EditsLandInADataFolderWhosePathHasASpace)
    {
        const std::string app = qmtest::caseDir() + "/my game/";
        qmtest::writeFile(app + "data/sys/constants.xml", "<constants><game app_directory=\"qm-editor-test\"/></constants>");
        qmtest::writeFile(app + "data/game/world_0.xml", "<world old=\"1\"/>");
        qmtest::writeFile(qmtest::caseDir() + "/my/game/keep", "");
        Engine::cFileManager files(Engine::utf8ToWide(app), "pack", Engine::readApplicationDirectory);
        EXPECT_EQ(getDataFolder(), app + "data/");
        std::string error;
        ASSERT_TRUE(writeEditedFile("game/world_0.xml", "<world/>", error)) << error;
        EXPECT_EQ(qmtest::readFile(app + "data/game/world_0.xml"), "<world/>");
        EXPECT_FALSE(std::filesystem::exists(qmtest::caseDir() + "/my/game/world_0.xml"));
    }

    TEST(MapFileTest, WriteReplacesTheFileWholeOrReportsAndKeepsIt)
    {
        const std::string folder = qmtest::caseDir() + "/maps";
        qmtest::writeFile(folder + "/game/world_0.xml", "<world old=\"1\"/>");
        namespace fs = std::filesystem;
        const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
        fs::permissions(folder + "/game/world_0.xml", shared);
        Engine::cXML document;
        document.getAttributes()["fresh"] = L"1";
        document.addChild("mission")->getAttributes()["lives"] = L"20";
        std::string error;
        ASSERT_TRUE(writeMapFile(document, folder, "game/world_0.xml", error)) << error;
        std::ifstream in(folder + "/game/world_0.xml");
        std::stringstream text;
        text << in.rdbuf();
        Engine::cXML reread(text.str().data(), text.str().size());
        EXPECT_EQ(reread.getAttribute("fresh"), L"1");
        EXPECT_TRUE(reread.getAttribute("old").empty());
        EXPECT_EQ(reread.countChildren("mission"), 1);
        EXPECT_EQ(fs::status(folder + "/game/world_0.xml").permissions(), shared) << "still readable by every user's game";

        // A parent that is a regular file: no write, a reason, the old file untouched.
        qmtest::writeFile(folder + "/blocked", "x");
        EXPECT_FALSE(writeMapFile(document, folder + "/blocked", "game/world_0.xml", error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(writeMapFile(document, folder, "../world_0.xml", error));
        EXPECT_NE(error.find(".."), std::string::npos);
    }
}

namespace
{
    using namespace guitest;

    // The editor over the current world's map file in the test's data folder: world 0, mission 0.
    class EditorSaveTest : public GuiTest
    {
    protected:
        void SetUp() override
        {
            GuiTest::SetUp();
            typedChars.clear();
            resetWorldSize();
            writeData("game/worlds.xml", "<d world_size=\"1024 768\"><worlds><w world_number=\"0\" path=\"game/world_0.xml\"/></worlds></d>");
            writeData("game/world_0.xml", "<world>" + level(path(0, 4, " base_index=\"3\"")) + "</world>");
            startGui();
            m_state = std::make_unique<cGameState>();
            setGameState(m_state.get());
            setPanZoom(&m_camera);
        }
        void TearDown() override
        {
            typedChars.clear();
            setPanZoom(nullptr);
            setGameState(nullptr);
            m_state.reset();
            resetWorldSize();
            GuiTest::TearDown();
        }

        void frame(cEditor& editor, const std::string& keys = "")
        {
            for (char key : keys)
                typedChars.insert(static_cast<uint16_t>(key));
            pump();
            m_input->update();
            updatePointers();
            editor.update(1.0f / 60.0f);
            typedChars.clear();
        }

        // Drags the first point of path 0 from (100, 100) to (100, 200) in the path mode.
        void dragFirstPoint(cEditor& editor)
        {
            press(100, 100);
            frame(editor);
            move(100, 200);
            frame(editor);
            release(100, 200);
            frame(editor);
        }

        std::string mapText() const
        {
            std::ifstream in(dataFolder() + "game/world_0.xml");
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }

        float firstY(cEditor& editor) const
        {
            auto* mode = static_cast<cPathEditorMode*>(editor.getMode(cEditor::kPathMode));
            return mode->getPaths().empty() ? -1.0f : mode->getPaths()[0]->getBasePoints()[0].y;
        }

        std::unique_ptr<cGameState> m_state;
        cPanZoom m_camera;
    };

    TEST_F(EditorSaveTest, SaveWritesTheMapAndUndoShowsWhatWasSaved)
    {
        cEditor editor;
        editor.setActive(true);
        frame(editor, "\t");
        ASSERT_EQ(editor.getCurrentMode(), cEditor::kPathMode);
        dragFirstPoint(editor);
        EXPECT_FLOAT_EQ(firstY(editor), 200.0f);
        frame(editor, "z"); // undo without a save: back to the file
        EXPECT_FLOAT_EQ(firstY(editor), 100.0f);

        dragFirstPoint(editor);
        frame(editor, "s");
        EXPECT_TRUE(editor.getSaveError().empty()) << editor.getSaveError();
        const std::string text = mapText();
        EXPECT_NE(text.find("100 200"), std::string::npos) << text;
        EXPECT_NE(text.find("base_index=\"3\""), std::string::npos) << text;
        frame(editor, "z");
        EXPECT_FLOAT_EQ(firstY(editor), 200.0f);
        // The selected path's first point is marked on the overlay at its screen place (camera
        // zoom 1, no offset): a 10 x 10 box in the selected colour.
        editor.draw();
        bool marked = false;
        for (float y : {194.0f, 195.0f, 196.0f})
            marked = marked || near(at(98, y), 0xFF00FF00, 90);
        EXPECT_TRUE(marked);
    }

    // A save that does not reach the disk (a folder that cannot be made, a full disk) is told,
    // keeps the edits, and leaves the old file whole with no temporary file beside it.
    TEST_F(EditorSaveTest, AFailedSaveKeepsTheEditsAndReports)
    {
        writeData("blocked", "a regular file");
        const std::string old = mapText();
        for (bool fullDisk : {false, true})
        {
            SCOPED_TRACE(fullDisk ? "a full disk" : "a parent that is a file");
            m_settings->setString("developer", "editor_save_folder", fullDisk ? "" : dataFolder() + "blocked/sub");
            cEditor editor;
            editor.setActive(true);
            frame(editor, "\t");
            dragFirstPoint(editor);
            {
                std::unique_ptr<qmtest::cFileSizeLimit> limit;
                if (fullDisk)
                    limit = std::make_unique<qmtest::cFileSizeLimit>(16);
                frame(editor, "s");
            }
            EXPECT_FALSE(editor.getSaveError().empty());
            EXPECT_FLOAT_EQ(firstY(editor), 200.0f);
            EXPECT_NE(editor.getInfoLine().find(L"Save failed"), std::wstring::npos);
            EXPECT_EQ(mapText(), old);
            for (const auto& entry : std::filesystem::directory_iterator(dataFolder() + "game"))
                EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
        }
    }

    TEST_F(EditorSaveTest, NoMissionChildLeavesTheModesEmpty)
    {
        m_state->setCurrentMission(3);
        cEditor editor;
        editor.setActive(true);
        frame(editor, "\t");
        frame(editor, "s");
        EXPECT_EQ(firstY(editor), -1.0f);
        EXPECT_EQ(editor.getMode(cEditor::kPathMode)->getNode(), nullptr);
    }

    TEST_F(EditorSaveTest, NoMatchingWorldOrNoMapFileLeavesEveryModeEmptyAndWritesNothing)
    {
        // The map file goes first, then the world's entry in the worlds' description.
        Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
        for (bool noMap : {true, false})
        {
            SCOPED_TRACE(noMap ? "no map file" : "no matching world");
            if (noMap)
            {
                std::filesystem::remove(dataFolder() + "game/world_0.xml");
                resources->forgetResource("game/world_0.xml");
            }
            else
            {
                writeData("game/worlds.xml", "<d world_size=\"1024 768\"><worlds><w world_number=\"7\" path=\"game/world_0.xml\"/></worlds></d>");
                resources->forgetResource("game/worlds.xml");
            }
            cEditor editor;
            editor.setActive(true);
            for (int mode = 0; mode < cEditor::kModeCount; ++mode)
            {
                frame(editor, "s");
                EXPECT_EQ(editor.getMode(mode)->getNode(), nullptr) << mode;
                frame(editor, "\t");
            }
            EXPECT_TRUE(editor.getSaveError().empty());
        }
        EXPECT_FALSE(std::filesystem::exists(dataFolder() + "game/world_0.xml")) << "nothing written";
    }
}
