// Fuzzes the mission save's reader: the bytes are a save file loaded into the first mission of
// the default content (the content the build made beside the program, its textures on a
// recording device), with a hero in the deck. Nothing may crash or hang; a refused file leaves a mission that restarts.
#include "fuzzfolders.h"

#include "../game/common/gamestatekit.h"

#include "common/appsettings.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/shellaccess.h"
#include "common/tutorialmanager.h"
#include "common/worldtable.h"
#include "config/constants.h"
#include "config/settings.h"
#include "controls/notification.h"
#include "device/recordingdevice.h"
#include "effects/emitters/explodingmanager.h"
#include "events/eventsstore.h"
#include "file/filemanagerimpl.h"
#include "file/resource.h"
#include "game/enemies/enemymanager.h"
#include "game/mission/missionsave_records.h"
#include "game/mission/missionscreen.h"
#include "gfx/gfxrenderer.h"
#include "graphics/graphics.h"
#include "platform/window.h"
#include "random.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace
{
    namespace fs = std::filesystem;

    struct sMission
    {
        std::unique_ptr<Engine::cFileManager> files;
        std::unique_ptr<Engine::cConstants> constants;
        std::unique_ptr<Engine::cSettings> settings;
        std::unique_ptr<Engine::iWindow> window;
        std::unique_ptr<Engine::cResourceManager> resources;
        std::unique_ptr<Engine::cGraphics> graphics;
        std::unique_ptr<cExplodingManager> exploding;
        std::unique_ptr<cGameState> state;
        std::unique_ptr<cNotification> notification;
        std::unique_ptr<cGameSoundManager> sounds;
        std::unique_ptr<cEventsStore> events;
        std::unique_ptr<cMissionScreen> screen;
    };

    // A window of the logical size with no system window behind it: the recording device draws
    // nowhere, and no display library is loaded.
    class cNoWindow : public Engine::iWindow
    {
    public:
        void setTitle(const std::wstring&) override {}
        bool setIcon(const std::string&) override { return true; }
        void setClientSize(int, int) override {}
        void setPosition(int, int) override {}
        bool setFullscreenDesktop(bool) override { return false; }
        void show() override {}
        void restore() override {}
        void raise() override {}
        bool isMinimized() const override { return false; }
        bool isFullscreen() const override { return false; }
        bool getClientRect(Engine::sWindowRect& rect) const override { return fill(rect); }
        bool getWindowRect(Engine::sWindowRect& rect) const override { return fill(rect); }
        bool getFrameSize(Engine::sWindowRect& frame) const override
        {
            frame = Engine::sWindowRect();
            return true;
        }
        void getDrawableSize(int& width, int& height) const override
        {
            width = 960;
            height = 640;
        }
        void* getNativeHandle() const override { return nullptr; }

    private:
        static bool fill(Engine::sWindowRect& rect)
        {
            rect = Engine::sWindowRect();
            rect.right = 960;
            rect.bottom = 640;
            return true;
        }
    };

    sMission* g_mission = nullptr;

    // Everything the mission made, in the order the tests end it, when the process ends.
    void endMission()
    {
        sMission* m = g_mission;
        g_mission = nullptr;
        if (!m)
            return;
        if (m->screen)
            m->screen->unloadAll();
        m->screen.reset();
        clearHierarchies();
        cEnemyManager::resetUnitTables();
        setGameSoundManager(nullptr);
        m->sounds.reset();
        setEventsStore(nullptr);
        m->events.reset();
        setNotification(nullptr);
        m->notification.reset();
        gamestatetest::endGameState(m->state);
        setExplodingManager(nullptr);
        m->exploding.reset();
        clearWorldTable();
        resetAppSettings();
        gfxRenderer::destroyInstance();
        delete m;
    }

    // Every texture, font, sound and animation loaded so far keeps one more use for the process:
    // the restart after each input finds them loaded instead of decoding the images again (the
    // save's reader never reads them). The resource manager's end deletes them.
    void holdAssets(Engine::cResourceManager& resources)
    {
        static std::set<Engine::iResource*> s_held;
        std::set<std::string> names;
        resources.getResourceNames(names);
        for (const std::string& name : names)
        {
            Engine::iResource* resource = resources.findResource(name);
            if (!resource || s_held.count(resource))
                continue;
            const int type = resource->getType();
            if (type == Engine::kResourceTexture || type == Engine::kResourceFont || type == Engine::kResourceSound || type == Engine::kResourceAnimation)
            {
                resource->addRef();
                s_held.insert(resource);
            }
        }
    }

    // The first mission of the default content, built once per process.
    cMissionScreen* mission()
    {
        static sMission* s_mission = [] {
            const fs::path root = fuzzfolders::makeGameFolders("fuzz-missionsave", "app_directory=\"fuzz-missionsave\"");
            // The default content the build made: <build>/data beside <build>/tests/fuzz/.
            const fs::path data = fs::canonical("/proc/self/exe").parent_path() / "../../data";
            fs::remove(root / "app/data/sys/constants.xml");
            fs::remove_all(root / "app/data");
            fs::create_directory_symlink(fs::canonical(data), root / "app/data");
            auto* m = new sMission;
            m->files = std::make_unique<Engine::cFileManager>(Engine::utf8ToWide((root / "app").string() + "/"), "pack",
                                                              Engine::readApplicationDirectory);
            m->constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
            m->settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
            m->window = std::make_unique<cNoWindow>();
            m->resources = std::make_unique<Engine::cResourceManager>();
            m->graphics = std::make_unique<Engine::cGraphics>(*m->window, [](Engine::iWindow&, int width, int height, std::string&) {
                auto device = std::make_unique<Engine::cRecordingDevice>(width, height);
                device->setLogging(false);
                return device;
            });
            gfxRenderer::getInstance()->init(20000, 960, 640);
            readAppSettings();
            m->exploding = std::make_unique<cExplodingManager>();
            setExplodingManager(m->exploding.get());
            m->state = std::make_unique<cGameState>();
            setGameState(m->state.get());
            m->state->load();
            loadWorldTable(m->state.get());
            m->notification = std::make_unique<cNotification>();
            setNotification(m->notification.get());
            m->sounds = std::make_unique<cGameSoundManager>();
            setGameSoundManager(m->sounds.get());
            m->events = std::make_unique<cEventsStore>();
            setEventsStore(m->events.get());
            if (cTutorialManager* tutorials = getTutorialManager())
                for (int id = 0; id < 32; ++id)
                    tutorials->setEnabled(id, false);
            // A hero in the deck's first slot: the towers bar shows its price button, and a save's
            // deck record replaces a filled slot (an empty one builds no button).
            m->state->setSlotHeroTower(1, cHeroTowerProperties(0, 0.0f, 0, 1, nullptr));
            m->state->setCurrentWorld(0);
            m->state->setCurrentMission(0);
            Engine::srand15(1);
            m->screen = std::make_unique<cMissionScreen>();
            m->screen->enter();
            for (int i = 0; i < 100000 && !m->screen->loadPending(); ++i)
            {
            }
            if (!m->screen->isLoaded())
                std::fprintf(stderr, "fuzz_missionsave: the default mission did not load (build the program's data first)\n");
            g_mission = m;
            std::atexit(endMission);
            return m;
        }();
        return g_mission && s_mission->screen && s_mission->screen->isLoaded() ? s_mission->screen.get() : nullptr;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cMissionScreen* screen = mission();
    if (!screen)
        return 0;
    if (loadMissionSaveFrom(data, size))
    {
        // A resumed mission runs a few frames of its battle.
        screen->setPaused(false);
        for (int frame = 0; frame < 3; ++frame)
            screen->update(1.0f / 30.0f);
    }
    // The sweep lists every resource, which costs more than most inputs: after the first few
    // inputs it finds nothing new, so it runs on every 64th only.
    static unsigned s_inputs = 0;
    const bool sweep = s_inputs++ % 64 == 0;
    if (sweep)
        holdAssets(*g_mission->resources);
    screen->restartMission();
    if (sweep)
        holdAssets(*g_mission->resources);
    return 0;
}
