// The file manager's index: construction over the data folder, its packs and the user folder,
// and lookup and opening of indexed names.
#include "file/filemanagerimpl.h"

#include "clock.h"
#include "debug.h"
#include "enginestring.h"
#include "file/crypt.h"
#include "file/filenames.h"
#include "file/filestats.h"
#include "file/packscan.h"
#include "file/realfile.h"
#include "file/zipfile.h"
#include "platform/folders.h"
#include "textencoding.h"

#include <memory>

namespace Engine
{
    namespace
    {
        // The subtraction is done in 64 bits and then cut to 32, so the result holds for spans
        // below about 49 days.
        uint32_t millisecondsSince(uint64_t start) { return static_cast<uint32_t>(monotonicMilliseconds() - start); }

        // An empty folder stays empty instead of becoming "/", so a path built from it stays
        // relative. Otherwise exactly one slash is ensured: "/opt/game" becomes "/opt/game/", and
        // "/opt/game/" is unchanged.
        std::wstring withTrailingSlash(std::wstring folder)
        {
            folder = forwardSlashes(folder);
            if (!folder.empty() && folder.back() != L'/')
                folder += L'/';
            return folder;
        }
    }

    // Names are layered from weakest to strongest: loose data files, data packs, user packs, loose
    // user files. The data folder has to be indexed first because nameUserFolder may open files
    // from it, and the user folder is unknown until that call returns.
    cFileManager::cFileManager(const std::wstring& applicationFolder, const std::string& packExtension,
                               const UserFolderNamer& nameUserFolder, const PackFilter& packFilter)
        : m_packFilter(packFilter)
    {
        // The statistics are static, so they are reset here to count for this manager alone.
        s_fileStatistics = sFileStatistics();
        const uint64_t start = monotonicMilliseconds();
        try
        {
            m_packExtension = lowerAscii(packExtension);
            // The folder keeps its letter case: Linux file names are case-sensitive.
            m_dataFolder = withTrailingSlash(applicationFolder) + L"data/";

            // The empty container string marks these entries as loose files of the data folder.
            std::list<std::wstring> listed;
            listFolderW(m_dataFolder, listed, true);
            indexList(listed, m_dataFolder, std::string());
            // Positions are static too; leftovers from an earlier manager would point into the
            // wrong packs.
            s_entryPositions.clear();
            // indexPack overwrites existing keys, so a pack entry replaces a loose data file of
            // the same name, and a later pack replaces an earlier one.
            for (const std::string& pack : m_packs)
                if (!m_packFilter || m_packFilter(pack))
                    indexPack(pack, true, m_index);

            // The namer reads through openFile, which already sees the data folder.
            if (!nameUserFolder)
                throw cString<char>("app_directory not defined.");
            const std::wstring appDirectory = nameUserFolder();
            // A pack can replace the constants: the name must not lead out of the XDG folder.
            const std::string appDirectoryUtf8 = wideToUtf8(appDirectory);
            // This check must come before the path is assembled, since the folders are created
            // straight afterwards.
            if (!isContainedName(appDirectoryUtf8))
                throw cString<char>("app_directory \"" + appDirectoryUtf8 + "\" is not a folder name.");
            m_userFolder = withTrailingSlash(platform::getRoamingDataFolder()) + appDirectory + L"/";
            // The trailing slash added above matters: createDirectories makes only the folders
            // that are followed by a slash.
            createDirectories(m_userFolder);

            // m_packs is emptied so that the second pass does not look for the data folder's packs
            // in the user folder. m_index restarts empty and takes only loose user files, while
            // m_dataIndex keeps what lies beneath them for forgetUserFile to bring back.
            m_packs.clear();
            m_dataIndex = std::move(m_index);
            m_index.clear();
            listed.clear();
            listFolderW(m_userFolder, listed, true);
            indexList(listed, m_userFolder, kUserContainer);
            // User packs go into m_dataIndex, not m_index: they override the data folder but still
            // yield to loose user files.
            for (const std::string& pack : m_packs)
                if (!m_packFilter || m_packFilter(pack))
                    indexPack(pack, false, m_dataIndex);
            m_packs.clear();

            // emplace keeps what is there: the user folder's loose files win.
            for (const auto& [key, entry] : m_dataIndex)
                m_index.emplace(key, entry);
        }
        catch (...)
        {
            // The destructor does not run when a constructor throws, so the static positions are
            // dropped here.
            s_entryPositions.clear();
            throw;
        }
        s_fileStatistics.m_buildMilliseconds = millisecondsSince(start);
        debugLog("(II) File index of %zu names built in %u ms.", m_index.size(), s_fileStatistics.m_buildMilliseconds);
    }

    cFileManager::~cFileManager()
    {
        const sFileStatistics& s = s_fileStatistics;
        debugLog("(II) Files: %u opened in %u ms, index built in %u ms; %u reads of %u bytes in %u ms.", s.m_openCount,
                 s.m_openMilliseconds, s.m_buildMilliseconds, s.m_readCount, s.m_bytesRead, s.m_readMilliseconds);
        s_entryPositions.clear();
    }

    // Keys are paths relative to base in lower case, while m_path keeps the spelling on disk. With
    // base "/g/data/", "/g/data/Maps/A.txt" gets the key "maps/a.txt" and the path "Maps/A.txt".
    // Files differing only in ASCII case share a key, and the last one listed wins.
    void cFileManager::indexList(const std::list<std::wstring>& paths, const std::wstring& base, const std::string& container)
    {
        for (const std::wstring& path : paths)
        {
            if (path.compare(0, base.size(), base) != 0)
                continue;
            const std::string relative = wideToUtf8(path.substr(base.size()));
            // A pack is a container, never a name of its own.
            if (getFileExtension(relative) == m_packExtension)
                m_packs.insert(relative);
            else
                m_index[lowerAscii(relative)] = sFileEntry{container, container != kUserContainer, relative};
        }
    }

    // Adds the entries of one pack to target. A pack that does not open adds nothing and does not
    // stop the construction.
    void cFileManager::indexPack(const std::string& pack, bool inDataFolder, Index& target)
    {
        const std::wstring path = (inDataFolder ? m_dataFolder : m_userFolder) + utf8ToWide(pack);
        unzFile handle = openPackForScan(path);
        if (!handle)
            return;
        // The handle has no owning object, so it is closed by hand on both the normal and the
        // throwing way out.
        try
        {
            std::string name;
            for (bool more = firstPackEntry(handle, name); more; more = nextPackEntry(handle, name))
            {
                const std::string key = lowerAscii(name);
                // Folder entries name no content.
                if (key.empty() || key.back() == '/')
                    continue;
                // The position is stored under the same key as the entry, and both are overwritten
                // together, so it belongs to the pack that won the name.
                unz_file_pos position{};
                unzGetFilePos(handle, &position);
                target[key] = sFileEntry{pack, inDataFolder, name};
                s_entryPositions[key] = position;
            }
        }
        catch (...)
        {
            unzClose(handle);
            throw;
        }
        closePackScan(handle);
    }

    // The caller owns the returned file; a name missing from the index gives null. The access
    // flags reach loose files only, as pack entries are opened without them.
    iFile* cFileManager::openFile(const std::string& name, uint32_t access)
    {
        const uint64_t start = monotonicMilliseconds();
        // Separators are not converted: names use '/'.
        std::string lowered;
        // The returned reference may point into lowered, which therefore has to live as long as
        // key.
        const std::string& key = lowerAsciiKey(name, lowered);
        const auto found = m_index.find(key);
        if (found == m_index.end())
        {
            debugLog("File '%s' not found.", key.c_str());
            return nullptr;
        }

        const sFileEntry& entry = found->second;
        std::unique_ptr<iFile> file;
        // An empty container means the data folder and kUserContainer the user folder; any other
        // value is the relative path of a pack.
        if (entry.m_container.empty() || entry.m_container == kUserContainer)
        {
            const std::wstring& folder = entry.m_container.empty() ? m_dataFolder : m_userFolder;
            // Loose files read through the mask wrapper, which passes plain files unchanged.
            file = std::make_unique<cCryptFile>(new cRealFile(wideToUtf8(folder) + entry.m_path, access, kOpenExisting));
        }
        else
        {
            const auto position = s_entryPositions.find(key);
            // A name without a recorded position is still opened, with a zeroed one.
            const unz_file_pos where = position == s_entryPositions.end() ? unz_file_pos{} : position->second;
            const std::wstring& folder = entry.m_inDataFolder ? m_dataFolder : m_userFolder;
            file = std::make_unique<cZipFile>(folder + utf8ToWide(entry.m_container), entry.m_path, where);
        }

        // Reached only after a successful open, so unknown names and throwing constructors are not
        // counted.
        s_fileStatistics.m_openCount++;
        s_fileStatistics.m_openMilliseconds += millisecondsSince(start);
        return file.release();
    }

    // Answers from the index without touching the disk, so a file put there by another program
    // after construction is not seen.
    bool cFileManager::fileExists(const std::string& name) const
    {
        std::string lowered;
        return m_index.count(lowerAsciiKey(name, lowered)) != 0;
    }

    // Index keys are lower case, so "Save.dat" gives false even where "save.dat" gives true. Files
    // inside user packs give false as well, because their container is the pack.
    bool cFileManager::isUserFile(const std::string& name) const
    {
        // Deliberately not lower-cased: only the exact key counts.
        const auto found = m_index.find(name);
        return found != m_index.end() && found->second.m_container == kUserContainer;
    }

    // Keys are sorted, so matches are contiguous: "maps/" starts at the first key not below it and
    // stops at the first without that prefix. Results are appended to out, and an empty text with
    // prefix set lists the whole index.
    void cFileManager::findFiles(const std::string& text, std::list<std::string>& out, bool prefix) const
    {
        const std::string key = lowerAscii(text);
        for (auto it = m_index.lower_bound(key); it != m_index.end(); ++it)
        {
            if (it->first.compare(0, key.size(), key) != 0)
                break;
            // Without prefix only a key of equal length passes, which means at most one result.
            if (prefix || it->first.size() == key.size())
                out.push_back(it->first);
        }
    }
}
