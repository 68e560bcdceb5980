// A busy battle on the mission screen with the default content: the first mission of the first
// world, unpaused, with 200 more enemies on its roads (tough and slow, so they stay), 40 towers,
// about 300 bullets in flight and about 2,000 live particles of the battle's explosions, at the
// game size (960x640) under SDL's offscreen driver, seeded. Reports this thread's CPU per frame of
// the mission screen's update and of its drawing over a recording device (no GL work; the
// particle library's update, which the shell runs beside the screen, apart), and then, over GL,
// the wall time of a whole frame against the same quads (captured from a frame) queued straight
// into the renderer; and the CPU once more with four times the towers and bullets. Goals: update
// and drawing under 2 ms of CPU, at either scale; the frame within 1.1 of the plain quads.
//   --cpu     only the CPU figures (no GL run), for a profiler
//   --draws   also the captured frame's device draws by texture and blend pair: how many, with how
//             many quads, most first
#include "benchgame.h"

#include "common/appsettings.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/pointer.h"
#include "common/shellaccess.h"
#include "common/towershierarchy.h"
#include "common/tutorialmanager.h"
#include "common/worldtable.h"
#include "config/constants.h"
#include "config/settings.h"
#include "controls/notification.h"
#include "effects/emitters/emitter.h"
#include "ember/emberparticles.h"
#include "effects/emitters/explodingmanager.h"
#include "effects/emitters/particlerecord.h"
#include "ember/emberparticlefile.h"
#include "ember/embershape.h"
#include "game/mission/missionscreen.h"
#include "gfx/gfxparticledevice.h"
#include "events/eventsstore.h"
#include "file/filemanagerimpl.h"
#include "game/bullets/bulletbase.h"
#include "game/bullets/bulletsmanager.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/enemies/unitmodifiers.h"
#include "common/gamesoundmanager.h"
#include "game/towers/gun.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/world.h"
#include "gfx/gfxrenderer.h"
#include "graphics/graphics.h"
#include "device/recordingdevice.h"
#include "ui/dialogsmanager.h"
#include "input/input.h"
#include "logic/profile.h"
#include "logic/properties.h"
#include "motion/path.h"
#include "platform/window.h"
#include "random.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "textencoding.h"
#include "clock.h"
#include "xml/appdirectory.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>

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
    constexpr int kRounds = 5;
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
        // The towers and bullets are this many times kTowers and kBullets.
        int scale = 1;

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
        m.files = std::make_unique<cFileManager>(utf8ToWide(folder.string() + "/app/"), "pack",
                                                 readApplicationDirectory);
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

    // Keeps the towers standing and about kBullets (times the scale) bullets in flight: shots of the towers' bullet types at the enemies.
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
        for (size_t i = bullets->getBullets().size(); i < kBullets * static_cast<size_t>(m.scale); ++i)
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
        // Towers anywhere on the field, at seeded points, until there are 40 (times the scale).
        const int towers = kTowers * m.scale;
        if (cTowersHierarchy* hierarchy = getTowersHierarchy(world->getWorldNumber()))
            for (int i = 0; i < 50 * towers && static_cast<int>(getTowersManager()->getTowers().size()) < towers; ++i)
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

    // The game's clock: a frame is 1/60 s to everything timed in the game (the renderer's frame
    // rate among them, which holds effects back below 20 a second), however long GL takes.
    cManualClock s_clock;

    // One frame as the shell runs it: input, the particles, the screen's update and drawing.
    void frame(sMission& m, double* particlesMs, double* updateMs, double* drawMs)
    {
        s_clock.advanceMicroseconds(16667);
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

    // CPU per frame of the busy battle over the recording device, and what it held at the end.
    struct sCpuRun
    {
        std::vector<double> particles, update, draw;
        size_t enemies = 0, towers = 0, bullets = 0;
        int liveParticles = 0;
    };

    void measureCpu(sMission& m, sCpuRun& out)
    {
        fillBattle(m);
        for (int i = 0; i < kWarmUpFrames; ++i)
            frame(m, nullptr, nullptr, nullptr);
        for (int i = 0; i < kFrames; ++i)
        {
            double p = 0, u = 0, d = 0;
            frame(m, &p, &u, &d);
            out.particles.push_back(p);
            out.update.push_back(u);
            out.draw.push_back(d);
        }
        out.enemies = getEnemyManager()->getEnemies().size();
        out.towers = getTowersManager()->getTowers().size();
        out.bullets = getBulletsManager()->getBullets().size();
        out.liveParticles = m.exploding->getParticleCount();
    }

    // A quad the frame drew, in the sprites' vertex format and corner order (the particle
    // library's short vertices have the same layout): its texture by name, its blend pair and
    // whether the particle device drew it. A quad with a projection marks a projection change.
    struct sCapturedQuad
    {
        sSpriteVertex vertices[4];
        std::string texture;
        uint32_t srcBlend = 5;
        uint32_t dstBlend = 6;
        bool particle = false;
        std::vector<float> projection;
    };

    // What one frame drew: its quads in drawing order, the device's draws and the particles'
    // share of them, and the particle quads' pixels on the screen.
    struct sCapturedFrame
    {
        std::vector<sCapturedQuad> quads;
        size_t draws = 0;
        size_t particleDraws = 0;
        size_t particleQuads = 0;
        double particlePixels = 0.0;
    };

    // The area in pixels of a quad (corners in drawing order around it) under the projection,
    // clipped to the screen.
    double screenArea(const sSpriteVertex (&corners)[4], const std::vector<float>& projection)
    {
        std::vector<std::pair<double, double>> polygon;
        for (const sSpriteVertex& v : corners)
        {
            double x = v.m_x, y = v.m_y;
            if (projection.size() == 16)
            {
                // Row vectors times the matrix, then the viewport.
                const double cx = v.m_x * projection[0] + v.m_y * projection[4] + projection[12];
                const double cy = v.m_x * projection[1] + v.m_y * projection[5] + projection[13];
                x = (cx + 1.0) * 0.5 * kWidth;
                y = (1.0 - cy) * 0.5 * kHeight;
            }
            polygon.emplace_back(x, y);
        }
        // Clipped against the four sides of the screen in turn.
        const double limits[4] = {0.0, static_cast<double>(kWidth), 0.0, static_cast<double>(kHeight)};
        for (int side = 0; side < 4 && !polygon.empty(); ++side)
        {
            auto coordinate = [side](const std::pair<double, double>& p) { return side < 2 ? p.first : p.second; };
            auto inside = [&](const std::pair<double, double>& p) { return side % 2 == 0 ? coordinate(p) >= limits[side] : coordinate(p) <= limits[side]; };
            std::vector<std::pair<double, double>> out;
            for (size_t i = 0; i < polygon.size(); ++i)
            {
                const auto& a = polygon[i];
                const auto& b = polygon[(i + 1) % polygon.size()];
                if (inside(a))
                    out.push_back(a);
                if (inside(a) != inside(b))
                {
                    const double t = (limits[side] - coordinate(a)) / (coordinate(b) - coordinate(a));
                    out.emplace_back(a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t);
                }
            }
            polygon.swap(out);
        }
        double twice = 0.0;
        for (size_t i = 0; i < polygon.size(); ++i)
        {
            const auto& a = polygon[i];
            const auto& b = polygon[(i + 1) % polygon.size()];
            twice += a.first * b.second - b.first * a.second;
        }
        return std::fabs(twice) * 0.5;
    }

    // The frame's quads from the device log: the renderer's batches (drawn from memory; a batch
    // of a particle texture holds particle quads) and the particle device's quads drawn from its
    // vertex buffer (four vertices a quad).
    sCapturedFrame scanLog(const std::vector<sRecordedCall>& log, const std::map<const void*, std::string>& names)
    {
        sCapturedFrame frame;
        const void* texture = nullptr;
        uint32_t srcBlend = 5, dstBlend = 6;
        std::vector<float> projection;
        for (const sRecordedCall& call : log)
        {
            if (call.call == eDeviceCall::kSetTexture && !call.args.empty() && call.args[0] == 0)
                texture = call.object;
            else if (call.call == eDeviceCall::kSetTransform && !call.args.empty() && call.args[0] == static_cast<uint32_t>(eTransform::kProjection))
            {
                projection = call.matrix;
                sCapturedQuad marker;
                marker.projection = projection;
                frame.quads.push_back(marker);
            }
            else if (call.call == eDeviceCall::kSetRenderState && call.args.size() == 2)
            {
                if (call.args[0] == static_cast<uint32_t>(eRenderState::kSrcBlend))
                    srcBlend = call.args[1];
                else if (call.args[0] == static_cast<uint32_t>(eRenderState::kDestBlend))
                    dstBlend = call.args[1];
            }
            else if (call.call == eDeviceCall::kDrawIndexedPrimitiveUP || call.call == eDeviceCall::kDrawIndexedPrimitive ||
                     call.call == eDeviceCall::kDrawPrimitiveUP || call.call == eDeviceCall::kDrawPrimitive)
            {
                ++frame.draws;
                auto name = names.find(texture);
                // The particle device draws from its vertex buffer, or hands quads of the sprites'
                // layout to the renderer's batches, drawn with the particles' own textures.
                const bool batched = name != names.end() && name->second.starts_with("particles:");
                const bool particle = call.call == eDeviceCall::kDrawIndexedPrimitive || batched;
                const bool sprites = call.call == eDeviceCall::kDrawIndexedPrimitiveUP && !call.args.empty() && call.args.back() == sizeof(sSpriteVertex);
                if (particle)
                    ++frame.particleDraws;
                if (!particle && !sprites)
                    continue;
                const size_t count = call.vertices.size() / sizeof(sSpriteVertex) / 4;
                for (size_t q = 0; q < count; ++q)
                {
                    sCapturedQuad quad;
                    sSpriteVertex v[4];
                    std::memcpy(v, call.vertices.data() + q * 4 * sizeof(sSpriteVertex), sizeof(v));
                    if (particle && !batched)
                    {
                        // The particle quad goes round its corners; sprites keep top-left,
                        // top-right, bottom-left, bottom-right.
                        const sSpriteVertex ordered[4] = {v[0], v[1], v[3], v[2]};
                        std::copy(std::begin(ordered), std::end(ordered), quad.vertices);
                        ++frame.particleQuads;
                        frame.particlePixels += screenArea(v, projection);
                    }
                    else if (particle)
                    {
                        // A batched particle quad is in the sprites' order: its corners go round
                        // as 0, 1, 3, 2.
                        std::copy(std::begin(v), std::end(v), quad.vertices);
                        const sSpriteVertex around[4] = {v[0], v[1], v[3], v[2]};
                        ++frame.particleQuads;
                        frame.particlePixels += screenArea(around, projection);
                    }
                    else
                        std::copy(std::begin(v), std::end(v), quad.vertices);
                    quad.texture = name == names.end() ? "" : name->second;
                    quad.srcBlend = srcBlend;
                    quad.dstBlend = dstBlend;
                    quad.particle = particle;
                    frame.quads.push_back(quad);
                }
            }
        }
        return frame;
    }

    // The device texture of every picture the resource manager holds and of every particle
    // texture of the effects loaded so far, by name.
    std::map<const void*, std::string> textureNames(cResourceManager& resources, cExplodingManager& exploding)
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
        for (const auto& [name, record] : exploding.getRecords())
        {
            auto* file = dynamic_cast<EmberParticles::CEmberFile*>(record->m_file.get());
            if (!file)
                continue;
            for (int s = 0; s < file->GetNumShapes(); ++s)
            {
                const EmberParticles::CEmberParticleShape& shape = file->GetShape(s);
                for (int f = 0; f < shape.GetNumFrames(); ++f)
                    if (auto* texture = dynamic_cast<EmberParticles::CTexture_D3D8*>(shape.GetFrame(f).m_pTexture))
                        out.emplace(texture->getTexture(), "particles:" + name + "/" + std::to_string(record->m_variantIndex) + "/" +
                                                               std::to_string(s) + "/" + std::to_string(f));
            }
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

    double median(std::vector<double> samples)
    {
        if (samples.empty())
            return 0.0;
        std::sort(samples.begin(), samples.end());
        return samples[samples.size() / 2];
    }

    // The captured frame drawn plainly: sprite quads queued straight into the renderer, each run
    // of particle quads of one texture and blend pair in one draw from memory, projections set
    // where the frame set them.
    class cPlainFrame
    {
    public:
        cPlainFrame(const sCapturedFrame& frame, cResourceManager& resources, cExplodingManager& exploding) : m_quads(frame.quads)
        {
            std::map<std::string, iTexture*> particleTextures;
            for (const auto& [texture, name] : textureNames(resources, exploding))
                particleTextures[name] = static_cast<iTexture*>(const_cast<void*>(texture));
            m_sprites.resize(m_quads.size());
            m_particleTextures.resize(m_quads.size(), nullptr);
            for (size_t i = 0; i < m_quads.size(); ++i)
            {
                const sCapturedQuad& quad = m_quads[i];
                if (quad.particle)
                {
                    auto found = particleTextures.find(quad.texture);
                    m_particleTextures[i] = found == particleTextures.end() ? nullptr : found->second;
                    m_missingTextures += m_particleTextures[i] ? 0 : 1;
                    continue;
                }
                std::copy(std::begin(quad.vertices), std::end(quad.vertices), m_sprites[i].m_vertices);
                if (!quad.texture.empty())
                    if ((m_sprites[i].m_texture = resources.getTexture(quad.texture)))
                        m_held.push_back(m_sprites[i].m_texture);
                m_sprites[i].m_srcBlend = quad.srcBlend;
                m_sprites[i].m_dstBlend = quad.dstBlend;
            }
            for (uint16_t q = 0; q < kRunQuads; ++q)
            {
                const uint16_t v = static_cast<uint16_t>(4 * q);
                const uint16_t six[6] = {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 1),
                                         static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3)};
                m_indices.insert(m_indices.end(), std::begin(six), std::end(six));
            }
        }

        ~cPlainFrame()
        {
            for (cTexture* texture : m_held)
                texture->release();
        }

        void draw(cGraphics& graphics)
        {
            gfxRenderer* renderer = gfxRenderer::getInstance();
            renderer->beginScene();
            renderer->clear(0, 0, 0, 1);
            for (size_t i = 0; i < m_quads.size();)
            {
                const sCapturedQuad& quad = m_quads[i];
                if (!quad.projection.empty())
                {
                    renderer->flush();
                    cMatrix4 projection;
                    std::copy(quad.projection.begin(), quad.projection.end(), &projection.m[0][0]);
                    graphics.getDevice()->setTransform(eTransform::kProjection, projection);
                    ++i;
                    continue;
                }
                if (!quad.particle)
                {
                    renderer->addQuad(m_sprites[i]);
                    ++i;
                    continue;
                }
                size_t end = i;
                while (end < m_quads.size() && end - i < kRunQuads && m_quads[end].particle && m_quads[end].texture == quad.texture &&
                       m_quads[end].srcBlend == quad.srcBlend && m_quads[end].dstBlend == quad.dstBlend)
                    ++end;
                m_run.clear();
                for (size_t k = i; k < end; ++k)
                    m_run.insert(m_run.end(), std::begin(m_quads[k].vertices), std::end(m_quads[k].vertices));
                renderer->flush();
                renderer->setTexture(m_particleTextures[i], 0);
                renderer->setAlphaBlend(true);
                renderer->setBlend(quad.srcBlend, quad.dstBlend);
                renderer->setVertexFormat(kSpriteVertexFormat);
                renderer->drawPrimitives(static_cast<uint32_t>(ePrimitiveType::kTriangleList), static_cast<uint32_t>(6 * (end - i)),
                                         sizeof(sSpriteVertex), m_run.data(), m_indices.data());
                i = end;
            }
            renderer->endScene();
        }

        // Particle quads whose texture this run did not load.
        size_t getMissingTextures() const { return m_missingTextures; }

    private:
        static constexpr size_t kRunQuads = 16384;
        size_t m_missingTextures = 0;
        const std::vector<sCapturedQuad>& m_quads;
        std::vector<sSpriteDrawState> m_sprites;
        std::vector<iTexture*> m_particleTextures;
        std::vector<cTexture*> m_held;
        std::vector<uint16_t> m_indices;
        std::vector<sSpriteVertex> m_run;
    };

    // The CPU figures of both scales.
    void printCpu(const sCpuRun& cpu, const sCpuRun& scaled)
    {
    const sStats p = stats(cpu.particles), u = stats(cpu.update), d = stats(cpu.draw);
    std::printf("A busy battle on the first mission (default content), %dx%d: %zu enemies, %zu towers, %zu bullets, %d live particles; %d frames "
                "of 1/60 s\n",
                kWidth, kHeight, cpu.enemies, cpu.towers, cpu.bullets, cpu.liveParticles, kFrames);
    std::printf("CPU per frame over a recording device: cGame::update %.3f ms (p99 %.3f), cGame::draw %.3f ms (p99 %.3f), together %.3f ms "
                "(goal: under 2 ms); the particles' update beside them %.3f ms (p99 %.3f)\n",
                u.mean, u.p99, d.mean, d.p99, u.mean + d.mean, p.mean, p.p99);
    const sStats sp = stats(scaled.particles), su = stats(scaled.update), sd = stats(scaled.draw);
    std::printf("With 4x towers and bullets (%zu towers, %zu bullets): cGame::update %.3f ms (p99 %.3f), cGame::draw %.3f ms (p99 %.3f), "
                "together %.3f ms (goal: under 2 ms); the particles' update beside them %.3f ms\n",
                scaled.towers, scaled.bullets, su.mean, su.p99, sd.mean, sd.p99, su.mean + sd.mean, sp.mean);
    }

    // What the command line asked for.
    struct sOptions
    {
        bool cpuOnly = false;
        bool draws = false;
    };
    sOptions s_options;

    // The frame's device draws by texture and blend pair, most first.
    void printDraws(const std::vector<sRecordedCall>& log, const std::map<const void*, std::string>& names)
    {
        struct sCount
        {
            size_t draws = 0;
            size_t quads = 0;
        };
        std::map<std::string, sCount> counts;
        const void* texture = nullptr;
        uint32_t srcBlend = 0, dstBlend = 0;
        for (const sRecordedCall& call : log)
        {
            if (call.call == eDeviceCall::kSetTexture && !call.args.empty() && call.args[0] == 0)
                texture = call.object;
            else if (call.call == eDeviceCall::kSetRenderState && call.args.size() == 2 && call.args[0] == static_cast<uint32_t>(eRenderState::kSrcBlend))
                srcBlend = call.args[1];
            else if (call.call == eDeviceCall::kSetRenderState && call.args.size() == 2 && call.args[0] == static_cast<uint32_t>(eRenderState::kDestBlend))
                dstBlend = call.args[1];
            else if (call.call == eDeviceCall::kDrawIndexedPrimitiveUP || call.call == eDeviceCall::kDrawIndexedPrimitive ||
                     call.call == eDeviceCall::kDrawPrimitiveUP || call.call == eDeviceCall::kDrawPrimitive)
            {
                const auto name = names.find(texture);
                sCount& count = counts[(name == names.end() ? std::string("(none)") : name->second) + " " + std::to_string(srcBlend) + "/" +
                                       std::to_string(dstBlend)];
                ++count.draws;
                count.quads += call.vertices.size() / sizeof(sSpriteVertex) / 4;
            }
        }
        std::vector<std::pair<std::string, sCount>> sorted(counts.begin(), counts.end());
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second.draws > b.second.draws; });
        std::printf("The frame's device draws by texture and blend pair (0/0: the pair set before the frame):\n");
        for (const auto& [name, count] : sorted)
            std::printf("  %4zu draws %6zu quads  %s\n", count.draws, count.quads, name.c_str());
    }

    // This process's peak resident memory in MB.
    double peakResidentMb()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<double>(usage.ru_maxrss) / 1024.0;
    }

    int run()
    {
        const std::filesystem::path folder = benchgame::makeProgramFolder("mission");
        if (folder.empty() || !writeFolder(folder))
            return 1;
        setClock(&s_clock);

        sCpuRun cpu, scaled;
        sCapturedFrame captured;
        // CPU over the recording device, and one frame's device calls.
        {
            sMission m;
            if (!enterMission(m, folder, true))
                return 1;
            measureCpu(m, cpu);
            const auto names = textureNames(*m.resources, *m.exploding);
            m.recorder->setLogging(true);
            m.recorder->setCaptureData(true);
            m.recorder->clearLog();
            frame(m, nullptr, nullptr, nullptr);
            captured = scanLog(m.recorder->getLog(), names);
            if (s_options.draws)
                printDraws(m.recorder->getLog(), names);
            m.recorder->setLogging(false);
        }
        // CPU again with four times the towers and bullets.
        {
            sMission m;
            m.scale = 4;
            if (!enterMission(m, folder, true))
                return 1;
            measureCpu(m, scaled);
        }

        const double recordingPeakMb = peakResidentMb();
        if (s_options.cpuOnly)
        {
            std::filesystem::remove_all(folder);
            setClock(nullptr);
            printCpu(cpu, scaled);
            return 0;
        }
        // GL: whole frames against the captured frame drawn plainly.
        std::vector<double> missionSamples, plainSamples;
        uint32_t missionCalls = 0, plainCalls = 0;
        {
            sMission m;
            if (!enterMission(m, folder, false))
                return 1;
            fillBattle(m);
            gfxRenderer* renderer = gfxRenderer::getInstance();
            cPlainFrame plain(captured, *m.resources, *m.exploding);
            const uint32_t before = renderer->getDrawCallCount();
            frame(m, nullptr, nullptr, nullptr);
            missionCalls = renderer->getDrawCallCount() - before;
            const uint32_t plainBefore = renderer->getDrawCallCount();
            plain.draw(*m.graphics);
            plainCalls = renderer->getDrawCallCount() - plainBefore;
            if (plain.getMissingTextures() > 0)
                std::fprintf(stderr, "%zu particle quads drawn without their texture (an effect the GL run had not loaded)\n", plain.getMissingTextures());
            // The two alternate round by round so that a busy machine weighs on both alike.
            for (int round = 0; round < kRounds; ++round)
            {
                missionSamples.push_back(wallPerFrame(
                    [&] {
                        frame(m, nullptr, nullptr, nullptr);
                        m.graphics->present();
                    },
                    *m.graphics));
                plainSamples.push_back(wallPerFrame(
                    [&] {
                        plain.draw(*m.graphics);
                        m.graphics->present();
                    },
                    *m.graphics));
            }
        }
        std::filesystem::remove_all(folder);
        setClock(nullptr);

        printCpu(cpu, scaled);
        const double missionMs = median(missionSamples), plainMs = median(plainSamples);
        std::printf("A frame: %zu device draws (%zu of them the particle device's), %zu particle quads covering %.1f Mpx (%.2f screens), "
                    "%zu sprite quads\n",
                    captured.draws, captured.particleDraws, captured.particleQuads, captured.particlePixels / 1e6,
                    captured.particlePixels / (static_cast<double>(kWidth) * kHeight),
                    static_cast<size_t>(std::count_if(captured.quads.begin(), captured.quads.end(),
                                                      [](const sCapturedQuad& q) { return !q.particle && q.projection.empty(); })));
        std::printf("GL frame (update, particles, drawing, present): median %.3f ms of %d rounds (%u renderer draws); the same quads drawn plainly "
                    "%.3f ms (%u draws); ratio %.3f (goal: within 1.1)\n",
                    missionMs, kRounds, missionCalls, plainMs, plainCalls, plainMs > 0.0 ? missionMs / plainMs : 0.0);
        std::printf("peak resident memory %.0f MB (goal: under 400 MB); %.0f MB before the GL run\n", peakResidentMb(), recordingPeakMb);
        return 0;
    }
}

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--cpu") == 0)
            s_options.cpuOnly = true;
        else if (std::strcmp(argv[i], "--draws") == 0)
            s_options.draws = true;
        else
        {
            std::fprintf(stderr, "usage: %s [--cpu] [--draws]\n", argv[0]);
            return 2;
        }
    }
    return benchgame::runReportingDeviceErrors(run);
}
