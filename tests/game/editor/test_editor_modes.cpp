// The tower cells, object places, crossroads and bridges modes driven by mouse events pushed
// through SDL into the input layer (no camera: screen and battlefield coincide, and the levels'
// backgrounds are as large as the world, so the local origin is 0, 0), typed keys in the shell's
// typed set; the level written back through the editor's save into the test's data folder.
#include "guitestkit.h"

#include "common/backrequest.h"
#include "common/gamestate.h"
#include "common/xmldocuments.h"
#include "editor/bridgeseditormode.h"
#include "editor/crossroadseditormode.h"
#include "editor/editor.h"
#include "editor/objectseditormode.h"
#include "editor/towereditormode.h"
#include "game/world.h"
#include "xml/xml.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
    using namespace guitest;

    // The cell skin: three 66-unit frames (64 after the two-unit trim) of 64-unit cells.
    std::string worlds(const std::string& size, int cellSize = 64)
    {
        std::string cell = "<cell cell_size=\"" + std::to_string(cellSize) + "\" rect=\"0,0,66,66\">";
        for (const char* color : {"FF000000", "FF00FF00", "FFFF0000"})
            cell += "<frame rect=\"0,0,66,66\" color=\"" + std::string(color) + "\"/>";
        return "<d world_size=\"" + size + "\"><worlds><w world_number=\"0\" path=\"game/world_0.xml\"/></worlds>" + cell + "</cell></d>";
    }

    // A map of one level whose background is the world's size, with these children.
    std::string map(const std::string& background, const std::string& attributes = " mask=\"game/m.mask\"", const char* rect = "0,0,1024,768")
    {
        return std::string("<world><mission><background rect=\"") + rect + "\"" + attributes + ">" + background + "</background></mission></world>";
    }

    class EditorModesTest : public GuiTest
    {
    protected:
        void SetUp() override
        {
            GuiTest::SetUp();
            typedChars.clear();
            resetWorldSize();
        }
        void TearDown() override
        {
            m_editor.reset();
            typedChars.clear();
            setGameState(nullptr);
            m_state.reset();
            resetWorldSize();
            GuiTest::TearDown();
        }

        // Writes the files, starts the device and the game state, opens the editor in a mode.
        void open(const std::string& level, int mode, const std::string& size = "1024 768", int cellSize = 64)
        {
            writeData("game/worlds.xml", worlds(size, cellSize));
            writeData("game/world_0.xml", level);
            startGui();
            m_state = std::make_unique<cGameState>();
            setGameState(m_state.get());
            m_editor = std::make_unique<cEditor>();
            m_editor->setActive(true);
            m_editor->setCurrentMode(mode);
        }

        void step(const std::string& keys = "")
        {
            for (char key : keys)
                typedChars.insert(static_cast<uint16_t>(key));
            pump();
            m_input->update();
            updatePointers();
            m_editor->update(1.0f / 60.0f);
            typedChars.clear();
        }
        void drag(int x0, int y0, int x1, int y1)
        {
            press(x0, y0);
            step();
            move(x1, y1);
            step();
            release(x1, y1);
            step();
        }
        void click(int x, int y) { drag(x, y, x, y); }

        // The level's background as the saved file holds it.
        Engine::iXML* savedBackground()
        {
            step("s");
            EXPECT_TRUE(m_editor->getSaveError().empty()) << m_editor->getSaveError();
            std::ifstream in(dataFolder() + "game/world_0.xml");
            std::stringstream text;
            text << in.rdbuf();
            m_saved = parseNode(text.str());
            return findXmlChild(findXmlChild(m_saved.get(), "mission"), "background");
        }

        template <typename Mode>
        Mode& mode(int index)
        {
            return *dynamic_cast<Mode*>(m_editor->getMode(index));
        }

        std::unique_ptr<cGameState> m_state;
        std::unique_ptr<cEditor> m_editor;
        std::unique_ptr<cXML> m_saved;
    };
}

TEST_F(EditorModesTest, TabCyclesTowerPathsObjectsCrossroadsBridges)
{
    open(map(""), 0);
    std::vector<std::wstring> infos;
    for (int i = 0; i < 5; ++i)
    {
        infos.push_back(m_editor->getMode(m_editor->getCurrentMode())->getInfo());
        step("\t");
    }
    EXPECT_EQ(m_editor->getCurrentMode(), cEditor::kTowerMode);
    EXPECT_EQ(infos[0].rfind(L"mouse pos.x = ", 0), 0u);
    EXPECT_EQ(infos[2], L"Object places editor mode");
    EXPECT_EQ(infos[3], L"crossroads editor mode");
    EXPECT_EQ(infos[4], L"bridges editor mode");
}

TEST_F(EditorModesTest, TheTowerModeShowsThePointerWhereItsPressesLand)
{
    open(map(""), 0);
    move(130, 70);
    step();
    EXPECT_EQ(m_editor->getMode(cEditor::kTowerMode)->getInfo(), L"mouse pos.x = 130.000000, pos.y= 70.000000");
}

TEST_F(EditorModesTest, CrossroadsAreDraggedOutDeletedByAPressAndSaved)
{
    // Two overlapping crossroads under (330, 300); no "crossroads" element to begin with.
    open(map(""), cEditor::kCrossroadsMode);
    auto& crossroads = mode<cCrossroadsEditorMode>(cEditor::kCrossroadsMode);
    drag(100, 100, 110, 100); // exactly 10: nothing
    EXPECT_TRUE(crossroads.getCrossroads().empty());
    drag(300, 300, 340, 300);
    drag(360, 300, 360, 340);
    drag(100, 100, 110, 102); // just over 10
    ASSERT_EQ(crossroads.getCrossroads().size(), 3u);
    EXPECT_NEAR(crossroads.getCrossroads().back().radius, 10.198f, 0.001f);

    click(330, 300); // inside both: only the first goes, and the click adds nothing
    ASSERT_EQ(crossroads.getCrossroads().size(), 2u);
    EXPECT_FLOAT_EQ(crossroads.getCrossroads().front().position.x, 360.0f);

    Engine::iXML* background = savedBackground();
    ASSERT_NE(background, nullptr);
    Engine::iXML* list = findXmlChild(background, "crossroads");
    ASSERT_NE(list, nullptr) << "created when missing";
    ASSERT_EQ(list->getChildCount(), 2u);
    Engine::iXML* first = findXmlChild(list, "crossroad");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getAttribute("position"), L"360 300");
    EXPECT_EQ(first->getAttribute("radius"), L"40");
    // Read back by the mode after the save.
    EXPECT_EQ(mode<cCrossroadsEditorMode>(cEditor::kCrossroadsMode).getCrossroads().size(), 2u);
}

TEST_F(EditorModesTest, BridgesMoveAndTakeTheirEntryThenExitPoint)
{
    // A at 200,200 and B at 600,200, each 100 x 40 from its position; B has its points and more.
    open(map("<bridges><bridge rect=\"0,0,100,40\" position=\"200,200\"/>"
             "<bridge rect=\"0,0,100,40\" position=\"600,200\" enter_pos=\"590 210\" exit_pos=\"710 210\" sound=\"creak\"/></bridges>"),
         cEditor::kBridgesMode);
    auto* bridges = &mode<cBridgesEditorMode>(cEditor::kBridgesMode);
    ASSERT_EQ(bridges->getBridges().size(), 2u);
    EXPECT_FLOAT_EQ(bridges->getBridges()[0].enterPos.x, 180.0f);
    EXPECT_FLOAT_EQ(bridges->getBridges()[0].exitPos.x, 220.0f);

    // The move sub-mode: B dragged, dropped on release.
    drag(620, 210, 620, 410);
    EXPECT_FLOAT_EQ(bridges->getBridges()[1].position.y, 410.0f);
    EXPECT_EQ(bridges->getSelected(), -1);

    // The points sub-mode: A selected, the ground gives its entry, a press on B its exit.
    step("b");
    EXPECT_FALSE(bridges->isMovingBridges());
    click(250, 220);
    EXPECT_EQ(bridges->getSelected(), 0);
    click(100, 300);
    EXPECT_FLOAT_EQ(bridges->getBridges()[0].enterPos.y, 300.0f);
    EXPECT_EQ(bridges->getSelected(), 0);
    EXPECT_TRUE(bridges->isNextExit());
    step("b"); // switching keeps the selection and the order
    step("b");
    EXPECT_EQ(bridges->getSelected(), 0);
    EXPECT_TRUE(bridges->isNextExit());
    click(650, 420); // on B, but only A is tested
    EXPECT_FLOAT_EQ(bridges->getBridges()[0].exitPos.x, 650.0f);
    EXPECT_EQ(bridges->getSelected(), -1);
    EXPECT_FALSE(bridges->isNextExit());

    Engine::iXML* background = savedBackground();
    ASSERT_NE(background, nullptr);
    Engine::iXML* list = findXmlChild(background, "bridges");
    ASSERT_NE(list, nullptr);
    Engine::iXML* a = nullptr;
    Engine::iXML* b = nullptr;
    ASSERT_TRUE(list->getChildAt(0, a, nullptr));
    ASSERT_TRUE(list->getChildAt(1, b, nullptr));
    EXPECT_EQ(a->getAttribute("enter_pos"), L"100 300");
    EXPECT_EQ(a->getAttribute("exit_pos"), L"650 420");
    EXPECT_EQ(a->getAttribute("position"), L"200 200");
    EXPECT_EQ(b->getAttribute("position"), L"620 410");
    EXPECT_EQ(b->getAttribute("enter_pos"), L"590 210");
    EXPECT_EQ(b->getAttribute("sound"), L"creak") << "the other attributes stay";
    EXPECT_EQ(b->getAttribute("rect"), L"0,0,100,40");
}

TEST_F(EditorModesTest, ObjectPlacesAreDraggedWithTheKindOfTheirIdModuloTheKinds)
{
    // Two kinds: 40 x 40 and 80 x 20 from the place; id 3 shows the second.
    open(map("<objectslist><k rect=\"0,0,40,40\"/><k rect=\"0,0,80,20\"/></objectslist>"
             "<objects><object id=\"3\" position=\"100 100\"/><object id=\"0\" position=\"400 400\"/></objects>"),
         cEditor::kObjectsMode);
    auto& objects = mode<cObjectsEditorMode>(cEditor::kObjectsMode);
    ASSERT_EQ(objects.getKindsCount(), 2u);
    click(130, 125); // inside the first kind's box, outside the second's
    EXPECT_FLOAT_EQ(objects.getPlaces()[0].position.y, 100.0f);
    drag(170, 110, 170, 310);
    EXPECT_FLOAT_EQ(objects.getPlaces()[0].position.x, 170.0f);
    EXPECT_FLOAT_EQ(objects.getPlaces()[0].position.y, 310.0f);
    EXPECT_EQ(objects.getSelected(), -1);

    Engine::iXML* saved = findXmlChild(savedBackground(), "objects");
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->getChildCount(), 2);
    Engine::iXML* first = nullptr;
    ASSERT_TRUE(saved->getChildAt(0, first, nullptr));
    EXPECT_EQ(first->getAttribute("id"), L"3");
    EXPECT_EQ(first->getAttribute("position"), L"170 310");
}

TEST_F(EditorModesTest, ObjectsWithoutKindsOrPlacesSaveWhatTheLevelHad)
{
    struct sCase
    {
        const char* background;
        int savedPlaces; // -1: no "objects" element
    };
    for (const sCase& c : {sCase{"<objects><object id=\"1\" position=\"10 10\"/></objects>", 1}, // no kinds: nothing picked
                           sCase{"<objectslist><k rect=\"0,0,40,40\"/></objectslist><objects/>", 0},
                           sCase{"<objectslist><k rect=\"0,0,40,40\"/></objectslist>", -1}})
    {
        SCOPED_TRACE(c.background);
        writeData("game/world_0.xml", map(c.background));
        if (!m_editor)
            open(map(c.background), cEditor::kObjectsMode);
        else
            m_editor->loadWorld(false);
        drag(20, 20, 300, 300);
        for (const sObjectPlace& place : mode<cObjectsEditorMode>(cEditor::kObjectsMode).getPlaces())
            EXPECT_FLOAT_EQ(place.position.x, 10.0f);
        Engine::iXML* saved = findXmlChild(savedBackground(), "objects");
        EXPECT_EQ(saved ? saved->getChildCount() : -1, c.savedPlaces);
    }
}

TEST_F(EditorModesTest, TowerCellsCycleAndAMaskOfTheWrongSizeIsReplacedWhole)
{
    writeData("game/m.mask", "12345");
    open(map("", " mask=\"game/m.mask\"", "0,0,1000,600"), cEditor::kTowerMode, "1000 600");
    auto& tower = mode<cTowerEditorMode>(cEditor::kTowerMode);
    EXPECT_EQ(tower.getColumns(), 16);
    EXPECT_EQ(tower.getRows(), 10);
    EXPECT_FLOAT_EQ(tower.getGridOrigin().x, -12.0f);
    EXPECT_FLOAT_EQ(tower.getGridOrigin().y, -20.0f);
    ASSERT_EQ(tower.getMask(), std::vector<uint8_t>(160, 1)) << "the file of the wrong size is ignored";

    // (20, 10) lies in the first cell; (60, 10) in the second.
    std::vector<int> values;
    for (int i = 0; i < 3; ++i)
    {
        click(20, 10);
        values.push_back(tower.getMask()[0]);
    }
    EXPECT_EQ(values, (std::vector<int>{2, 0, 1}));
    click(60, 10);
    click(60, 10);
    EXPECT_EQ(tower.getMask()[1], 0);

    step("s");
    EXPECT_TRUE(m_editor->getSaveError().empty()) << m_editor->getSaveError();
    std::string expected(160, '\1');
    expected[1] = '\0';
    EXPECT_EQ(qmtest::readFile(dataFolder() + "game/m.mask"), expected);
    EXPECT_EQ(mode<cTowerEditorMode>(cEditor::kTowerMode).getMask()[1], 0) << "read back after the save";
}

TEST_F(EditorModesTest, APressOnTheGridsRightEdgeDoesNothing)
{
    // 600 x 400 with cells of 64: 10 x 7 cells from (-20, -24); the right edge is at x = 620.
    open(map("", " mask=\"game/m.mask\"", "0,0,600,400"), cEditor::kTowerMode, "600 400");
    auto& tower = mode<cTowerEditorMode>(cEditor::kTowerMode);
    ASSERT_EQ(tower.getColumns(), 10);
    ASSERT_FLOAT_EQ(tower.getGridOrigin().x, -20.0f);
    click(620, 100);
    EXPECT_EQ(tower.getMask(), std::vector<uint8_t>(70, 1));
    click(619, 100);
    EXPECT_EQ(tower.getMask()[9 + 1 * 10], 2);
}

namespace
{
    struct sMaskCase
    {
        const char* name;
        int cellSize;
        const char* mask;
        bool written;
        bool failed;
    };

    class TowerMaskSaveTest : public EditorModesTest, public ::testing::WithParamInterface<sMaskCase>
    {
    };

    // Only a mask file that opened at load is written back.
    TEST_P(TowerMaskSaveTest, SavesNoMaskThatDidNotOpen)
    {
        const sMaskCase& c = GetParam();
        open(map("", std::string(" mask=\"") + c.mask + "\""), cEditor::kTowerMode, "1024 768", c.cellSize);
        click(100, 100);
        step("s");
        EXPECT_EQ(std::filesystem::exists(dataFolder() + c.mask), c.written);
        EXPECT_EQ(!m_editor->getSaveError().empty(), c.failed) << m_editor->getSaveError();
        if (c.written)
        {
            EXPECT_EQ(qmtest::readFile(dataFolder() + c.mask).size(), 16u * 12u);
            EXPECT_EQ(mode<cTowerEditorMode>(cEditor::kTowerMode).getMask()[1 + 1 * 16], 2) << "the new file read back";
        }
        if (c.failed)
        {
            EXPECT_NE(m_editor->getInfoLine().find(L"Save failed"), std::wstring::npos);
        }
    }

    INSTANTIATE_TEST_SUITE_P(Cases, TowerMaskSaveTest,
                             ::testing::Values(sMaskCase{"AMissingMaskStaysMissing", 64, "game/new.mask", false, false},
                                               sMaskCase{"NoCellSizeNoGrid", 0, "game/new.mask", false, false},
                                               sMaskCase{"NameWithDotDotNeitherReadNorWritten", 64, "../outside.mask", false, false}),
                             [](const ::testing::TestParamInfo<sMaskCase>& info) { return std::string(info.param.name); });
}
