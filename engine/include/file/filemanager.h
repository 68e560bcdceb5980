// The engine's single access point for files: an index over the data folder, its packs and
// the per-user folder, and the operations that write into the user folder.
#pragma once

#include "singleton.h"

#include <cstdint>
#include <functional>
#include <list>
#include <string>

namespace Engine
{
    class iFile;

    class iFileManager : public cSingleton<iFileManager>
    {
    public:
        ~iFileManager() override = default;

        // The data folder (program folder + "data/"), ending in '/'.
        virtual const std::wstring& getAppFolder() const = 0;
        // The per-user folder (XDG data folder + app directory), ending in '/'.
        virtual const std::wstring& getUserFolder() const = 0;

        // A plain disk file at a full path, created or emptied when create is set; throws the
        // disk file's error when it cannot be opened. Not indexed.
        virtual iFile* openDiskFileW(const std::wstring& path, bool create) { (void)path; (void)create; return nullptr; }
        virtual iFile* openDiskFile(const std::string& path, bool create) { (void)path; (void)create; return nullptr; }
        // True when the path opens for reading (a folder does not).
        virtual bool diskFileExistsW(const std::wstring& path) = 0;
        virtual bool diskFileExists(const std::string& path) = 0;
        // Appends the full path of every file under a disk folder (names starting with '.' skipped).
        virtual void listFolderW(const std::wstring& folder, std::list<std::wstring>& out, bool recursive) = 0;
        virtual void moveFileW(const std::wstring& source, const std::wstring& destination) = 0;
        virtual void copyFileW(const std::wstring& source, const std::wstring& destination) = 0;

        // A new file for an indexed name (caller owns it), or null when the name is not indexed.
        // access holds kGenericRead, or kGenericRead | kGenericWrite to update a loose file.
        virtual iFile* openFile(const std::string& name, uint32_t access = 0x80000000u) = 0;
        // A new masked file in the user folder. With truncate the old content is replaced whole
        // (written aside and renamed over the old file when closed); without it the file must exist.
        virtual iFile* createFile(const std::string& name, bool truncate) = 0;
        // True when the user-folder file was removed from the disk.
        virtual bool deleteFile(const std::string& name) = 0;
        // True when the name (any letter case) is indexed.
        virtual bool fileExists(const std::string& name) const = 0;
        // True when the name, exactly as passed, is a loose file of the user folder.
        virtual bool isUserFile(const std::string& name) const = 0;
        // True when the user-folder name is taken on the disk by something that is not a regular
        // file (a folder, a named pipe, a device, a socket, a link to anything but a regular
        // file): never indexed, it can also keep a new file of that name from being put in place.
        // Found with lstat; nothing is opened.
        virtual bool isUserNonFile(const std::string& name) const = 0;
        // Clears such a thing out of the name's place: a folder that holds files is moved to the
        // name + keptSuffix when that name is free; anything else holds no bytes and is removed.
        // True when nothing but a regular file or nothing at all is in the place now; false, with
        // the cause in the last-error text, when the thing had to stay.
        virtual bool clearUserNonFile(const std::string& name, const std::string& keptSuffix) = 0;
        // Appends, in key order, every key equal to the text (or starting with it when prefix is set).
        virtual void findFiles(const std::string& text, std::list<std::string>& out, bool prefix) const = 0;
        // Appends the names of the loose files of a user-folder folder (packs left out).
        virtual void getFolderFiles(const std::string& folder, std::list<std::string>& out) = 0;
        virtual void moveFile(const std::string& source, const std::string& destination) = 0;
        // Copies an indexed file into the user folder, stored masked, replacing the destination
        // whole. False, with the cause in the last-error text and the destination as it was, when
        // the source is not indexed, does not open or cannot be read whole, or the copy cannot be
        // written.
        virtual bool copyFile(const std::string& source, const std::string& destination) = 0;
        // Nothing to do on this platform.
        virtual void flush() {}
    };

    // Pack filter: true keeps the pack (relative path, UTF-8).
    using PackFilter = std::function<bool(const std::string&)>;
    // Names the per-user folder inside the XDG data folder. The file manager calls it once while
    // it starts, when the data folder and its packs are indexed and open through the singleton;
    // it throws cString<char> when the folder cannot be named.
    using UserFolderNamer = std::function<std::wstring()>;
}
