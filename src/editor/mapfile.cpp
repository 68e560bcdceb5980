// Map documents written as text with a temporary file and a rename.
#include "editor/mapfile.h"

#include "config/settings.h"
#include "debug.h"
#include "enginestring.h"
#include "file/filemanager.h"
#include "file/replacingfile.h"
#include "file/stringfile.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <cstdint>
#include <filesystem>
#include <sstream>

namespace
{
    // Every user's game reads the data folder: the new file keeps the permissions of the one it
    // replaces, and a file new to the folder is readable by all (the temporary file it was
    // written as is private to its user).
    std::filesystem::perms dataFilePermissions(const std::string& path)
    {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        if (!error && std::filesystem::is_regular_file(status))
            return status.permissions();
        using std::filesystem::perms;
        return perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
    }
}

bool isSafeDataName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos || name.find(':') != std::string::npos)
        return false;
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part == "..")
            return false;
    return true;
}

bool writeDataFile(const std::string& folder, const std::string& name, const std::string& bytes, std::string& error)
{
    if (!isSafeDataName(name))
    {
        error = "the file name \"" + name + "\" leaves the data folder";
        return false;
    }
    const std::string path = folder.empty() ? name : folder + (folder.back() == '/' ? "" : "/") + name;
    if (bytes.size() > UINT32_MAX)
    {
        error = "the content for " + path + " is too large";
        return false;
    }
    const auto size = static_cast<uint32_t>(bytes.size());
    try
    {
        // Synced to the disk before it replaces the old file: a save that did not arrive is
        // told, and the old file stays whole.
        const std::filesystem::perms permissions = dataFilePermissions(path);
        Engine::cReplacingFile out(path, [&path, permissions] {
            std::error_code ignored;
            std::filesystem::permissions(path, permissions, ignored);
        });
        if (out.write(bytes.data(), size) != size)
        {
            error = "cannot write " + path + ": " + Engine::getSystemErrorMessage();
            out.abandon();
            return false;
        }
        out.close();
        if (!out.isReplaced())
        {
            error = Engine::getErrorString();
            return false;
        }
    }
    catch (const Engine::cString<char>& failure)
    {
        error = failure;
        return false;
    }
    return true;
}

std::string mapFileText(Engine::cXML& document)
{
    Engine::cStringFile text;
    document.writeNode(&text, 0, "world");
    return text.text();
}

bool writeMapFile(Engine::cXML& document, const std::string& folder, const std::string& name, std::string& error)
{
    return writeDataFile(folder, name, mapFileText(document), error);
}

bool writeEditedFile(const std::string& name, const std::string& bytes, std::string& error)
{
    const std::string folder = getEditorSaveFolder();
    const std::string dataFolder = getDataFolder();
    // The running game reads the data folder: a copy there lets the reload and the next mission
    // show the edits when they went to another folder.
    return writeDataFile(folder, name, bytes, error) && (folder == dataFolder || writeDataFile(dataFolder, name, bytes, error));
}

std::string getDataFolder()
{
    // The whole path, spaces and all: the attribute reader keeps only a first word.
    Engine::iFileManager* files = Engine::iFileManager::getInstance();
    return files ? Engine::wideToUtf8(files->getAppFolder()) : std::string();
}

std::string getEditorSaveFolder()
{
    std::string folder;
    if (Engine::iSettings* settings = Engine::iSettings::getInstance())
        settings->getString("developer", "editor_save_folder", folder);
    return folder.empty() ? getDataFolder() : folder;
}
