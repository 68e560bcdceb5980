// The engine object behind iEngine, for the engine library and its tests: the makers of its
// services (tests wrap them to watch the order), the program file and window class rules, and
// the class itself.
#pragma once

#include "engine/engine.h"
#include "platform/windowevents.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine
{
    class cAchievementsSystem;
    class cInAppPurchase;
    class cInput;
    class cSoundManager;
    class iConstants;
    class iFileManager;
    class iGraphics;
    class iLogic;
    class iReportSystem;
    class iResourceManager;
    class iSettings;
    class iStringManager;
    class iTime;
    class cInstanceLock;

    // How each service is made. The defaults make the real ones; each may throw its message.
    struct sServiceMakers
    {
        std::function<std::unique_ptr<iFileManager>(const std::wstring& appFolder, const PackFilter& filter)> fileManager;
        std::function<std::unique_ptr<iResourceManager>()> resourceManager;
        std::function<std::unique_ptr<iConstants>()> constants;
        std::function<std::unique_ptr<iSettings>()> settings;
        // The window takes its icon from the application folder's data, as the files do.
        std::function<std::unique_ptr<iWindow>(const std::wstring& appFolder)> window;
        std::function<std::unique_ptr<iGraphics>(iWindow& window)> graphics;
        std::function<std::unique_ptr<cInput>(iWindow& window)> input;
        std::function<std::unique_ptr<iTime>()> timer;
        std::function<std::unique_ptr<cSoundManager>()> soundManager;
        std::function<std::unique_ptr<iLogic>()> logic;
        std::function<std::unique_ptr<iStringManager>()> stringManager;
        std::function<cInAppPurchase*()> store;
        std::function<cAchievementsSystem*()> achievements;
        std::function<iReportSystem*()> reportSystem;
    };

    // The makers of the real services.
    sServiceMakers defaultServiceMakers();

    // The running program's file (UTF-8), from /proc/self/exe; empty when it cannot be read.
    std::string readProgramFile();
    // "vornlake_" and the program's file name, lower-cased; empty for a path without a folder
    // part or without a file name.
    std::wstring makeWindowClassName(const std::string& programFile);

    class cEngine : public iEngine, private iWindowEvents
    {
    public:
        // Takes the single-instance lock (a second start ends the process with 0 here), then
        // builds the services in their order. A service that throws ends construction after
        // everything built so far has been deleted again in the order of the destructor.
        explicit cEngine(ApplicationDesc& desc, const sServiceMakers& makers = defaultServiceMakers());
        // Deletes the services in their order, then the window, then gives the lock up.
        ~cEngine() override;

        cEngine(const cEngine&) = delete;
        cEngine& operator=(const cEngine&) = delete;

        // The start callback, then one window event per turn and a frame whenever none is
        // waiting, until the quit event; returns what the finish callback returned. A fault (an
        // exception) that leaves an event or a frame is traced, the finish callback runs (it saves
        // the profile), the last-error text says what happened, and kRunFault is returned. A fault
        // that leaves the finish callback after the quit ends the run the same way.
        int run() override;
        static constexpr int kRunFault = -1;
        // Alt+Enter: switches between window and full screen as the settings and constants allow,
        // then tells the fullscreenToggledCallback.
        void toggleFullscreen() override;
        // Handles window events without frame work until the quit event, which it takes.
        void processMessages() override;
        iWindow* getWindowHandle() const override { return m_window; }
        void* getInstanceHandle() const override { return m_instanceHandle; }
        // Asks the platform's network presence.
        bool isInternetConnected() override;

        // The window class name: "vornlake_" and the program's file name; empty until the
        // window exists.
        const std::wstring& getWindowClassName() const { return windowClassName; }
        // While paused or minimised the loop waits this long a turn instead of spinning.
        static constexpr uint32_t kIdleSleepMs = 5;

    private:
        void build(ApplicationDesc& desc, const sServiceMakers& makers);
        void destroyServices();
        void runFrame();
        // The end of the loop after a fault left a frame: traced, then the finish callback.
        int endAfterFault(std::exception_ptr fault);
        // The end of the loop after the quit event: the finish callback; a fault in it is traced
        // and told as the run's fault.
        int endAfterQuit();
        void answerRaiseRequest();

        // The window's rules call these.
        void onCloseRequest() override;
        void onAcquireInput(bool acquire) override;
        void onAppPaused(bool paused) override;
        void onLogicPaused(bool paused) override;
        void onSoundPaused(bool paused) override;
        void onToggleFullscreen() override { toggleFullscreen(); }
        bool hasGraphicsDevice() override;
        bool getDisplayMode(bool& fullscreen, bool& onlyWindowed) override;
        void onFullscreenSetting() override;
        void onModeChangePending() override;
        void onKeyDown(uint32_t virtualKey) override;
        void onChar(uint32_t character) override;
        void onRepeatedChar(uint32_t character) override;

        ApplicationDesc* m_desc = nullptr;
        void* m_instanceHandle = nullptr;
        iWindow* m_window = nullptr;
        std::wstring windowClassName;
        std::unique_ptr<cInstanceLock> m_lock;
        std::unique_ptr<iFileManager> m_fileManager;
        std::unique_ptr<iResourceManager> m_resourceManager;
        std::unique_ptr<iConstants> m_constants;
        std::unique_ptr<iSettings> m_settings;
        std::unique_ptr<iWindow> m_ownedWindow;
        std::unique_ptr<iGraphics> m_graphics;
        std::unique_ptr<cInput> m_input;
        std::unique_ptr<iTime> m_timer;
        std::unique_ptr<cSoundManager> m_soundManager;
        std::unique_ptr<iLogic> m_logic;
        std::unique_ptr<iStringManager> m_stringManager;
    };
}
