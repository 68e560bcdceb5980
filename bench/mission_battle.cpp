// A busy battle on the mission screen with the default content: the first mission of the first
// world, unpaused, with 200 more enemies on its roads (tough and slow, so they stay), 40 towers,
// about 300 bullets in flight and about 2,000 live particles of the battle's explosions, at the
// game size (960x640) under SDL's offscreen driver, seeded. Reports this thread's CPU per frame of
// the mission screen's update and of its drawing over a recording device (no GL work; the
// particle library's update, which the shell runs beside the screen, apart), and then, over GL,
// the wall time of a whole frame against the same quads (captured from a frame) queued straight
// into the renderer. Goals: update and drawing under 2 ms of CPU; the frame within 1.1 of the
// plain quads.
#include "benchgame.h"

#include "common/appsettings.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/pointer.h"
#include "common/shellaccess.h"
#include "common/towershierarchy.h"
#include "common/worldtable.h"
#include "config/constants.h"
#include "config/settings.h"
#include "controls/notification.h"
#include "effects/emitter.h"
#include "ember/emberparticles.h"
#include "effects/explodingmanager.h"
#include "events/eventsstore.h"
#include "file/filemanagerimpl.h"
#include "game/bullets/bulletbase.h"
#include "game/bullets/bulletsmanager.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/enemies/unitmodifiers.h"
#include "game/gamesoundmanager.h"
#include "game/missionscreen.h"
#include "game/towers/gun.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/world.h"
#include "gfx/gfxrenderer.h"
#include "graphics/graphics.h"
#include "graphics/recordingdevice.h"
#include "gui/dialogsmanager.h"
#include "help/tutorialmanager.h"
#include "input/input.h"
#include "logic/profile.h"
#include "logic/properties.h"
#include "motion/path.h"
#include "random.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "textencoding.h"
#include "window/window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Engine;
using benchgame::finishDevice;
using benchgame::threadCpuMs;

namespace
{
    constexpr int kWidth = 960;
    constexpr int kHeight = 640;
    constexpr unsigned kSeed = 1234;
    constexpr float kStep = 1.0f / 60.0f;
    constexpr int kWarmUpFrames = 30;
    constexpr int kFrames = 240;
    constexpr int kGlFrames = 60;
    constexpr int kRounds = 3;
    constexpr int kEnemies = 200;
    constexpr int kTowers = 40;
    constexpr size_t kBullets = 300;
    constexpr int kParticles = 2000;

    struct sStats
    {
        double mean = 0.0;
        double p99 = 0.0;
    };

    sStats stats(std::vector<double> samples)
    {
        sStats out;
        if (samples.empty())
            return out;
        for (double s : samples)
            out.mean += s;
        out.mean /= static_cast<double>(samples.size());
        std::sort(samples.begin(), samples.end());
        out.p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
        return out;
    }

    // The program's services and the running mission, built in the shell's order and ended in
    // reverse.
    struct sMission
    {
        std::unique_ptr<cFileManager> files;
        std::unique_ptr<cConstants> constants;
        std::unique_ptr<cSettings> settings;
        std::unique_ptr<iWindow> window;
        std::unique_ptr<cResourceManager> resources;
        cRecordingDevice* recorder = nullptr;
        std::unique_ptr<cGraphics> graphics;
        std::unique_ptr<cInput> input;
        std::unique_ptr<cExplodingManager> exploding;
        std::unique_ptr<cGameState> state;
        std::unique_ptr<cNotification> notification;
        std::unique_ptr<cGameSoundManager> sounds;
        std::unique_ptr<cEventsStore> events;
        std::unique_ptr<cMissionScreen> screen;
        size_t nextShooter = 0;

        ~sMission()
        {
            screen.reset();
            clearHierarchies();
            cEnemyManager::resetUnitTables();
            setGameSoundManager(nullptr);
            sounds.reset();
            setEventsStore(nullptr);
            events.reset();
            setNotification(nullptr);
            notification.reset();
            setGameState(nullptr);
            state.reset();
            if (cProfile* profile = cProfile::getInstance())
            {
                profile->setReadOnly(true);
                delete profile;
            }
            cProperties::clearAllValues();
            clearWorldTable();
            setExplodingManager(nullptr);
            exploding.reset();
            delete g_dialogsManager;
            g_dialogsManager = nullptr;
            resetPointers();
            input.reset();
            gfxRenderer::destroyInstance();
            graphics.reset();
            resources.reset();
            window.reset();
            resetAppSettings();
        }
    };

    // The program folder: the default content the mission reads, from the build's data folder.
    bool writeFolder(const std::filesystem::path& folder)
    {
        namespace fs = std::filesystem;
        const fs::path data = fs::read_symlink("/proc/self/exe").parent_path() / "../data";
        if (!fs::exists(data / "game/game.xml"))
        {
            std::fprintf(stderr, "no default content in %s (build the program's data first)\n", data.c_str());
            return false;
        }
        for (const char* name : {"common", "game", "fonts", "gui", "sounds", "particles", "help", "sys/strings.xml", "atlases.xml", "textures.xml"})
        {
            fs::create_directories((folder / "app/data" / name).parent_path());
            fs::copy(data / name, folder / "app/data" / name, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        return true;
    }

    // Builds the services and enters the first mission; false with a line on standard error.
    bool enterMission(sMission& m, const std::filesystem::path& folder, bool recording)
    {
        m.files = std::make_unique<cFileManager>(utf8ToWide(folder.string() + "/app/"), "pack");
        m.constants = std::make_unique<cConstants>("sys/constants.xml");
        m.settings = std::make_unique<cSettings>("sys/settings.xml");
        m.settings->setInt("graphics", "width", kWidth);
        m.settings->setInt("graphics", "height", kHeight);
        sEngineWindowDesc desc;
        desc.iconPath = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../data/sys/icon.bmp").string();
        desc.width = kWidth;
        desc.height = kHeight;
        m.window = createEngineWindow(desc);
        m.resources = std::make_unique<cResourceManager>();
        if (recording)
        {
            cRecordingDevice*& recorder = m.recorder;
            m.graphics = std::make_unique<cGraphics>(*m.window, [&recorder](iWindow&, int width, int height, std::string&) {
                auto device = std::make_unique<cRecordingDevice>(width, height);
                recorder = device.get();
                return device;
            });
            m.recorder->setLogging(false);
        }
        else
            m.graphics = std::make_unique<cGraphics>(*m.window);
        gfxRenderer* renderer = gfxRenderer::getInstance();
        renderer->init(16384, kWidth, kHeight);
        renderer->beginScene();
        renderer->updateProjection();
        m.input = std::make_unique<cInput>(m.window.get());
        g_dialogsManager = new cDialogsManager();

        readAppSettings();
        cEnemyManager::resetUnitTables();
        m.exploding = std::make_unique<cExplodingManager>();
        setExplodingManager(m.exploding.get());
        m.state = std::make_unique<cGameState>();
        setGameState(m.state.get());
        m.state->load();
        loadWorldTable(m.state.get());
        m.notification = std::make_unique<cNotification>();
        setNotification(m.notification.get());
        m.sounds = std::make_unique<cGameSoundManager>();
        setGameSoundManager(m.sounds.get());
        m.events = std::make_unique<cEventsStore>();
        setEventsStore(m.events.get());
        // The first mission's hints would stop the frame until dismissed.
        if (cTutorialManager* tutorials = getTutorialManager())
            for (int id = 0; id < 32; ++id)
                tutorials->setEnabled(id, false);
        m.state->setCurrentWorld(0);
        m.state->setCurrentMission(0);
        srand15(kSeed);
        m.screen = std::make_unique<cMissionScreen>();
        m.screen->enter();
        for (int i = 0; i < 10000 && !m.screen->loadPending(); ++i)
        {
        }
        if (!m.screen->isLoaded() || !getTowersManager() || !getEnemyManager() || !getBulletsManager())
        {
            std::fprintf(stderr, "the first mission did not load\n");
            return false;
        }
        return true;
    }

    // Keeps the towers standing and about kBullets bullets in flight: shots of the towers' bullet types at the enemies.
    void keepBulletsInFlight(sMission& m)
    {
        const std::vector<cTowerBase*>& towers = getTowersManager()->getTowers();
        const std::vector<cEnemyBase*> units = getEnemyManager()->getEnemies();
        cBulletsManager* bullets = getBulletsManager();
        if (towers.empty() || units.empty())
            return;
        // The enemies shoot back: the towers are mended so that all 40 stay.
        for (cTowerBase* tower : towers)
            tower->repairFully();
        for (size_t i = bullets->getBullets().size(); i < kBullets; ++i)
        {
            cTowerBase* tower = towers[m.nextShooter++ % towers.size()];
            cEnemyBase* unit = units[static_cast<size_t>(rand15()) % units.size()];
            if (tower->getGuns().empty())
                continue;
            const std::string& type = tower->getGuns().front()->getBulletName();
            if (cBulletBase* bullet = bullets->createBullet(type, tower->getPosition(), unit->getPosition(), tower->getNode(), 0, unit))
                bullet->setSpeed(std::min(bullet->getSpeed(), 60.0f));
        }
    }

    // Holds the battle's explosions at about kParticles live particles: the bullets' hits make
    // far more, so the oldest explosions beyond the mark go; below it, a new one starts.
    void keepParticlesAlive(sMission& m)
    {
        const std::vector<cEmitter*> explosions = m.exploding->getExplosions();
        int live = 0;
        for (auto it = explosions.rbegin(); it != explosions.rend(); ++it)
        {
            const int count = (*it)->getEffect() ? static_cast<int>((*it)->getEffect()->GetNumParticles()) : 0;
            if (live + count > kParticles)
                m.exploding->removeExplosion(*it);
            else
                live += count;
        }
        if (live < kParticles * 9 / 10)
        {
            const char* names[] = {"exploding_technics", "enemy_in_fire", "hit_ground", "parts_vehicle"};
            const cVector2 at(static_cast<float>(rand15() % kWidth), static_cast<float>(rand15() % kHeight));
            m.exploding->explode(names[rand15() % 4], &at, true);
        }
    }

    // The busy battle: lives to spare, unpaused, 200 enemies on the mission's roads, 40 towers
    // beside them, then frames until the bullets and particles are up.
    void fillBattle(sMission& m)
    {
        m.state->setLives(100000);
        m.screen->setPaused(false);
        loadTowersHierarchies(true);
        cWorld* world = m.screen->getWorld();
        const auto& paths = world->getPaths();
        const int kinds[] = {0, 1, 2, 3, 5, 6};
        sUnitModifiers modifiers;
        modifiers.factor_health = 400.0f;
        modifiers.factor_speed_move = 0.05f;
        for (int i = 0; i < kEnemies && !paths.empty(); ++i)
        {
            const cPath& road = *paths[static_cast<size_t>(i) % paths.size()];
            const float offset = 20.0f + 8.0f * static_cast<float>(i / static_cast<int>(paths.size()));
            if (cEnemyBase* unit = getEnemyManager()->spawnUnit(kinds[i % 6], 0xFFFFFFFF, road.getId(), offset))
                unit->applyModifiers(modifiers);
        }
        // Towers anywhere on the field, at seeded points, until there are 40.
        if (cTowersHierarchy* hierarchy = getTowersHierarchy(world->getWorldNumber()))
            for (int i = 0; i < 50 * kTowers && static_cast<int>(getTowersManager()->getTowers().size()) < kTowers; ++i)
            {
                const cVector2 at(static_cast<float>(40 + rand15() % (kWidth - 80)), static_cast<float>(40 + rand15() % (kHeight - 80)));
                const int kind = i % 4;
                if (cTowerBase* tower = getTowersManager()->createTower(kind, hierarchy->getRootNode(kind), world->getWorldNumber(), &at, false))
                    getTowersManager()->addTower(tower);
            }
        for (int i = 0; i < 240; ++i)
        {
            keepBulletsInFlight(m);
            keepParticlesAlive(m);
            m.exploding->updateAll(kStep);
            m.screen->update(kStep);
        }
    }

    // One frame as the shell runs it: input, the particles, the screen's update and drawing.
    void frame(sMission& m, double* particlesMs, double* updateMs, double* drawMs)
    {
        m.input->update();
        updatePointers();
        keepBulletsInFlight(m);
        keepParticlesAlive(m);
        const double start = threadCpuMs();
        m.exploding->updateAll(kStep);
        const double particles = threadCpuMs();
        m.screen->update(kStep);
        const double updated = threadCpuMs();
        gfxRenderer* renderer = gfxRenderer::getInstance();
        renderer->beginScene();
        renderer->clear(0, 0, 0, 1);
        m.screen->draw();
        renderer->endScene();
        const double drawn = threadCpuMs();
        if (particlesMs)
            *particlesMs = particles - start;
        if (updateMs)
            *updateMs = updated - particles;
        if (drawMs)
            *drawMs = drawn - updated;
    }

    // A quad the frame queued in the sprites' vertex format: its corners, texture and blend pair.
    struct sCapturedQuad
    {
        sSpriteVertex vertices[4];
        std::string texture;
        uint32_t srcBlend = 5;
        uint32_t dstBlend = 6;
    };

    // The frame's quads from the device log; the particle library's draws (another vertex
    // format) are counted apart.
    void scanLog(const std::vector<sRecordedCall>& log, const std::map<const void*, std::string>& names, std::vector<sCapturedQuad>& quads,
                 size_t& otherDraws)
    {
        const void* texture = nullptr;
        uint32_t srcBlend = 5, dstBlend = 6;
        for (const sRecordedCall& call : log)
        {
            if (call.call == eDeviceCall::kSetTexture && !call.args.empty() && call.args[0] == 0)
                texture = call.object;
            else if (call.call == eDeviceCall::kSetRenderState && call.args.size() == 2)
            {
                if (call.args[0] == static_cast<uint32_t>(eRenderState::kSrcBlend))
                    srcBlend = call.args[1];
                else if (call.args[0] == static_cast<uint32_t>(eRenderState::kDestBlend))
                    dstBlend = call.args[1];
            }
            else if (call.call == eDeviceCall::kDrawIndexedPrimitiveUP && !call.args.empty() && call.args.back() == sizeof(sSpriteVertex))
            {
                const size_t count = call.vertices.size() / sizeof(sSpriteVertex) / 4;
                for (size_t q = 0; q < count; ++q)
                {
                    sCapturedQuad quad;
                    std::memcpy(quad.vertices, call.vertices.data() + q * 4 * sizeof(sSpriteVertex), sizeof(quad.vertices));
                    auto name = names.find(texture);
                    quad.texture = name == names.end() ? "" : name->second;
                    quad.srcBlend = srcBlend;
                    quad.dstBlend = dstBlend;
                    quads.push_back(quad);
                }
            }
            else if (call.call == eDeviceCall::kDrawIndexedPrimitiveUP || call.call == eDeviceCall::kDrawPrimitiveUP ||
                     call.call == eDeviceCall::kDrawPrimitive || call.call == eDeviceCall::kDrawIndexedPrimitive)
                ++otherDraws;
        }
    }

    // The device texture of every picture the resource manager holds, by name.
    std::map<const void*, std::string> textureNames(cResourceManager& resources)
    {
        std::set<std::string> names;
        resources.getResourceNames(names);
        std::map<const void*, std::string> out;
        for (const std::string& name : names)
            if (name.ends_with(".raw") || name.ends_with(".png"))
                if (cTexture* texture = resources.getTexture(name))
                {
                    out[texture->getDeviceTexture()] = name;
                    texture->release();
                }
        return out;
    }

    template <class Frame>
    double wallPerFrame(Frame&& step, cGraphics& graphics)
    {
        for (int i = 0; i < 10; ++i)
            step();
        finishDevice(graphics);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kGlFrames; ++i)
            step();
        finishDevice(graphics);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kGlFrames;
    }

    int run()
    {
        const std::filesystem::path folder = benchgame::makeProgramFolder("mission");
        if (folder.empty() || !writeFolder(folder))
            return 1;

        std::vector<double> particlesSamples, updateSamples, drawSamples;
        std::vector<sCapturedQuad> quads;
        size_t otherDraws = 0, enemies = 0, towers = 0, bullets = 0;
        int particles = 0;
        // CPU over the recording device.
        {
            sMission m;
            if (!enterMission(m, folder, true))
                return 1;
            fillBattle(m);
            for (int i = 0; i < kWarmUpFrames; ++i)
                frame(m, nullptr, nullptr, nullptr);
            for (int i = 0; i < kFrames; ++i)
            {
                double p = 0, u = 0, d = 0;
                frame(m, &p, &u, &d);
                particlesSamples.push_back(p);
                updateSamples.push_back(u);
                drawSamples.push_back(d);
            }
            enemies = getEnemyManager()->getEnemies().size();
            towers = getTowersManager()->getTowers().size();
            bullets = getBulletsManager()->getBullets().size();
            particles = m.exploding->getParticleCount();
            const auto names = textureNames(*m.resources);
            m.recorder->setLogging(true);
            m.recorder->setCaptureData(true);
            m.recorder->clearLog();
            frame(m, nullptr, nullptr, nullptr);
            scanLog(m.recorder->getLog(), names, quads, otherDraws);
            m.recorder->setLogging(false);
        }

        // GL: whole frames against their quads straight into the renderer.
        double missionMs = 1e9, directMs = 1e9;
        uint32_t missionCalls = 0, directCalls = 0;
        {
            sMission m;
            if (!enterMission(m, folder, false))
                return 1;
            fillBattle(m);
            std::vector<sSpriteDrawState> direct(quads.size());
            std::vector<cTexture*> held;
            for (size_t i = 0; i < quads.size(); ++i)
            {
                std::copy(std::begin(quads[i].vertices), std::end(quads[i].vertices), direct[i].m_vertices);
                if (!quads[i].texture.empty())
                    if ((direct[i].m_texture = m.resources->getTexture(quads[i].texture)))
                        held.push_back(direct[i].m_texture);
                direct[i].m_srcBlend = quads[i].srcBlend;
                direct[i].m_dstBlend = quads[i].dstBlend;
            }
            gfxRenderer* renderer = gfxRenderer::getInstance();
            const uint32_t before = renderer->getDrawCallCount();
            frame(m, nullptr, nullptr, nullptr);
            missionCalls = renderer->getDrawCallCount() - before;
            auto plain = [&] {
                renderer->beginScene();
                renderer->clear(0, 0, 0, 1);
                for (const sSpriteDrawState& quad : direct)
                    renderer->addQuad(quad);
                renderer->endScene();
            };
            const uint32_t plainBefore = renderer->getDrawCallCount();
            plain();
            directCalls = renderer->getDrawCallCount() - plainBefore;
            // The two alternate round by round so that a busy machine weighs on both alike.
            for (int round = 0; round < kRounds; ++round)
            {
                missionMs = std::min(missionMs, wallPerFrame(
                                                    [&] {
                                                        frame(m, nullptr, nullptr, nullptr);
                                                        m.graphics->present();
                                                    },
                                                    *m.graphics));
                directMs = std::min(directMs, wallPerFrame(
                                                  [&] {
                                                      plain();
                                                      m.graphics->present();
                                                  },
                                                  *m.graphics));
            }
            for (cTexture* texture : held)
                texture->release();
        }
        std::filesystem::remove_all(folder);

        const sStats p = stats(particlesSamples), u = stats(updateSamples), d = stats(drawSamples);
        std::printf("A busy battle on the first mission (default content), %dx%d: %zu enemies, %zu towers, %zu bullets, %d live particles; %d frames "
                    "of 1/60 s\n",
                    kWidth, kHeight, enemies, towers, bullets, particles, kFrames);
        std::printf("CPU per frame over a recording device: cGame::update %.3f ms (p99 %.3f), cGame::draw %.3f ms (p99 %.3f), together %.3f ms "
                    "(goal: under 2 ms); the particles' update beside them %.3f ms (p99 %.3f)\n",
                    u.mean, u.p99, d.mean, d.p99, u.mean + d.mean, p.mean, p.p99);
        std::printf("GL frame (update, particles, drawing, present): %.3f ms (%u draw calls); the frame's %zu sprite quads straight into the renderer "
                    "%.3f ms (%u draw calls; %zu particle draws not replayed); ratio %.3f (goal: within 1.1)\n",
                    missionMs, missionCalls, quads.size(), directMs, directCalls, otherDraws, directMs > 0.0 ? missionMs / directMs : 0.0);
        return 0;
    }
}

int main()
{
    return benchgame::runReportingDeviceErrors(run);
}
