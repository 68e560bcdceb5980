// The single-instance lock: flock on a file of the runtime folder, the holder's process id in it,
// and SIGUSR1 as the request to bring the holder's window forward.
#include "instancelock.h"

#include "boundedconvert.h"
#include "debug.h"
#include "platform/platform.h"
#include "textencoding.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Engine
{
    namespace
    {
        volatile std::sig_atomic_t s_raiseRequested = 0;
        struct sigaction s_previousAction;

        void onRaiseSignal(int)
        {
            s_raiseRequested = 1;
        }

        std::string readLink(const std::string& path)
        {
            std::string target(PATH_MAX, '\0');
            const ssize_t n = readlink(path.c_str(), target.data(), target.size());
            if (n <= 0)
                return std::string();
            target.resize(static_cast<size_t>(n));
            return target;
        }
    }

    cInstanceLock::~cInstanceLock()
    {
        if (m_listening)
            sigaction(SIGUSR1, &s_previousAction, nullptr);
        if (m_fd >= 0)
            close(m_fd);
    }

    cInstanceLock::eResult cInstanceLock::acquire(const std::string& path)
    {
        int fd = -1;
        do
            fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        while (fd < 0 && errno == EINTR);
        if (fd < 0)
        {
            debugLog("(WW) The single-instance lock \"%s\" could not be opened: %s", path.c_str(), std::strerror(errno));
            return eResult::kNoLock;
        }
        int locked = -1;
        do
            locked = flock(fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0)
        {
            const bool held = errno == EWOULDBLOCK;
            close(fd);
            return held ? eResult::kHeld : eResult::kNoLock;
        }
        m_fd = fd;

        // Listen before telling anyone where to send the request: its default action would end
        // this process.
        struct sigaction action;
        std::memset(&action, 0, sizeof(action));
        action.sa_handler = onRaiseSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        m_listening = sigaction(SIGUSR1, &action, &s_previousAction) == 0;
        if (m_listening)
        {
            const std::string pid = std::to_string(getpid()) + "\n";
            if (ftruncate(m_fd, 0) != 0 || pwrite(m_fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
                debugLog("(WW) The single-instance lock \"%s\" could not take the process id.", path.c_str());
        }
        return eResult::kAcquired;
    }

    void cInstanceLock::askHolderToRaise(const std::string& path)
    {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        char text[32] = {};
        const ssize_t n = pread(fd, text, sizeof(text) - 1, 0);
        close(fd);
        if (n <= 0)
            return;
        // A process id: one past the int's end (held just there) or below 2 is no process to ask.
        int64_t pid = 0;
        stringToInt64Within(pid, text, 0, static_cast<int64_t>(INT_MAX) + 1);
        if (pid <= 1 || pid > INT_MAX || pid == getpid())
            return;
        // A stale id may belong to any process by now: only the same program is signalled.
        const std::string self = readLink("/proc/self/exe");
        if (self.empty() || readLink("/proc/" + std::to_string(pid) + "/exe") != self)
            return;
        kill(static_cast<pid_t>(pid), SIGUSR1);
    }

    bool cInstanceLock::takeRaiseRequest()
    {
        if (!s_raiseRequested)
            return false;
        s_raiseRequested = 0;
        return true;
    }

    std::string cInstanceLock::pathFor(const std::wstring& className)
    {
        std::string folder;
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime && runtime[0] == '/')
            folder = runtime;
        else
            folder = wideToUtf8(platform::getUserFolder());
        if (folder.empty() || folder.back() != '/')
            folder += '/';
        return folder + wideToUtf8(className) + ".lock";
    }
}
