// The small platform services: message boxes, clipboard, cursor, quitting, the browser, the
// desktop's size, identifiers, the language code, the user folder and sleeping. The calls that
// reach the desktop go through one replaceable object, so tests run without touching it.
#pragma once

#include <cstdint>
#include <string>

namespace Engine::platform
{
    // What reaches the desktop. The default one works through SDL and POSIX; tests install
    // their own.
    class iPlatform
    {
    public:
        virtual ~iPlatform() = default;

        // A modal message with an exclamation mark; a line on standard error without a display.
        virtual void showMessageBox(const std::string& text, const std::string& caption) = 0;
        // Puts a non-empty text on the clipboard; failures go unreported.
        virtual void setClipboardText(const std::string& text) = 0;
        // Shows (true) or hides the mouse cursor.
        virtual void setCursorVisible(bool visible) = 0;
        // The cursor in client coordinates of the game window; false without a window.
        virtual bool getCursorPosition(int& x, int& y) = 0;
        // Asks the run loop to end through the quit event.
        virtual void postQuit() = 0;
        // True when a quit event (SIGINT and SIGTERM raise one) waits for the run loop.
        virtual bool isQuitPending() = 0;
        // Hands a checked http(s) URL to the desktop's browser, without a shell; false when
        // the opener could not be started.
        virtual bool launchBrowser(const std::string& url) = 0;
        // The desktop's size in pixels; false when unknown.
        virtual bool getDesktopSize(int& width, int& height) = 0;
        // The part of the desktop that windows may cover (without panels); false when unknown.
        virtual bool getWorkArea(int& width, int& height) = 0;
    };

    // The platform object in use: the default one unless a test installed another.
    iPlatform& getPlatform();
    // Installs a platform object (not owned); null restores the default one.
    void setPlatform(iPlatform* platform);

    // False, with what to do in error, when no display is there and no video driver was chosen
    // (SDL_VIDEODRIVER); the entry point then says so and ends.
    bool checkDisplayAvailable(std::string& error);

    // Takes SIGINT and SIGTERM from SDL, first thing at the program's start. Until
    // quitSignalsBecomeEvents such a signal ends the program at once with exit status 0 (the
    // engine is still building itself: nothing is there to save); after it, a signal becomes the
    // quit event that the run loop takes for an orderly end.
    void installQuitSignals();
    // From now on SIGINT and SIGTERM become the quit event (the run loop starts).
    void quitSignalsBecomeEvents();

    // Copies a text to the clipboard; an empty text leaves the clipboard alone.
    void copyTextToClipboard(const std::string& text);
    // Ends the run loop in order: the finish callback runs, then the engine goes.
    void quitApplication();
    // True when the run loop will end at its next turn: a quit was asked for (by a signal too).
    // Long work within one frame asks it now and then and stops early, so that the program
    // ends soon after the request.
    bool isQuitPending();
    // The application's fixed package identifier, 32 characters.
    std::string getPackageId();
    // The platform's fixed device identifier: "linux".
    std::string getDeviceId();
    // The user's language from LC_ALL, LC_MESSAGES or LANG (the first one set): "de", "es",
    // "fr", "hu", "it", "ja", "ko", "ru", "zh-Hans", else "en".
    std::string getLanguageCode();
    // The language code of one locale name such as "de_DE.UTF-8".
    std::string languageCodeFromLocale(const std::string& locale);
    // The per-user data folder (XDG), created when missing; no trailing separator.
    std::wstring getUserFolder();
    // The mouse cursor in client coordinates of the game window; false without a window.
    bool getCursorPosition(int& x, int& y);
    // Hides the cursor; each hide needs one show to undo it.
    void hideCursor();
    // Undoes one hide; the cursor shows once shows have caught up with hides.
    void showCursor();
    // True for a URL that may go to the browser: http or https, a host, and no spaces or
    // control characters.
    bool isBrowserUrl(const std::string& url);
    // Opens an http or https URL in the desktop's browser; anything else is refused (false)
    // and traced.
    bool openUrlInBrowser(const std::string& url);
    // Full-screen promotions do not exist here: always false.
    bool showInterstitial(const std::string& location);
    // Sleeps that many milliseconds on the engine's clock.
    void sleepMs(uint32_t milliseconds);
    // Lets another ready thread run (through the clock service: a test's clock does nothing).
    void yieldThread();
    // Gives the free pages of the heap back to the system (after a load, whose file bytes and
    // decoding buffers are gone, they would stay resident until reused).
    void returnFreeMemory();
    // Blocks of 256 KB and more (texture storage, vertex rings, decoded images, file bytes) get
    // pages of their own that go back to the system when freed. Without this the C library
    // raises that bound to the largest block freed so far, and a battle's heap keeps some 20 MB
    // of freed holes resident between the blocks that stay. Called once, before the first load.
    void returnLargeBlocksWhenFreed();
}
