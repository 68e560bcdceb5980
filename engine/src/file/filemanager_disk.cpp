// The file manager's plain disk operations: disk files by path, existence checks, folder
// listing and folder creation (private to the user, mode 0700).
#include "file/filemanagerimpl.h"

#include "debug.h"
#include "file/filenames.h"
#include "file/realfile.h"
#include "textencoding.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Engine
{
    // Works on a path as given, outside the index and not confined to the user folder. The caller
    // owns the returned file.
    iFile* cFileManager::openDiskFile(const std::string& path, bool create)
    {
        // Paths keep their letter case: the file system is case-sensitive.
        const std::string slashed = forwardSlashes(path);
        // Missing parent folders are made even when create is false.
        createDirectories(slashed);
        return new cRealFile(slashed, kGenericRead | kGenericWrite, create ? kCreateAlways : kOpenExisting);
    }

    iFile* cFileManager::openDiskFileW(const std::wstring& path, bool create)
    {
        return openDiskFile(wideToUtf8(path), create);
    }

    // True for whatever opens for reading and is not a folder, devices and pipes included. A file
    // without read permission counts as absent.
    bool cFileManager::diskFileExists(const std::string& path)
    {
        int fd;
        // Non-blocking so that a named pipe cannot stall the check.
        do
            fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        while (fd < 0 && (errno == EINTR || errno == EAGAIN));
        if (fd < 0)
            return false;
        struct stat info{};
        // Asking the descriptor rather than the path describes what was actually opened, even if
        // the path is replaced meanwhile.
        const bool isFile = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
        ::close(fd);
        return isFile;
    }

    bool cFileManager::diskFileExistsW(const std::wstring& path) { return diskFileExists(wideToUtf8(path)); }

    // Appends full paths that begin with folder plus a slash, the form indexList needs to strip
    // its base. A folder that cannot be opened adds nothing.
    void cFileManager::listFolderW(const std::wstring& folder, std::list<std::wstring>& out, bool recursive)
    {
        std::wstring base = folder;
        if (!base.empty() && base.back() != L'/')
            base += L'/';
        const std::string narrow = wideToUtf8(base);

        struct sListed
        {
            std::string name;
            bool isFolder;
        };
        // Entries are collected first so that the directory is closed before descending; only one
        // is open at a time, however deep the tree.
        std::vector<sListed> entries;
        DIR* dir = ::opendir(narrow.empty() ? "." : narrow.c_str());
        if (!dir)
            return;
        while (const dirent* entry = ::readdir(dir))
        {
            const std::string name = entry->d_name;
            // This drops "." and "..", which would make the recursion endless, along with hidden
            // files and folders.
            if (name.empty() || name[0] == '.')
                continue;
            // A name that is not UTF-8 could never be opened again from its wide form.
            if (wideToUtf8(utf8ToWide(name)) != name)
            {
                debugLog("(WW) '%s%s' skipped: the name is not UTF-8.", narrow.c_str(), name.c_str());
                continue;
            }
            // Some file systems report DT_UNKNOWN, and links report DT_LNK; both leave the two
            // flags false and are settled by the lstat below.
            bool isFolder = entry->d_type == DT_DIR;
            bool isFile = entry->d_type == DT_REG;
            if (!isFolder && !isFile)
            {
                // Links to files count as files; links to folders are not followed (no cycles).
                struct stat info{};
                const std::string full = narrow + name;
                if (::lstat(full.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
                    isFile = ::stat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode);
                else if (::lstat(full.c_str(), &info) == 0)
                {
                    isFolder = S_ISDIR(info.st_mode);
                    isFile = S_ISREG(info.st_mode);
                }
            }
            // Pipes, sockets, devices, broken links and links to folders have neither flag and are
            // left out.
            if (isFolder || isFile)
                entries.push_back({name, isFolder});
        }
        ::closedir(dir);

        for (const sListed& entry : entries)
        {
            const std::wstring path = base + utf8ToWide(entry.name);
            // Folders never appear in out themselves; without recursive they are skipped.
            if (!entry.isFolder)
                out.push_back(path);
            else if (recursive)
                listFolderW(path, out, true);
        }
    }

    // Makes each folder that ends in a slash: "/a/b/c.txt" creates "/a" and "/a/b" but not the
    // last part. The search starts at 1 to pass over a leading slash. Results of mkdir are
    // ignored, since existing folders fail too; a real failure shows when the file is opened.
    void cFileManager::createDirectories(const std::string& path)
    {
        for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
            ::mkdir(path.substr(0, slash).c_str(), 0700);
    }

    void cFileManager::createDirectories(const std::wstring& path) { createDirectories(wideToUtf8(path)); }
}
