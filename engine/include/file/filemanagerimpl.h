// The file manager of this platform: an index over the data folder, its packs and the per-user
// folder (XDG), and the operations that write into the user folder.
#pragma once

#include "file/filemanager.h"
#include "file/ifile.h"

#include <map>
#include <set>
#include <string>

namespace Engine
{
    // Where the bytes of one indexed name come from.
    struct sFileEntry
    {
        // Empty for a loose data-folder file, "#common#" for a loose user-folder file, else the
        // pack's path (letter case kept) relative to the folder it was found in.
        std::string m_container;
        // True when the container lies in the data folder.
        bool m_inDataFolder = false;
        // The relative path as found on the disk (loose files) or the entry name (pack entries):
        // keys are lower-cased, the file system is not.
        std::string m_path;
    };

    class cFileManager : public iFileManager
    {
    public:
        // Builds the index over applicationFolder + "data/" and the user folder that nameUserFolder
        // names (the engine passes readApplicationDirectory: "app_directory" of
        // "sys/constants.xml"). Throws cString<char>: a pack that cannot be opened (after two
        // message boxes) or whose directory cannot be read, what nameUserFolder throws,
        // "app_directory not defined." when it is missing, and "app_directory \"...\" is not a
        // folder name." when the name leads out of the XDG folder.
        cFileManager(const std::wstring& applicationFolder, const std::string& packExtension,
                     const UserFolderNamer& nameUserFolder, const PackFilter& packFilter = nullptr);
        // Reports the I/O statistics to the debug trace and forgets the pack entry positions.
        ~cFileManager() override;

        // The data folder, letter case kept, ending in '/'.
        const std::wstring& getAppFolder() const override { return m_dataFolder; }
        // The user folder, ending in '/'.
        const std::wstring& getUserFolder() const override { return m_userFolder; }

        // A plain disk file ('\\' made '/', folders created); throws the disk file's error.
        iFile* openDiskFileW(const std::wstring& path, bool create) override;
        iFile* openDiskFile(const std::string& path, bool create) override;
        // True when the path is a file that opens for reading.
        bool diskFileExistsW(const std::wstring& path) override;
        bool diskFileExists(const std::string& path) override;
        // Appends every file under the folder; dot names and undecodable names are skipped.
        void listFolderW(const std::wstring& folder, std::list<std::wstring>& out, bool recursive) override;
        // Moves a user-folder file to another user-folder name; throws cString<char> when neither
        // rename nor copy succeeds or a name leaves the user folder.
        void moveFileW(const std::wstring& source, const std::wstring& destination) override;
        void moveFile(const std::string& source, const std::string& destination) override;
        // copyFile with UTF-8 forms of the names.
        void copyFileW(const std::wstring& source, const std::wstring& destination) override;

        // A new file for an indexed name, or null when the name is not indexed; throws the disk
        // file's or the pack entry's error when an indexed file does not open.
        iFile* openFile(const std::string& name, uint32_t access = kGenericRead) override;
        // A new masked user-folder file; throws the disk file's error when it cannot be opened or
        // the name leaves the user folder.
        iFile* createFile(const std::string& name, bool truncate) override;
        // True when the user-folder file was removed from the disk.
        bool deleteFile(const std::string& name) override;
        // True when the name, in any letter case, is indexed.
        bool fileExists(const std::string& name) const override;
        // True when the name, exactly as passed, is a loose user-folder file.
        bool isUserFile(const std::string& name) const override;
        // Something other than a regular file in a user-folder name's place, and its removal.
        bool isUserNonFile(const std::string& name) const override;
        bool clearUserNonFile(const std::string& name, const std::string& keptSuffix) override;
        // Appends in key order the keys equal to the text, or starting with it when prefix is set.
        void findFiles(const std::string& text, std::list<std::string>& out, bool prefix) const override;
        // Appends the loose files of a user-folder folder (no packs); nothing for a name that
        // leaves the user folder.
        void getFolderFiles(const std::string& folder, std::list<std::string>& out) override;
        // Copies an indexed file into the user folder, masked; false (last-error text, nothing
        // written) when the source is not indexed, does not open or cannot be read whole, or the
        // copy is not put in place.
        bool copyFile(const std::string& source, const std::string& destination) override;

        // Creates every folder of the path before its last '/' (mode 0700); failures are ignored.
        static void createDirectories(const std::string& path);
        static void createDirectories(const std::wstring& path);

    private:
        using Index = std::map<std::string, sFileEntry>;

        void indexList(const std::list<std::wstring>& paths, const std::wstring& base, const std::string& container);
        void indexPack(const std::string& pack, bool inDataFolder, Index& target);
        // The user-folder path (relative, as on the disk) for a name: the indexed loose file's
        // path when there is one, else the name with '/' separators, its folder part taken from
        // an indexed user file in the same folder when the letter case differs.
        std::string userPathFor(const std::string& name) const;
        // Puts the data copy of a key back in front, or drops the key, once its user file is gone.
        void forgetUserFile(const std::string& key);

        std::wstring m_dataFolder;
        std::wstring m_userFolder;
        Index m_index;
        Index m_dataIndex;
        std::set<std::string> m_packs;
        std::string m_packExtension;
        PackFilter m_packFilter;
    };
}
