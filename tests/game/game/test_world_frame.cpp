// The battlefield's frame on the real device: the tower places drawn per placement level (each
// cell frame a colour of its own, read back as pixels), the roads along the units' points, the base's hits and explosions through
// the exploding manager, the game-over tint, and the world's record with the mission's.
#include "effectstestkit.h"

#include "bytefile.h"

#include "common/gameconfig.h"
#include "common/statechange.h"
#include "common/tutorial.h"
#include "common/tutorialmakers.h"
#include "common/tutorialmanager.h"
#include "common/worldtable.h"
#include "game/box.h"
#include "game/game.h"
#include "game/missionmanager.h"
#include "game/roadlayer.h"
#include "game/world.h"
#include "gfx/gfxanimation.h"
#include "gui/glow.h"
#include "motion/path.h"
#include "signals.h"

#include <cmath>
#include <optional>

namespace
{
    using namespace effectstest;

    // The cell skin's six frames, one colour each.
    const uint32_t kFrameColours[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};

    std::string frames()
    {
        const char* colours[6] = {"FFFF0000", "FF00FF00", "FF0000FF", "FFFFFF00", "FF00FFFF", "FFFF00FF"};
        std::string out;
        for (const char* colour : colours)
            out += std::string("<f rect=\"0,0,52,52\" color=\"") + colour + "\"/>";
        return out;
    }

    std::string road(int id, int baseIndex)
    {
        return "<p id=\"" + std::to_string(id) + "\" base_index=\"" + std::to_string(baseIndex) + "\"><q point=\"-60 " + std::to_string(300 + id * 200) +
               "\"/><q point=\"200 300\"/><q point=\"500 360\"/><q point=\"900 360\"/></p>";
    }

    class WorldFrameTest : public EffectsTest
    {
    protected:
        void TearDown() override
        {
            m_world.reset();
            clearWorldTable();
            EffectsTest::TearDown();
            delete cGameConfig::getInstance();
            resetWorldSize();
        }

        // A 1024 x 768 field of 50-unit cells (21 x 16, origin -13, -16) whose mask holds 0, 1
        // and 2 in cells (2, 2), (3, 2) and (4, 2); one extra place at (600, 400); the missions'
        // backgrounds inside the given mission elements; with a game state when asked (it brings
        // the campaign configuration).
        void startWorld(const std::string& missions, bool withState = false, const std::string& roads = "")
        {
            writeEffect("particles/square.ember", squareEffect());
            writeCatalogue("<effect name=\"box_hit\" filename=\"particles/square.ember\"/>"
                           "<effect name=\"box_exploding\" filename=\"particles/square.ember\"/>");
            writeData("game/worlds.xml", "<d world_size=\"1024 768\" game_over_color=\"FF804020\"><worlds><w world_number=\"0\" path=\"game/w0.xml\"/></worlds>"
                                         "<cell cell_size=\"50\">" + frames() + "</cell>" + roads + "</d>");
            writeData("game/game_configs.xml", "<c><worlds><w world_number=\"0\"><r first_mission=\"0\" last_mission=\"4\"/></w></worlds></c>");
            writeData("game/w0.xml", "<m>" + missions + "</m>");
            std::string mask(21 * 16, '\0');
            mask[2 + 2 * 21] = 0;
            mask[3 + 2 * 21] = 1;
            mask[4 + 2 * 21] = 2;
            writeData("game/m0.mask", mask);
            start();
            if (withState)
                makeState();
            else
                new cGameConfig();
            loadWorldTable(nullptr);
            resetWorldSize();
            m_world = std::make_unique<cWorld>();
            ASSERT_TRUE(m_world->selectWorld(0));
        }

        const std::string kMission = "<a lives=\"4\"><background rect=\"0,0,1024,768\" color=\"FF000000\" mask=\"game/m0.mask\" box_exploding_pos=\"950 360\">"
                                     "<box_exploding_positions><e point=\"950 420\"/></box_exploding_positions>"
                                     "<extra_tower_places><e position=\"600 400\"/></extra_tower_places>"
                                     "<pathes>" + road(0, 0) + road(1, 1) + "</pathes>"
                                     "<base count=\"1\" timeout=\"0.2\">" + box("box", 900, 100, 40, 40, "FFFFFFFF") + "</base>"
                                     "</background></a>";

        std::unique_ptr<cWorld> m_world;
    };

    // Counts the game state's change signals.
    struct sChanges
    {
        int count = 0;
        void onChange(uint32_t) { ++count; }
    };

    TEST_F(WorldFrameTest, CellsAreDrawnWithTheFramesOfThePlacementLevel)
    {
        startWorld(kMission);
        ASSERT_TRUE(m_world->loadMission(0));
        // Centres of the cells of value 0, 1 and 2, and of the extra place.
        const std::pair<float, float> points[4] = {{112, 109}, {162, 109}, {212, 109}, {600, 400}};
        struct sCase
        {
            bool groundPass;
            int level;
            std::optional<int> frames[4];
        };
        // Every place is free (no tower stands anywhere), so the ground pass draws nothing while
        // a tower is placed; the overlay then covers the cells of value 0 too.
        const sCase cases[] = {
            {true, 0, {std::nullopt, 3, 4, std::nullopt}},
            {false, 0, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
            {false, 2, {0, 0, 2, 0}},
            {true, 2, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
            {false, 1, {0, 1, 2, 5}}, // the extra place over its cell
        };
        for (const sCase& c : cases)
        {
            m_world->setPlacementLevel(c.level);
            m_renderer->clear(0, 0, 0, 1);
            m_world->drawCells(c.groundPass);
            for (int i = 0; i < 4; ++i)
            {
                const uint32_t expected = c.frames[i] ? kFrameColours[*c.frames[i]] : kBlack;
                EXPECT_TRUE(near(at(points[i].first, points[i].second), expected))
                    << (c.groundPass ? "ground" : "overlay") << " pass, level " << c.level << ", point " << i << ": " << std::hex
                    << at(points[i].first, points[i].second);
            }
        }
    }

    TEST_F(WorldFrameTest, RoadsRunAlongTheUnitsPointsWithTheEdgeBesideTheSurfaceAndFollowAnEditedRoad)
    {
        // Blue edge 80 wide, green surface 30 wide (plain rectangles: the joints are squares, their
        // corners reaching 1.41 times as far), on a mission of the one road.
        const std::string layer = "<strip rect=\"0,0,8,64\" color=\"%\"/><joint rect=\"0,0,64,64\" color=\"%\"/>";
        auto coloured = [&](const std::string& colour) {
            std::string out = layer;
            for (size_t at = out.find('%'); at != std::string::npos; at = out.find('%'))
                out.replace(at, 1, colour);
            return out;
        };
        std::string mission = kMission;
        mission.erase(mission.find(road(1, 1)), road(1, 1).size());
        startWorld(mission, false,
                   "<road step=\"16\"><edge width=\"80\">" + coloured("FF0000FF") + "</edge><surface width=\"30\">" + coloured("FF00FF00") +
                       "</surface></road>");
        ASSERT_TRUE(m_world->loadMission(0));
        cPath* path = m_world->findPath(0);
        ASSERT_NE(path, nullptr);
        // Across the road at a third of its points: the surface on the units' line, the edge 32
        // units beside it, the ground 70 units away.
        auto expectAcross = [&](const char* when) {
            m_renderer->clear(0, 0, 0, 1);
            m_world->drawBackground();
            const unsigned index = path->getPointsCount() / 3;
            Engine::cVector2 point, ahead;
            ASSERT_TRUE(path->getPoint(index, point));
            ASSERT_TRUE(path->getPoint(index + 20, ahead));
            const float length = std::hypot(ahead.x - point.x, ahead.y - point.y);
            const float nx = -(ahead.y - point.y) / length, ny = (ahead.x - point.x) / length;
            const std::pair<float, uint32_t> samples[] = {{0.0f, 0xFF00FF00}, {32.0f, 0xFF0000FF}, {-32.0f, 0xFF0000FF}, {70.0f, kBlack}, {-70.0f, kBlack}};
            for (const auto& [off, colour] : samples)
                EXPECT_TRUE(near(at(point.x + nx * off, point.y + ny * off), colour))
                    << when << ": " << off << " units across: " << std::hex << at(point.x + nx * off, point.y + ny * off);
        };
        expectAcross("as loaded");
        ASSERT_FALSE(m_world->getRoadLayer()->getBends().empty());
        // The editor moves a bend of the road: the road is cut again along the new points.
        path->setBasePoint(2, 500.0f, 560.0f);
        path->rebuild();
        expectAcross("after the edit");
        // Without the road element nothing is drawn over the ground.
        cRoadLayer none;
        none.load(nullptr);
        m_renderer->clear(0, 0, 0, 1);
        none.draw(m_world->getPaths());
        EXPECT_TRUE(none.getBends().empty());
    }

    TEST_F(WorldFrameTest, TheBaseIsHitWhileLivesAreLeftAndExplodesEverywhereWithout)
    {
        startWorld(kMission + "<b lives=\"0\"><background rect=\"0,0,1024,768\" box_exploding_pos=\"10 10\"/></b>", true);
        cGameState& state = *m_state;
        ASSERT_TRUE(m_world->loadMission(0));
        ASSERT_EQ(state.getLives(), 4);
        sChanges changes;
        getGameStateChangeSignal().connect(&changes, &sChanges::onChange);

        state.setLives(3);
        m_world->onBaseHit(m_world->findPath(1));
        ASSERT_EQ(m_manager->getExplosions().size(), 1u);
        EXPECT_EQ(m_manager->getExplosions()[0]->getName(), "box_hit");
        ASSERT_NE(m_manager->getExplosions()[0]->getPosition(), nullptr);
        EXPECT_FLOAT_EQ(m_manager->getExplosions()[0]->getPosition()->y, 420.0f) << "road 1 strikes explosion point 1";
        EXPECT_FLOAT_EQ(m_world->getMissionManager()->getBox()->getLevel(), 0.75f);
        EXPECT_EQ(m_world->getMissionManager()->getBox()->getBlinkPhase(), 1);
        EXPECT_EQ(changes.count, 1);

        m_manager->clearExplosions();
        state.setLives(0);
        m_world->onBaseHit(nullptr);
        ASSERT_EQ(m_manager->getExplosions().size(), 2u);
        for (cEmitter* explosion : m_manager->getExplosions())
            EXPECT_EQ(explosion->getName(), "box_exploding");
        EXPECT_FLOAT_EQ(m_manager->getExplosions()[0]->getPosition()->y, 360.0f);
        EXPECT_FLOAT_EQ(m_manager->getExplosions()[1]->getPosition()->y, 420.0f);
        EXPECT_EQ(changes.count, 1) << "no change signal for a fallen base";

        // A mission of no lives keeps its base whole instead of dividing by zero.
        ASSERT_TRUE(m_world->loadMission(1));
        state.setLives(2);
        m_world->onBaseHit(nullptr);
        EXPECT_FLOAT_EQ(m_world->getMissionManager()->getBox()->getLevel(), 1.0f);
        getGameStateChangeSignal().disconnect(&changes, &sChanges::onChange);
    }

    TEST_F(WorldFrameTest, GameOverTintsTheBackgroundAndTheBaseAndLiftsAgain)
    {
        startWorld(kMission);
        ASSERT_TRUE(m_world->loadMission(0));
        cBox* base = m_world->getMissionManager()->getBox();
        ASSERT_NE(base->getBox(), nullptr);
        m_world->setGameOverTint(true);
        EXPECT_EQ(m_world->getBackground()->getColor(), 0xFF804020u);
        EXPECT_EQ(base->getBox()->getColor(), 0xFF804020u);
        m_world->setGameOverTint(false);
        EXPECT_EQ(m_world->getBackground()->getColor(), 0xFFFFFFFFu);
        EXPECT_EQ(base->getBox()->getColor(), 0xFFFFFFFFu);
    }

    TEST_F(WorldFrameTest, TheWorldsRecordCarriesTheRepairCounterThenTheBoxLevel)
    {
        startWorld(kMission);
        ASSERT_TRUE(m_world->loadMission(0));
        m_world->getMissionManager()->getBox()->setLevel(0.5f);
        qmtest::cByteFile file;
        m_world->save(&file);
        ASSERT_EQ(file.bytes().size(), 8u);

        ASSERT_TRUE(m_world->loadMission(0));
        EXPECT_FLOAT_EQ(m_world->getMissionManager()->getBox()->getLevel(), 1.0f) << "a new mission starts whole";
        file.seek(0, Engine::kSeekSet);
        m_world->load(&file);
        EXPECT_FLOAT_EQ(m_world->getMissionManager()->getBox()->getLevel(), 0.5f);
    }

    TEST_F(WorldFrameTest, TheFirstTutorialMakesThePlacesGlowFromItsSecondStepAndPausesOnce)
    {
        startWorld(kMission, true);
        ASSERT_TRUE(m_world->loadMission(0));
        setTutorialMaker(1, [](Engine::iXML* config) { return new cTutorial(1, config); });
        cTutorialManager* tutorials = getTutorialManager();
        ASSERT_NE(tutorials, nullptr);
        tutorials->setEnabled(1, true);
        cTutorial* tutorial = tutorials->createTutorial(1);
        ASSERT_NE(tutorial, nullptr);
        tutorial->setStep(1);
        tutorial->update(16.0f);

        // Outside a mission the rule waits.
        m_world->update(0.0f);
        EXPECT_EQ(tutorial->getStep(), 1);

        // The battle pauses as its pause button does and brings the tower pane forward.
        struct cRecordingMission : cGame
        {
            int pauses = 0;
            int towerPanes = 0;
            void setPaused(bool paused) override
            {
                pauses += paused ? 1 : 0;
                cGame::setPaused(paused);
            }
            void forwardTowerPane() override { ++towerPanes; }
        } mission;
        setRunningMission(&mission);
        m_world->update(0.0f);
        EXPECT_EQ(tutorial->getStep(), 2);
        EXPECT_TRUE(m_state->isPaused());
        EXPECT_EQ(mission.pauses, 1);
        EXPECT_EQ(mission.towerPanes, 1);
        EXPECT_TRUE(m_world->getGlow()->isEnabled());
        // The places of value 2 glow green at rest (half strength at the pulse's start: 0.25,
        // 0.45 and 0.25 of full added to their frame); those of value 1 do not glow.
        m_world->setPlacementLevel(0);
        m_renderer->clear(0, 0, 0, 1);
        m_world->drawCells(true);
        EXPECT_TRUE(near(at(212, 109), 0xFF3FFFFF)) << std::hex << at(212, 109);
        EXPECT_TRUE(near(at(162, 109), kFrameColours[3])) << std::hex << at(162, 109);

        m_state->setPaused(false);
        tutorial->update(29.0f);
        m_world->update(0.0f);
        EXPECT_EQ(tutorial->getStep(), 2);
        EXPECT_FALSE(m_state->isPaused()) << "only the move to the second step pauses";
        EXPECT_EQ(mission.towerPanes, 1);
        tutorial->update(2.0f);
        m_world->update(0.0f);
        EXPECT_EQ(tutorial->getStep(), 3);
        EXPECT_FALSE(m_world->getGlow()->isEnabled());

        setRunningMission(nullptr);
        tutorials->clear();
        clearTutorialMakers();
    }
}
