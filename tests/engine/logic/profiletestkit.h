// A game folder for the profile tests and the crash helper: constants naming the profiles
// folder, and the real file manager, resource manager and constants over it.
#pragma once

#include "config/constants.h"
#include "file/filemanagerimpl.h"
#include "file/ifile.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace profiletest
{
    inline const std::string kAppDirectory = "qm-profiles";
    // The profiles folder: the constant says "Profiles", the profile code lower-cases it.
    inline const std::string kFolder = "profiles/";

    inline void writeBytes(const std::string& path, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    inline std::string readBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Writes the constants into the program folder app (ending in '/') and returns app.
    inline std::string withConstants(const std::string& app)
    {
        writeBytes(app + "data/sys/constants.xml",
                   "<constants><game app_directory=\"" + kAppDirectory + "\" profiles=\"Profiles\"/></constants>");
        return app;
    }

    // The services over the program folder app (ending in '/', its constants written); the user
    // folder lies under $XDG_DATA_HOME, which the caller has pointed at a private folder.
    class cProfileWorld
    {
    public:
        explicit cProfileWorld(const std::string& app) : m_app(app) { start(); }
        ~cProfileWorld() { stop(); }

        cProfileWorld(const cProfileWorld&) = delete;
        cProfileWorld& operator=(const cProfileWorld&) = delete;

        // Starts the services over the folders as they are now (the index is built here).
        void start()
        {
            m_files = std::make_unique<Engine::cFileManager>(Engine::utf8ToWide(m_app), "pack",
                                                             Engine::readApplicationDirectory);
            m_resources = std::make_unique<Engine::cResourceManager>();
            m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
        }
        // Ends them; no profile may be open.
        void stop()
        {
            m_constants.reset();
            m_resources.reset();
            m_files.reset();
        }
        void restart()
        {
            stop();
            start();
        }

        std::string user() const { return std::string(std::getenv("XDG_DATA_HOME")) + "/" + kAppDirectory + "/"; }
        // A file of the profiles folder on the disk.
        std::string path(const std::string& name) const { return user() + kFolder + name; }
        bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
        // Writes plain bytes into the profiles folder (call restart() so the index sees a new file).
        void writePlain(const std::string& name, const std::string& bytes) const { writeBytes(path(name), bytes); }
        // The content of a profiles-folder file as the file manager delivers it (unmasked);
        // "<none>" when the index does not hold it.
        std::string read(const std::string& name) const
        {
            std::unique_ptr<Engine::iFile> file(m_files->openFile(kFolder + name));
            if (!file)
                return "<none>";
            std::string out(file->getSize(), '\0');
            out.resize(file->read(out.data(), static_cast<uint32_t>(out.size())));
            return out;
        }

    private:
        std::string m_app;
        std::unique_ptr<Engine::cFileManager> m_files;
        std::unique_ptr<Engine::cResourceManager> m_resources;
        std::unique_ptr<Engine::cConstants> m_constants;
    };
}
