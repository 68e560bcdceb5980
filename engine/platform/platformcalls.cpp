// The platform calls that the engine and the game make: the checks and fixed answers live here,
// what reaches the desktop goes through the platform object.
#include "platform/platform.h"

#include "clock.h"
#include "debug.h"
#include "platform/folders.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine::platform
{
    namespace
    {
        struct sCursorState
        {
            // Below zero the cursor is hidden: hides and shows count against each other.
            int displayCount = 0;
        };

        sCursorState s_cursor;
    }

    void copyTextToClipboard(const std::string& text)
    {
        if (!text.empty())
            getPlatform().setClipboardText(text);
    }

    void quitApplication()
    {
        getPlatform().postQuit();
    }

    bool isQuitPending()
    {
        return getPlatform().isQuitPending();
    }

    std::string getPackageId()
    {
        // "quillmarch-linux" in hexadecimal.
        return "7175696c6c6d617263682d6c696e7578";
    }

    std::string getDeviceId()
    {
        return "linux";
    }

    std::wstring getUserFolder()
    {
        std::wstring folder = getRoamingDataFolder();
        while (folder.size() > 1 && folder.back() == L'/')
            folder.pop_back();
        return folder;
    }

    bool getCursorPosition(int& x, int& y)
    {
        return getPlatform().getCursorPosition(x, y);
    }

    void hideCursor()
    {
        if (--s_cursor.displayCount == -1)
            getPlatform().setCursorVisible(false);
    }

    void showCursor()
    {
        if (++s_cursor.displayCount == 0)
            getPlatform().setCursorVisible(true);
    }

    bool openUrlInBrowser(const std::string& url)
    {
        if (!isBrowserUrl(url))
        {
            // The text itself stays out of the trace: URLs may carry keys.
            debugLog("(WW) A URL that is not a plain http or https address was not opened.");
            return false;
        }
        return getPlatform().launchBrowser(url);
    }

    bool showInterstitial(const std::string&)
    {
        return false;
    }

    void sleepMs(uint32_t milliseconds)
    {
        getClock().sleepMicroseconds(static_cast<uint64_t>(milliseconds) * 1000u);
    }

    void yieldThread()
    {
        getClock().yieldThread();
    }

    void returnFreeMemory()
    {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }

    void returnLargeBlocksWhenFreed()
    {
#if defined(__GLIBC__)
        // Setting the bound also stops the library from moving it (and the trim bound) later.
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    }
}
