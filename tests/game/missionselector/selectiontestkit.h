// The selection screen tests' set-up: the main menu's fixture (content, scene, dialogs, profile
// store) with the selection screen's content, the exploding manager over the build's effects, a
// game state, and taps and key presses of a player; tables of worlds are written over the
// default content when a case needs more worlds or missions.
#pragma once

#include "mainmenutestkit.h"

#include "common/appsettings.h"
#include "common/missionsave.h"
#include "common/shellaccess.h"
#include "effects/emitters/explodingmanager.h"
#include "file/filemanager.h"
#include "ui/tooltip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace selectiontest
{
    using namespace mainmenutest;

    class SelectionTest : public MainMenuTest
    {
    protected:
        void TearDown() override
        {
            delete getToolTip();
            setToolTip(nullptr);
            delete getExplodingManager();
            setExplodingManager(nullptr);
            MainMenuTest::TearDown();
        }

        // The default hint bubbles, through which a selector answers a tap it refuses.
        cToolTip* startToolTip()
        {
            copyGameData("common");
            setToolTip(new cToolTip());
            return getToolTip();
        }

        // The default content with the selection screen's files (the screen file or another
        // content file left out when asked), the scene and the effects; no game state yet
        // (tables are written between this and startState).
        void startSelectionContent(bool withScreenFile = true, const char* leftOut = nullptr)
        {
            for (const char* folder : {"missionselector", "particles", "effects", "backgrounds"})
                copyGameData(folder);
            if (!withScreenFile)
                std::filesystem::remove(dataFolder() + "missionselector/selectionmanager.xml");
            startContent(leftOut);
            readAppSettings();
            setExplodingManager(new cExplodingManager());
        }

        // Worlds 0 .. count-1, each with its missions: the campaign (whose "last_mission" the
        // game state reads as the world's mission count), "game/worlds.xml" and one
        // map document per world.
        void writeWorlds(int count, int missions)
        {
            std::string configs = "<game_configs><worlds>";
            for (int w = 0; w < count; ++w)
            {
                const std::string n = std::to_string(w);
                configs += "<world world_number=\"" + n + "\" is_coming_soon=\"0\"><range first_mission=\"0\" last_mission=\"" +
                           std::to_string(missions) + "\"/></world>";
                std::string map = "<world>";
                for (int m = 0; m < missions; ++m)
                    map += "<mission money_finish=\"1 2 3\"/>";
                writeData("game/world_" + n + ".xml", map + "</world>");
            }
            writeData("game/game_configs.xml", configs + "</worlds></game_configs>");
            writeWorldsTable(count);
        }

        // "game/worlds.xml" alone with worlds 0 .. count-1 (the campaign read by the game state
        // stays).
        void writeWorldsTable(int count)
        {
            std::string worlds = "<worlds_description><worlds>";
            for (int w = 0; w < count; ++w)
            {
                const std::string n = std::to_string(w);
                worlds += "<world world_number=\"" + n + "\" shop_number=\"0\" path=\"game/world_" + n + ".xml\">"
                          "<title string=\"W" + n + "\"/><icon texture=\"world_icon_0\" hotspot=\"120,90\"/></world>";
            }
            writeData("game/worlds.xml", worlds + "</worlds></worlds_description>");
        }

        void setState(int world, int mission, int state)
        {
            m_state->setInt(("world_" + std::to_string(world) + "_mission_" + std::to_string(mission) + "_state").c_str(), state);
        }
        int getState(int world, int mission) const
        {
            return m_state->getInt(("world_" + std::to_string(world) + "_mission_" + std::to_string(mission) + "_state").c_str(), 0);
        }

        // A mission save of the current profile holding the world number and mission.
        void writeSave(int world, int mission)
        {
            std::unique_ptr<Engine::iFile> file(Engine::iFileManager::getInstance()->createFile(getMissionSavePath(), true));
            ASSERT_NE(file, nullptr);
            for (uint32_t word : {getAppSettings().missionSaveVersion, static_cast<uint32_t>(world), static_cast<uint32_t>(mission)})
            {
                const unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                                static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
                ASSERT_EQ(file->write(bytes, 4), 4u);
            }
        }

        // A tap at a game point: the press's frame, a frame held in place (the strips count only
        // a held pointer as a tap), the release's frame and one more.
        template <typename Step>
        void tap(int x, int y, Step step)
        {
            press(x, y);
            beginFrame();
            step();
            beginFrame();
            step();
            release(x, y);
            beginFrame();
            step();
            beginFrame();
            step();
        }
    };
}
