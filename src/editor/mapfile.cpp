// Map documents written as text with a temporary file and a rename.
#include "editor/mapfile.h"

#include "config/settings.h"
#include "file/filemanager.h"
#include "file/stringfile.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <cstdio>
#include <fstream>
#include <sstream>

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
    std::string path = folder.empty() ? name : folder + (folder.back() == '/' ? "" : "/") + name;
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out)
        {
            std::remove(temporary.c_str());
            error = "cannot write " + temporary;
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        error = "cannot replace " + path;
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
