// The default campaign's battlefields as the build made them: every mission of both worlds
// loads, each road builds and starts outside the visible field, each mask has the grid's size,
// and the background, cell skin, base and object pictures all reach the graphics device; each
// battlefield drawn at the reset view covers the screen; the effects the battlefield plays by
// name are in the default catalogue.
#include "game/world.h"

#include "common/gameconfig.h"
#include "common/shellaccess.h"
#include "common/worldtable.h"
#include "common/xmldocuments.h"
#include "convert.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "effects/particleeffect.h"
#include "game/box.h"
#include "game/missionmanager.h"
#include "gfx/gfxanimation.h"
#include "gfx/gfxsprite.h"
#include "game/panzoom.h"
#include "motion/path.h"

#include "gfxtestkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace gfxtest;

namespace
{
    class WorldContentTest : public GfxTest
    {
    protected:
        // The build's worlds, masks and pictures in the case's data folder, then the scene, the
        // campaign configuration and the world table.
        void startWithGameData()
        {
            namespace fs = std::filesystem;
            const fs::path from = qmtest::pathFromEnvironment("QM_GAME_DATA");
            for (const char* relative : {"game", "backgrounds", "gui", "particles", "textures.xml", "atlases.xml"})
            {
                const fs::path to = fs::path(dataFolder()) / relative;
                fs::create_directories(to.parent_path());
                fs::copy(from / relative, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            }
            startScene();
            m_effects = std::make_unique<cExplodingManager>();
            setExplodingManager(m_effects.get());
            new cGameConfig();
            loadWorldTable(nullptr);
            resetWorldSize();
        }

        void TearDown() override
        {
            setExplodingManager(nullptr);
            m_effects.reset();
            clearMissionIconConfigs();
            clearWorldTable();
            delete cGameConfig::getInstance();
            resetWorldSize();
            GfxTest::TearDown();
        }

        std::unique_ptr<cExplodingManager> m_effects;
    };
}

TEST_F(WorldContentTest, EveryDefaultMissionLoadsWithRoadsFromOutsideAndFullMasks)
{
    startWithGameData();

    cWorld world;
    ASSERT_NE(world.getCellSkin(), nullptr);
    EXPECT_EQ(world.getCellSize(), 64);
    EXPECT_EQ(world.getCellSkin()->getFramesCount(), 6);
    for (int frame = 0; frame < 6; ++frame)
    {
        world.getCellSkin()->setFrame(frame);
        EXPECT_TRUE(world.getCellSkin()->hasDeviceTexture()) << "cell frame " << frame;
    }
    // Two campaign worlds of five missions, and the tournament world with three.
    const int missionCounts[] = {5, 5, 3};
    ASSERT_EQ(world.getWorldCount(), 3);
    for (int worldIndex = 0; worldIndex < 3; ++worldIndex)
    {
        ASSERT_TRUE(world.selectWorld(worldIndex));
        const int missions = missionCounts[worldIndex];
        ASSERT_EQ(world.getMissionNodeCount(), missions) << "world " << worldIndex;
        for (int mission = 0; mission < missions; ++mission)
        {
            SCOPED_TRACE("world " + std::to_string(worldIndex) + " mission " + std::to_string(mission));
            ASSERT_TRUE(world.loadMission(mission));
            ASSERT_NE(world.getBackground(), nullptr);
            EXPECT_TRUE(world.getBackground()->hasDeviceTexture());
            EXPECT_EQ(world.getMapWidth(), 1024);
            EXPECT_EQ(world.getMapHeight(), 768);
            EXPECT_EQ(world.getColumns(), 16);
            EXPECT_EQ(world.getRows(), 12);
            EXPECT_EQ(world.getMask().size(), 16u * 12u);
            EXPECT_GT(std::count_if(world.getMask().begin(), world.getMask().end(), [](uint8_t v) { return v > 0; }), 10)
                << "the mask file was read (a wrong length leaves every cell 0)";
            EXPECT_GT(world.getLives(), 0);
            ASSERT_FALSE(world.getPaths().empty());
            EXPECT_EQ(world.getReversedPaths().size(), world.getPaths().size());
            for (const auto& path : world.getPaths())
            {
                EXPECT_GE(path->getBasePointsCount(), 4u);
                Engine::cVector2 first;
                ASSERT_TRUE(path->getPoint(0, first)) << "road " << path->getId() << " built";
                EXPECT_TRUE(first.x < 0 || first.y < 0 || first.x >= 1024 || first.y >= 768)
                    << "road " << path->getId() << " starts at " << first.x << "," << first.y;
                for (cPath* next : path->getNextPaths())
                    EXPECT_GT(next->getPointsCount(), 0u) << "satellite " << next->getId();
            }
            EXPECT_FALSE(world.getBoxExplodingPositions().empty());
            EXPECT_FALSE(world.getExtraTowerPlaces().empty());

            // The base and the objects, their pictures on the device, the shield's effect made.
            cMissionManager* manager = world.getMissionManager();
            ASSERT_NE(manager, nullptr);
            cBox* base = manager->getBox();
            for (gfxAnimation2* picture : {base->getBox(), base->getRuins()})
            {
                ASSERT_NE(picture, nullptr);
                EXPECT_TRUE(picture->hasDeviceTexture());
            }
            ASSERT_NE(base->getShieldEffect(), nullptr);
            EXPECT_NE(base->getShieldEffect()->getEmitter(), nullptr);
            EXPECT_EQ(base->getBurns().size(), world.getBoxExplodingPositions().size());
            EXPECT_FALSE(manager->getObjects().empty());
            ASSERT_FALSE(manager->getObjectAnimations().empty());
            for (const auto& object : manager->getObjectAnimations())
                EXPECT_TRUE(object->hasDeviceTexture());

            // At the reset view the picture covers the whole screen.
            cPanZoom camera(&world, 1.0f, 1.0f);
            camera.resetView();
            camera.applyToRenderer();
            m_renderer->clear(0, 0, 0, 1);
            world.drawBackground();
            for (int level : {0, 1, 2})
            {
                world.setPlacementLevel(level);
                world.drawCells(true);
                world.drawCells(false);
            }
            world.setPlacementLevel(0);
            const float w = static_cast<float>(gfxRenderer::getScreenWidth());
            const float h = static_cast<float>(gfxRenderer::getScreenHeight());
            for (auto [x, y] : {std::pair{2.0f, 2.0f}, {w * 0.5f, h * 0.5f}, {w - 2.0f, h - 2.0f}})
                EXPECT_FALSE(near(at(x, y), kBlack, 0)) << "screen point " << x << "," << y << " left black";
        }
    }
}

TEST_F(WorldContentTest, EveryEffectTheBattlefieldPlaysByNameIsInTheCatalogue)
{
    startWithGameData();
    std::vector<std::string> names = {"box_hit", "box_exploding", getWorldWeatherName(0)};
    Engine::iXML* burns = nullptr;
    ASSERT_TRUE(openDataXml("game/game.xml")->getChild("burn_box", burns));
    ASSERT_GE(burns->getChildCount(), 2u);
    Engine::iXML* entry = nullptr;
    for (unsigned i = 0; burns->getChildAt(i, entry, nullptr); ++i)
    {
        std::string effect;
        wstringToString(effect, entry->getAttribute("effect"));
        names.push_back(effect);
    }
    for (const std::string& name : names)
    {
        std::unique_ptr<cEmitter> emitter(m_effects->createEmitter(name.c_str(), nullptr, true));
        EXPECT_NE(emitter, nullptr) << "\"" << name << "\"";
    }
}

TEST_F(WorldContentTest, OnlyAMissionWithItsOwnIconGetsAnIconRecord)
{
    startWithGameData();
    auto own = getMissionIconConfig(0, 0);
    ASSERT_NE(own->icon, nullptr) << "the first mission has its own medals";
    EXPECT_EQ(own->icon->getFramesCount(), 4);
    EXPECT_TRUE(own->icon->hasDeviceTexture());
    EXPECT_TRUE(own->showIndex);
    for (auto [worldIndex, mission] : {std::pair{0, 1}, {1, 4}, {1, 9}, {7, 0}})
        EXPECT_EQ(getMissionIconConfig(worldIndex, mission)->icon, nullptr) << worldIndex << "/" << mission << " shows the shared medals";
    own.reset();
}
