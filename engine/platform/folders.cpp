// Program and per-user folders on Linux: /proc/self/exe and the XDG base directories.
#include "platform/folders.h"

#include "textencoding.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine::platform
{
    // Finds the program's own folder and the user's data folder, and ends both paths with a slash
    // so that a file name can be appended directly. The data folder is also created when it is
    // missing.
    std::wstring getProgramFolder()
    {
        std::string path(PATH_MAX, '\0');
        const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n <= 0)
            return L"./";
        // readlink writes no terminator, so its count sets the length. For "/opt/game/run" the
        // last slash is at 9, and keeping 10 characters gives "/opt/game/".
        path.resize(static_cast<size_t>(n));
        const size_t slash = path.rfind('/');
        path.resize(slash == std::string::npos ? 0 : slash + 1);
        return utf8ToWide(path.empty() ? std::string("./") : path);
    }

    std::wstring getRoamingDataFolder()
    {
        std::string folder;
        const char* xdg = std::getenv("XDG_DATA_HOME");
        if (xdg && xdg[0] == '/')
            folder = xdg;
        else
        {
            const char* home = std::getenv("HOME");
            if (!home || !*home)
            {
                const passwd* pw = getpwuid(getuid());
                home = pw ? pw->pw_dir : "/tmp";
            }
            folder = std::string(home) + "/.local/share";
        }
        // The loop below makes a folder at each slash, so without this one the last folder would
        // be left out.
        if (folder.back() != '/')
            folder += '/';
        // Create every missing folder on the way, private to the user.
        for (size_t i = 1; i < folder.size(); ++i)
            if (folder[i] == '/')
                mkdir(folder.substr(0, i).c_str(), 0700);
        return utf8ToWide(folder);
    }
}
