// The single-instance rule: an advisory lock (flock) on a file named after the window class, taken
// before anything else is built. The holder keeps its process id in the file, so a second start
// can ask it to bring its window forward before leaving. The system drops the lock with the
// process, so a crashed holder leaves nothing stale behind.
#pragma once

#include <string>

namespace Engine
{
    class cInstanceLock
    {
    public:
        enum class eResult
        {
            kAcquired,  // this process holds it now
            kHeld,      // another process holds it
            kNoLock,    // the file could not be opened: start without the rule
        };

        cInstanceLock() = default;
        // Gives the lock up and stops listening for raise requests.
        ~cInstanceLock();
        cInstanceLock(const cInstanceLock&) = delete;
        cInstanceLock& operator=(const cInstanceLock&) = delete;

        // Tries to take the lock on the file (created when missing) without waiting. Once held,
        // the file carries this process's id and raise requests are listened for.
        eResult acquire(const std::string& path);

        // Asks the holder of the lock file to bring its window forward. Only a process running
        // this same program is asked.
        static void askHolderToRaise(const std::string& path);
        // True once after a later start asked this process to bring its window forward.
        static bool takeRaiseRequest();

        // The lock file for a window class name: in $XDG_RUNTIME_DIR, else the user folder.
        static std::string pathFor(const std::wstring& className);

    private:
        int m_fd = -1;
        bool m_listening = false;
    };
}
