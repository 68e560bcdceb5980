// The engine object's life: the program file and window class name, the single-instance rule,
// and the services built and deleted in their fixed orders.
#include "engineimpl.h"

#include "config/constants.h"
#include "config/settings.h"
#include "config/stringmanager.h"
#include "debug.h"
#include "engine/framelogic.h"
#include "engine/reportsystem.h"
#include "engine/store.h"
#include "engine/timer.h"
#include "file/filemanagerimpl.h"
#include "graphics/graphics.h"
#include "input/input.h"
#include "instancelock.h"
#include "logic/achievements.h"
#include "platform/folders.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "resource/resourcemanager.h"
#include "sound/soundmanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <climits>
#include <cstdlib>
#include <cwctype>
#include <unistd.h>

namespace Engine
{
    // One function per service, so that a caller of the cEngine constructor can swap any of them.
    // Most return an owning pointer kept in a member; the store, achievements and report system
    // come as raw pointers that build passes straight to their setters.
    sServiceMakers defaultServiceMakers()
    {
        sServiceMakers makers;
        makers.fileManager = [](const std::wstring& appFolder, const PackFilter& filter) {
            return std::make_unique<cFileManager>(appFolder, "pack", readApplicationDirectory, filter);
        };
        makers.resourceManager = [] { return std::make_unique<cResourceManager>(); };
        makers.constants = [] { return std::make_unique<cConstants>("sys/constants.xml"); };
        makers.settings = [] { return std::make_unique<cSettings>("sys/settings.xml"); };
        makers.window = [](const std::wstring& appFolder) {
            sEngineWindowDesc desc;
            // The title comes from the constants, so this maker relies on build having made them
            // first. Without them the description's own title stays.
            if (iConstants* constants = iConstants::getInstance())
                constants->getWString("game", "window_title", desc.title);
            desc.iconPath = wideToUtf8(appFolder) + "data/sys/icon.bmp";
            return createEngineWindow(desc);
        };
        makers.graphics = [](iWindow& window) { return std::make_unique<cGraphics>(window); };
        makers.input = [](iWindow& window) { return std::make_unique<cInput>(&window); };
        makers.timer = [] { return std::make_unique<cTimer>(); };
        makers.soundManager = [] { return std::make_unique<cSoundManager>(); };
        makers.logic = [] { return std::make_unique<cLogic>(); };
        makers.stringManager = [] { return std::make_unique<cStringManager>(); };
        makers.store = []() -> cInAppPurchase* { return new cDummyInAppPurchase; };
        makers.achievements = [] { return new cAchievementsSystem; };
        makers.reportSystem = []() -> iReportSystem* { return new cReportSystem; };
        return makers;
    }

    // Gives the path of the running program, or an empty string on failure. An empty path leads to
    // an empty class name, and build then skips the single-instance rule.
    std::string readProgramFile()
    {
        std::string path(PATH_MAX, '\0');
        const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n <= 0)
            return std::string();
        // readlink writes no terminator and returns the length, so the string is cut to it;
        // otherwise the rest of the buffer would remain as zero characters.
        path.resize(static_cast<size_t>(n));
        return path;
    }

    // Uses only the file's own name: /opt/games/Demo gives the prefix followed by demo. A path
    // with no slash, or with nothing after the last one, gives an empty name.
    std::wstring makeWindowClassName(const std::string& programFile)
    {
        const size_t slash = programFile.rfind('/');
        if (slash == std::string::npos || slash + 1 == programFile.size())
            return std::wstring();
        std::wstring name = L"Vornlake_" + utf8ToWide(programFile.substr(slash + 1));
        // Lower-cases the prefix as well, so names that differ only in case come out the same.
        for (wchar_t& c : name)
            c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
        return name;
    }

    cEngine::cEngine(ApplicationDesc& desc, const sServiceMakers& makers)
    {
        onInit = desc.onInit;
        onDeinit = desc.onDeinit;
        userData = desc.userData;
        m_instanceHandle = desc.instanceHandle;
        m_window = desc.windowHandle;
        // Kept as a pointer because destroyServices may clear the window handle in it. The
        // descriptor must therefore outlive an engine that made its own window.
        m_desc = &desc;
        // A constructor that throws gets no destructor call, so the services built so far are
        // taken down here, in the same order as in a normal end.
        try
        {
            build(desc, makers);
        }
        catch (...)
        {
            destroyServices();
            throw;
        }
    }

    void cEngine::build(ApplicationDesc& desc, const sServiceMakers& makers)
    {
        platform::returnLargeBlocksWhenFreed();
        const std::wstring className = makeWindowClassName(readProgramFile());
        // Comes before any service is made, so a second start ends without having opened files or
        // a window.
        if (desc.singleInstance && !className.empty())
        {
            const std::string lockPath = cInstanceLock::pathFor(className);
            m_lock = std::make_unique<cInstanceLock>();
            // Only a lock held by another start ends this one; any other outcome lets the game go
            // on.
            if (m_lock->acquire(lockPath) == cInstanceLock::eResult::kHeld)
            {
                cInstanceLock::askHolderToRaise(lockPath);
                debugLog("(II) The game is running already; this start ends here.");
                // Ends the process without unwinding, so the half-built engine's destructor does
                // not run. At this point the lock object is all it has made.
                std::exit(0);
            }
        }

        const std::wstring appFolder = platform::getProgramFolder() + utf8ToWide(desc.appSubFolder);
        m_fileManager = makers.fileManager(appFolder, desc.packFilter);
        m_resourceManager = makers.resourceManager();
        m_constants = makers.constants();
        m_settings = makers.settings();
        // A window supplied by the caller is used but not owned. Otherwise one is made, owned and
        // written back to the descriptor, and only then is windowClassName set.
        if (!m_window)
        {
            m_ownedWindow = makers.window(appFolder);
            m_window = m_ownedWindow.get();
            desc.windowHandle = m_window;
            windowClassName = className;
        }
        // Graphics and input are handed the window by reference, so it has to exist by now and
        // must outlast them.
        m_graphics = makers.graphics(*m_window);
        m_input = makers.input(*m_window);
        m_timer = makers.timer();
        // With noSound the member stays null, so users of the sound manager have to test for it.
        if (!desc.noSound)
            m_soundManager = makers.soundManager();
        m_logic = makers.logic();
        m_stringManager = makers.stringManager();
        setStore(makers.store());
        setAchievementsSystem(makers.achievements());
        setReportSystem(makers.reportSystem());
    }

    // Also serves a build that stopped halfway, since resetting an empty pointer does nothing. The
    // frame logic goes first, while the services it may use still exist, and the files go after
    // the resources, settings and constants.
    void cEngine::destroyServices()
    {
        m_logic.reset();
        m_stringManager.reset();
        m_soundManager.reset();
        m_timer.reset();
        m_input.reset();
        m_graphics.reset();
        m_settings.reset();
        m_constants.reset();
        m_resourceManager.reset();
        m_fileManager.reset();
        setStore(nullptr);
        setAchievementsSystem(nullptr);
        setReportSystem(nullptr);
        if (m_ownedWindow)
        {
            // The descriptor must not keep pointing at a window that is gone.
            if (m_desc->windowHandle == m_ownedWindow.get())
                m_desc->windowHandle = nullptr;
            // The window goes after graphics and input, which were built on it.
            m_ownedWindow.reset();
            m_window = nullptr;
        }
        windowClassName.clear();
    }

    cEngine::~cEngine()
    {
        destroyServices();
        // The lock is given up last, so a new start finds it held until this engine's services
        // have ended.
        m_lock.reset();
    }

    // The caller owns the engine and ends it with delete.
    iEngine* createEngine(ApplicationDesc& desc)
    {
        return new cEngine(desc);
    }
}
