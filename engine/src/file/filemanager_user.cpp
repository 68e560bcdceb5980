// The file manager's user-folder operations: creating, deleting, copying and moving files and
// listing folders, keeping the index in step with the disk.
#include "file/filemanagerimpl.h"

#include "debug.h"
#include "enginestring.h"
#include "file/crypt.h"
#include "file/filenames.h"
#include "file/wholefile.h"
#include "file/realfile.h"
#include "file/replacingfile.h"
#include "file/resourceregistry.h"
#include "textencoding.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Engine
{
    namespace
    {
        [[noreturn]] void throwCannotOpen(const std::string& name)
        {
            const std::string message = "Can't open file \"" + name + "\".";
            getErrorString() = message;
            throw cString<char>(message);
        }

        // The first length bytes of name spelt as an indexed user file spells them on the disk.
        std::string respell(const std::map<std::string, sFileEntry>& index, const std::string& name, size_t length)
        {
            if (length == 0)
                return name;
            const std::string folderKey = lowerAscii(name.substr(0, length));
            for (auto it = index.lower_bound(folderKey); it != index.end(); ++it)
            {
                const std::string& key = it->first;
                if (key.compare(0, length, folderKey) != 0)
                    break;
                const bool wholeFolder = folderKey.back() == '/' || (key.size() > length && key[length] == '/');
                if (wholeFolder && it->second.m_container == kUserContainer && it->second.m_path.size() == key.size())
                    return it->second.m_path.substr(0, length) + name.substr(length);
            }
            return name;
        }

        enum class eNonFile
        {
            kNone,   // nothing, or a regular file (a link to one counts as one)
            kFolder, // a folder
            kNode,   // a named pipe, a device, a socket, or a link to anything but a regular file
        };

        // What takes a disk path, found with lstat and stat: nothing is opened.
        eNonFile nonFileAt(const std::string& path)
        {
            struct stat info{};
            if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
                return eNonFile::kNone;
            if (S_ISLNK(info.st_mode))
            {
                struct stat target{};
                return ::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode) ? eNonFile::kNone : eNonFile::kNode;
            }
            return S_ISDIR(info.st_mode) ? eNonFile::kFolder : eNonFile::kNode;
        }
    }

    std::string cFileManager::userPathFor(const std::string& name) const
    {
        const auto found = m_index.find(lowerAscii(name));
        if (found != m_index.end() && found->second.m_container == kUserContainer)
            return found->second.m_path;
        const size_t slash = name.rfind('/');
        return respell(m_index, name, slash == std::string::npos ? 0 : slash + 1);
    }

    void cFileManager::forgetUserFile(const std::string& key)
    {
        const auto found = m_index.find(key);
        if (found == m_index.end() || found->second.m_container != kUserContainer)
            return;
        const auto data = m_dataIndex.find(key);
        if (data != m_dataIndex.end())
            found->second = data->second;
        else
            m_index.erase(found);
    }

    iFile* cFileManager::createFile(const std::string& name, bool truncate)
    {
        const std::string slashed = forwardSlashes(name);
        // Names may come from the player (profile names): none may reach outside the user folder.
        if (!isContainedName(slashed))
            throwCannotOpen(name);
        const std::string relative = userPathFor(slashed);
        const std::string path = wideToUtf8(m_userFolder) + relative;
        createDirectories(path);

        const std::string key = lowerAscii(slashed);
        auto registerFile = [this, key, relative] { m_index[key] = sFileEntry{kUserContainer, false, relative}; };
        std::unique_ptr<iFile> disk;
        if (truncate)
        {
            // Indexed only once the new file is in place: after a failed first write the name
            // must not pass for an existing file.
            disk = std::make_unique<cReplacingFile>(path, registerFile);
        }
        else
        {
            disk = std::make_unique<cRealFile>(path, kGenericRead | kGenericWrite, kOpenExisting);
            registerFile();
        }
        return new cCryptFile(disk.release());
    }

    bool cFileManager::deleteFile(const std::string& name)
    {
        const std::string slashed = forwardSlashes(name);
        if (!isContainedName(slashed))
            return false;
        const std::string path = wideToUtf8(m_userFolder) + userPathFor(slashed);
        if (::unlink(path.c_str()) != 0)
            return false;
        forgetUserFile(lowerAscii(slashed));
        return true;
    }

    bool cFileManager::copyFile(const std::string& source, const std::string& destination)
    {
        const std::string failure = "File \"" + source + "\" not copied into \"" + destination + "\": ";
        auto refuse = [&failure](const std::string& cause) {
            getErrorString() = failure + cause;
            debugLogString("(WW) " + getErrorString());
            return false;
        };
        if (!fileExists(source))
            return refuse("it does not exist.");
        std::vector<uint8_t> content;
        try
        {
            std::unique_ptr<iFile> in(openFile(source, kGenericRead));
            if (!in)
                return refuse("it does not open.");
            // A copy of part of the source (a damaged pack entry) would pass for a good backup.
            getErrorString().clear();
            if (!readWholeFile(*in, content))
                return refuse("it could not be read whole. " + getErrorString());
        }
        catch (const cString<char>& error)
        {
            return refuse(std::string(error));
        }
        try
        {
            // The copy is written aside and put in place when closed; a failure there leaves the
            // destination as it was and says why in the last-error text.
            getErrorString().clear();
            std::unique_ptr<iFile> out(createFile(destination, true));
            const uint32_t size = static_cast<uint32_t>(content.size());
            const bool written = out->write(content.data(), size) == size;
            out.reset();
            if (!written || !getErrorString().empty())
                return refuse("the copy was not written. " + getErrorString());
        }
        catch (const cString<char>& error)
        {
            return refuse(std::string(error));
        }
        return true;
    }

    void cFileManager::copyFileW(const std::wstring& source, const std::wstring& destination)
    {
        // Nothing calls it; a failure is in the last-error text and the trace.
        copyFile(wideToUtf8(source), wideToUtf8(destination));
    }

    void cFileManager::moveFile(const std::string& source, const std::string& destination)
    {
        const std::string failure = "File \"" + source + "\" can't be moved into \"" + destination + "\".\n";
        const std::string from = forwardSlashes(source);
        const std::string to = forwardSlashes(destination);
        if (!isContainedName(from) || !isContainedName(to))
            throw cString<char>(failure + "The name leaves the user folder.");

        const std::string user = wideToUtf8(m_userFolder);
        const std::string toRelative = userPathFor(to);
        const std::string fromPath = user + userPathFor(from);
        const std::string toPath = user + toRelative;
        createDirectories(toPath);

        const bool renamed = std::rename(fromPath.c_str(), toPath.c_str()) == 0;
        if (!renamed)
        {
            cRealFile in(fromPath, kGenericRead, kOpenExisting);
            cReplacingFile out(toPath);
            std::vector<char> buffer(131072);
            uint32_t left = in.getSize();
            while (left > 0)
            {
                const uint32_t got = in.read(buffer.data(), std::min<uint32_t>(left, static_cast<uint32_t>(buffer.size())));
                if (got == 0 || out.write(buffer.data(), got) != got)
                {
                    const std::string message = failure + getSystemErrorMessage();
                    out.abandon();
                    getErrorString() = message;
                    throw cString<char>(message);
                }
                left -= got;
            }
            out.close();
            if (!out.isReplaced())
            {
                const std::string message = failure + getErrorString();
                getErrorString() = message;
                throw cString<char>(message);
            }
        }

        const std::string fromKey = lowerAscii(from);
        const std::string toKey = lowerAscii(to);
        // After a rename the source is gone from the disk and must go from the index too.
        if (renamed && fromKey != toKey)
            forgetUserFile(fromKey);
        m_index[toKey] = sFileEntry{kUserContainer, false, toRelative};
        // A resource loaded from the old content of the destination is stale now.
        if (iResourceRegistry* resources = iResourceRegistry::getInstance())
            resources->forgetResource(toKey);
    }

    void cFileManager::moveFileW(const std::wstring& source, const std::wstring& destination)
    {
        moveFile(wideToUtf8(source), wideToUtf8(destination));
    }

    bool cFileManager::isUserNonFile(const std::string& name) const
    {
        const std::string slashed = forwardSlashes(name);
        if (slashed.empty() || !isContainedName(slashed))
            return false;
        return nonFileAt(wideToUtf8(m_userFolder) + userPathFor(slashed)) != eNonFile::kNone;
    }

    bool cFileManager::clearUserNonFile(const std::string& name, const std::string& keptSuffix)
    {
        const std::string slashed = forwardSlashes(name);
        if (slashed.empty() || !isContainedName(slashed) || !isContainedName(slashed + keptSuffix))
            return true;
        const std::string path = wideToUtf8(m_userFolder) + userPathFor(slashed);
        const std::string failure = "\"" + name + "\" is not a regular file and stays: ";
        switch (nonFileAt(path))
        {
        case eNonFile::kNone:
            return true;
        case eNonFile::kNode:
            // A pipe, a device node or a link holds none of the bytes it leads to.
            if (::unlink(path.c_str()) == 0)
                return true;
            getErrorString() = failure + getSystemErrorMessage();
            return false;
        case eNonFile::kFolder:
            break;
        }
        if (::rmdir(path.c_str()) == 0)
            return true;
        // A folder that holds files goes aside whole, never over anything.
        const std::string kept = path + keptSuffix;
        struct stat info{};
        if (::lstat(kept.c_str(), &info) == 0)
        {
            getErrorString() = failure + "it holds files and \"" + name + keptSuffix + "\" is taken.";
            return false;
        }
        if (std::rename(path.c_str(), kept.c_str()) != 0)
        {
            getErrorString() = failure + getSystemErrorMessage();
            return false;
        }
        // Its files are elsewhere now: their names leave the index.
        const std::string prefix = lowerAscii(slashed) + "/";
        std::vector<std::string> moved;
        for (auto it = m_index.lower_bound(prefix); it != m_index.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
            moved.push_back(it->first);
        for (const std::string& key : moved)
            forgetUserFile(key);
        debugLog("(WW) Folder '%s' moved aside as '%s%s'.", name.c_str(), name.c_str(), keptSuffix.c_str());
        return true;
    }

    void cFileManager::getFolderFiles(const std::string& folder, std::list<std::string>& out)
    {
        const std::string slashed = forwardSlashes(folder);
        if (!slashed.empty() && !isContainedName(slashed))
            return;
        const std::wstring base = m_userFolder + utf8ToWide(respell(m_index, slashed, slashed.size()));
        std::list<std::wstring> listed;
        listFolderW(base, listed, false);
        for (const std::wstring& path : listed)
            out.push_back(wideToUtf8(path.substr(base.size())));
        out.remove_if([this](const std::string& item) { return getFileExtension(item) == m_packExtension; });
    }
}
