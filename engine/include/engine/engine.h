// The engine object, root of the running program: what the entry point hands it, the services it
// builds and deletes in a fixed order, the run loop, and the game's start and finish callbacks.
#pragma once

#include "file/filemanager.h"
#include "signals.h"
#include "singleton.h"

#include <cstdint>
#include <string>

namespace Engine
{
    class iHttpTransport;
    class iWindow;

    // The game's start and finish callbacks, given the descriptor's user value.
    using AppCallback = bool (*)(uint32_t userData);
    // Called at the end of every Alt+Enter handling.
    using FullscreenToggledCallback = void (*)();
    // The game's answer to the window's close request.
    using CloseHandler = void (*)();

    // What the entry point hands the engine; it must outlive the engine.
    struct ApplicationDesc
    {
        // A window to use (not owned); null asks the engine to make one, which it writes here.
        iWindow* windowHandle = nullptr;
        // The platform's module handle, handed back by getInstanceHandle; unused here.
        void* instanceHandle = nullptr;
        // True runs without a sound manager.
        bool noSound = false;
        AppCallback onInit = nullptr;
        AppCallback onDeinit = nullptr;
        uint32_t userData = 0;
        // Appended (UTF-8) to the program's folder to form the application folder.
        std::string appSubFolder;
        // True refuses a second running copy of the program.
        bool singleInstance = false;
        // Which packs the file manager takes; empty takes every pack.
        PackFilter packFilter;
    };

    class iEngine : public cSingleton<iEngine>
    {
    public:
        ~iEngine() override = default;

        // Runs the program; here only one store step. Returns 0 (the engine's own loop: what the
        // finish callback returned, or a negative value when a fault ended the loop, with the
        // last-error text saying what).
        virtual int run();
        // Alt+Enter; here only the fullscreenToggledCallback.
        virtual void toggleFullscreen();
        // Calls onInit with userData; true when there is none.
        virtual bool onStart();
        // Calls onDeinit with userData; true when there is none.
        virtual bool onFinish();
        // Takes and handles window events without frame work until the quit event; here nothing.
        virtual void processMessages() {}
        // Does nothing on this platform.
        virtual void platformHook6(uint32_t, uint32_t) {}
        // The game window, or null before it exists.
        virtual iWindow* getWindowHandle() const = 0;
        // The descriptor's module handle.
        virtual void* getInstanceHandle() const = 0;
        // Does nothing on this platform (the game hands a progress summary).
        virtual void backupProgress(const std::string&) {}
        // Does nothing on this platform.
        virtual void onOptionsAction() {}
        // True when the computer can reach a network.
        virtual bool isInternetConnected() = 0;
        // Does nothing on this platform.
        virtual void platformHook12() {}
        // Does nothing on this platform.
        virtual void platformHook13() {}
        // Does nothing on this platform.
        virtual void platformHook14() {}
        // Does nothing on this platform.
        virtual void platformHook15() {}
        // Does nothing on this platform.
        virtual void platformHook16() {}
        // Does nothing on this platform.
        virtual void platformHook17() {}

        // Opens an http(s) URL in the browser when connected (true); otherwise emits
        // noInternetSignal and returns false. The flag is not used.
        bool openUrl(const std::string& url, bool flag);
        // True when connected; otherwise emits noInternetSignal and returns false.
        bool requireInternet();

        // Emitted when an operation needs the internet and the internet test fails.
        cSignal0 noInternetSignal;
        AppCallback onInit = nullptr;
        AppCallback onDeinit = nullptr;
        uint32_t userData = 0;
        // The game's HTTP transport: made and stored by its start callback, deleted and cleared
        // by its finish callback; polled every frame.
        iHttpTransport* httpTransport = nullptr;
        FullscreenToggledCallback fullscreenToggledCallback = nullptr;
        // Called for the window's close request when set (the game asks the player first);
        // otherwise the request goes to the frame logic's close callback.
        CloseHandler closeHandler = nullptr;
    };

    // Makes the engine: takes the single-instance lock, builds every service and opens the
    // window. A second start of a single-instance program ends this process with 0 at once.
    // A service that cannot start throws its message (cString<char> or cString<wchar_t>);
    // whatever was built is deleted again first.
    iEngine* createEngine(ApplicationDesc& desc);
}
