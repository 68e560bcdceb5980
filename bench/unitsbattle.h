// The busy battle of the units' benchmarks: a temporary program folder with the build's default
// towers, bullets, hierarchy and units, a field of four roads, the engine over a recording
// device, a game state, and a running battle holding the units' managers; then 200 enemies of
// the default kinds on the roads, 40 towers (ten of each kind) beside them and about 300 bullets
// in flight, seeded; optionally two crossing roads under crossroads. Later benchmarks (the
// mission's whole frame, the pushing of hedgehogs) build on the same scenario.
#pragma once

#include "benchgame.h"

#include "common/appsettings.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/towershierarchy.h"
#include "config/constants.h"
#include "config/settings.h"
#include "file/filemanagerimpl.h"
#include "game/bullets/bulletbase.h"
#include "game/bullets/bulletsmanager.h"
#include "game/constructions/constructionsmanager.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/enemies/unitmodifiers.h"
#include "game/game.h"
#include "game/towers/gun.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/world.h"
#include "gfx/gfxrenderer.h"
#include "graphics/graphics.h"
#include "device/recordingdevice.h"
#include "platform/window.h"
#include "random.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace unitsbattle
{
    constexpr int kWidth = 960;
    constexpr int kHeight = 640;
    constexpr int kRoads = 4;
    constexpr int kEnemies = 200;
    constexpr int kTowersPerKind = 10;
    constexpr size_t kBulletsInFlight = 300;

    // The battle screen as the benchmark sets it up: its managers given from outside.
    class cBenchGame : public cGame
    {
    public:
        void setManagers(cEnemyManager* enemies, cTowersManager* towers, cBulletsManager* bullets,
                         cConstructionsManager* constructions)
        {
            m_enemyManager = enemies;
            m_towersManager = towers;
            m_bulletsManager = bullets;
            m_constructionsManager = constructions;
        }
    };

    // The text between <tag ...> and the last </tag>.
    inline std::string inner(const std::string& text, const std::string& tag)
    {
        size_t open = text.find("<" + tag + ">");
        const size_t spaced = text.find("<" + tag + " ");
        if (spaced < open)
            open = spaced;
        const size_t start = text.find('>', open);
        const size_t end = text.rfind("</" + tag + ">");
        if (open == std::string::npos || start == std::string::npos || end == std::string::npos || end < start)
            return {};
        return text.substr(start + 1, end - start - 1);
    }

    inline float roadY(int road) { return 110.0f + 140.0f * static_cast<float>(road); }

    // Writes the battle's files into the program folder from the build's data folder; false
    // with a line on standard error when a default file is missing.
    // With crossings, two more roads (ids 4 and 5) run down across the others at x = 300 and
    // x = 650, under crossroads where they cross roads 1 and 2.
    inline bool writeFiles(const std::filesystem::path& folder, bool crossings = false)
    {
        const std::filesystem::path data = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../data";
        const std::filesystem::path app = folder / "app/data";
        for (const char* name : {"game/towers.xml", "game/bullets.xml", "game/towers_hierarchy.xml", "game/units.xml"})
        {
            const std::string bytes = benchgame::readFile(data / name);
            if (bytes.empty())
            {
                std::fprintf(stderr, "no default %s (build the program's data first)\n", (data / name).c_str());
                return false;
            }
            benchgame::writeFile(app / name, bytes);
        }
        // The art pages of the towers, units and bars, and the tables that name their pictures.
        for (const auto& entry : std::filesystem::directory_iterator(data / "game"))
            if (entry.is_regular_file() && (entry.path().extension() == ".png" || entry.path().extension() == ".xml"))
                benchgame::writeFile(app / "game" / entry.path().filename(), benchgame::readFile(entry.path()));
        for (const char* name : {"textures.xml", "atlases.xml"})
            benchgame::writeFile(app / name, benchgame::readFile(data / name));
        std::string paths;
        for (int road = 0; road < kRoads; ++road)
        {
            const std::string y = std::to_string(roadY(road));
            paths += "<path id=\"" + std::to_string(road) + "\" base_index=\"0\"><p point=\"-40 " + y + "\"/><p point=\"300 " + y +
                     "\"/><p point=\"650 " + y + "\"/><p point=\"1000 " + y + "\"/></path>";
        }
        std::string crossroads;
        if (crossings)
        {
            const float xs[] = {300.0f, 650.0f};
            for (int i = 0; i < 2; ++i)
            {
                const std::string x = std::to_string(xs[i]);
                paths += "<path id=\"" + std::to_string(kRoads + i) + "\" base_index=\"0\"><p point=\"" + x + " -40\"/><p point=\"" + x +
                         " 200\"/><p point=\"" + x + " 450\"/><p point=\"" + x + " 700\"/></path>";
                crossroads += "<c position=\"" + x + " " + std::to_string(roadY(1 + i)) + "\" radius=\"60\"/>";
            }
            crossroads = "<crossroads>" + crossroads + "</crossroads>";
        }
        benchgame::writeFile(app / "game/worlds.xml", "<d world_size=\"1024 768\"><worlds><w world_number=\"0\" holiday_world=\"0\" "
                                                       "path=\"game/w0.xml\" units_path=\"game/units.xml\"><title string=\"Bench\"/></w></worlds></d>");
        benchgame::writeFile(app / "game/game_configs.xml",
                             "<c><worlds><w world_number=\"0\"><r first_mission=\"0\" last_mission=\"0\"/></w></worlds></c>");
        benchgame::writeFile(app / "game/w0.xml", "<m><mission money_start=\"0\" lives=\"1000\"><background rect=\"0,0,1024,768\" "
                                                   "box_exploding_pos=\"950 360\"><pathes>" + paths + "</pathes>" + crossroads +
                                                   "</background></mission></m>");
        benchgame::writeFile(app / "common/app_settings.xml",
                             "<app_settings><common_settings APP_SETTINGS_REST_HEALTH_FOR_SMOKE=\"0.3\" "
                             "APP_SETTINGS_SPLINE_PARAMETERS_COUNT=\"10\"/></app_settings>");
        return true;
    }

    // The engine, the game state and the battle of the scenario; members in building order.
    struct sBattle
    {
        std::filesystem::path folder;
        std::unique_ptr<Engine::cFileManager> files;
        std::unique_ptr<Engine::cConstants> constants;
        std::unique_ptr<Engine::cSettings> settings;
        std::unique_ptr<Engine::iWindow> window;
        std::unique_ptr<Engine::cResourceManager> resources;
        Engine::cRecordingDevice* recorder = nullptr;
        std::unique_ptr<Engine::cGraphics> graphics;
        std::unique_ptr<cGameState> state;
        std::unique_ptr<cBenchGame> game;
        std::unique_ptr<cConstructionsManager> constructions;
        std::unique_ptr<cEnemyManager> enemies;
        std::unique_ptr<cTowersManager> towers;
        std::unique_ptr<cBulletsManager> bullets;
        size_t nextShooter = 0;
        size_t bulletsInFlight = kBulletsInFlight;

        ~sBattle()
        {
            setRunningMission(nullptr);
            bullets.reset();
            towers.reset();
            enemies.reset();
            constructions.reset();
            game.reset();
            clearHierarchies();
            cEnemyManager::resetUnitTables();
            setGameState(nullptr);
            state.reset();
            resetAppSettings();
            // The renderer holds the device, which goes with the graphics below.
            gfxRenderer::destroyInstance();
        }
    };

    // Builds the scenario, with scale times the enemies, towers and bullets; false with a line on
    // standard error when it cannot.
    inline bool build(sBattle& battle, unsigned seed, bool crossings = false, int scale = 1)
    {
        battle.bulletsInFlight = kBulletsInFlight * static_cast<size_t>(scale);
        battle.folder = benchgame::makeProgramFolder("units");
        if (battle.folder.empty() || !writeFiles(battle.folder, crossings))
            return false;
        battle.files = std::make_unique<Engine::cFileManager>(Engine::utf8ToWide(battle.folder.string() + "/app/"), "pack",
                                                              Engine::readApplicationDirectory);
        battle.constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
        battle.settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
        Engine::sEngineWindowDesc desc;
        desc.iconPath = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../data/sys/icon.bmp").string();
        desc.width = kWidth;
        desc.height = kHeight;
        battle.window = Engine::createEngineWindow(desc);
        battle.resources = std::make_unique<Engine::cResourceManager>();
        Engine::cRecordingDevice*& recorder = battle.recorder;
        battle.graphics = std::make_unique<Engine::cGraphics>(*battle.window, [&recorder](Engine::iWindow&, int width, int height, std::string&) {
            auto device = std::make_unique<Engine::cRecordingDevice>(width, height);
            recorder = device.get();
            return device;
        });
        battle.recorder->setLogging(false);
        gfxRenderer::getInstance()->init(16384, kWidth, kHeight);

        readAppSettings();
        battle.state = std::make_unique<cGameState>();
        setGameState(battle.state.get());
        battle.state->load();
        battle.state->setCurrentWorld(0);
        battle.state->setLives(1000);
        loadTowersHierarchies(true);
        Engine::srand15(seed);

        battle.game = std::make_unique<cBenchGame>();
        auto world = std::make_unique<cWorld>();
        if (!world->selectWorld(0) || !world->loadMission(0))
        {
            std::fprintf(stderr, "the benchmark's field did not load\n");
            return false;
        }
        battle.game->setWorld(std::move(world));
        setRunningMission(battle.game.get());
        battle.constructions = std::make_unique<cConstructionsManager>();
        battle.enemies = std::make_unique<cEnemyManager>(battle.game->getWorld(), battle.game->getPanZoom());
        battle.constructions->loadFromWorld(*battle.game->getWorld());
        battle.towers = std::make_unique<cTowersManager>(battle.game->getWorld(), battle.game->getPanZoom());
        battle.bullets = std::make_unique<cBulletsManager>();
        battle.game->setManagers(battle.enemies.get(), battle.towers.get(), battle.bullets.get(), battle.constructions.get());

        // Ten towers of each kind (times the scale), between and beside the roads.
        cTowersHierarchy* hierarchy = getTowersHierarchy(0);
        if (!hierarchy)
        {
            std::fprintf(stderr, "no towers hierarchy\n");
            return false;
        }
        const int perRow = 10 * scale;
        for (int kind = kTowerA; kind <= kTowerD; ++kind)
            for (int i = 0; i < kTowersPerKind * scale; ++i)
            {
                const int slot = kind * kTowersPerKind * scale + i;
                const Engine::cVector2 at(60.0f + 900.0f / static_cast<float>(perRow) * static_cast<float>(slot % perRow),
                                          roadY(slot / perRow) - 55.0f + 110.0f * static_cast<float>(i % 2));
                battle.towers->addTower(battle.towers->createTower(kind, hierarchy->getRootNode(kind), 0, &at, false));
            }

        // 200 enemies of the default kinds spread along the roads, tough and slow enough to
        // stay on the field for the whole run.
        const int kinds[] = {0, 1, 2, 3, 5, 6};
        sUnitModifiers modifiers;
        modifiers.factor_health = 400.0f;
        modifiers.factor_speed_move = 0.05f;
        for (int i = 0; i < kEnemies * scale; ++i)
        {
            const int road = i % kRoads;
            const float offset = 20.0f + 9.0f * static_cast<float>(i / kRoads) * 4.0f / static_cast<float>(scale);
            if (cEnemyBase* unit = battle.enemies->spawnUnit(kinds[i % 6], 0xFFFFFFFF, road, offset))
                unit->applyModifiers(modifiers);
        }
        return true;
    }

    // Keeps about kBulletsInFlight bullets (times the scale) in the air: the towers' own shots live a fraction of a
    // second, so the scenario adds shots of the towers' bullet types at the enemies, in turn.
    inline void keepBulletsInFlight(sBattle& battle)
    {
        const std::vector<cTowerBase*>& towers = battle.towers->getTowers();
        const std::vector<cEnemyBase*> units = battle.enemies->getEnemies();
        if (towers.empty() || units.empty())
            return;
        for (size_t i = battle.bullets->getBullets().size(); i < battle.bulletsInFlight; ++i)
        {
            cTowerBase* tower = towers[battle.nextShooter++ % towers.size()];
            cEnemyBase* unit = units[static_cast<size_t>(Engine::rand15()) % units.size()];
            if (tower->getGuns().empty())
                continue;
            const std::string& type = tower->getGuns().front()->getBulletName();
            if (cBulletBase* bullet = battle.bullets->createBullet(type, tower->getPosition(), unit->getPosition(), tower->getNode(), 0, unit))
                bullet->setSpeed(std::min(bullet->getSpeed(), 60.0f));
        }
    }

    // One battle frame of the units: towers, enemies, bullets, constructions (the battle's
    // update order).
    inline void update(sBattle& battle, float dt)
    {
        battle.towers->update(dt);
        battle.enemies->update(dt);
        battle.bullets->update(dt);
        battle.constructions->update(dt);
        keepBulletsInFlight(battle);
    }

    // The units' drawing passes in the battle's order.
    inline void draw(sBattle& battle)
    {
        gfxRenderer* renderer = gfxRenderer::getInstance();
        renderer->beginScene();
        battle.towers->drawPlatforms();
        battle.enemies->drawGroundUnits();
        battle.towers->drawTowers();
        battle.bullets->drawGroundBullets();
        battle.enemies->drawUpperUnits();
        battle.bullets->drawAirBullets();
        renderer->endScene();
    }
}
