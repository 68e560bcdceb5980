// A game folder for the constants, string manager and settings tests: a data folder with its
// constants, the case's own user folder, and the real file and resource managers over them.
#pragma once

#include "testsupport.h"

#include "file/filemanagerimpl.h"
#include "file/ifile.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <clocale>
#include <cstdlib>
#include <locale>
#include <memory>
#include <string>

namespace configtest
{
    inline const std::string kAppDirectory = "qm-test";

    // The constants file the file manager needs, with more sections when a test wants them.
    inline std::string constantsXml(const std::string& sections = "")
    {
        return "<constants><game app_directory=\"" + kAppDirectory + "\"/>" + sections + "</constants>";
    }

    class cConfigFolder
    {
    public:
        cConfigFolder() : m_app(qmtest::caseDir() + "/app/") { writeData("sys/constants.xml", constantsXml()); }
        ~cConfigFolder() { stop(); }

        std::string data() const { return m_app + "data/"; }
        std::string user() const { return std::string(std::getenv("XDG_DATA_HOME")) + "/" + kAppDirectory + "/"; }

        void writeData(const std::string& relative, const std::string& bytes) const { qmtest::writeFile(data() + relative, bytes); }
        void writeUser(const std::string& relative, const std::string& bytes) const { qmtest::writeFile(user() + relative, bytes); }

        // Starts the file and resource managers over the folders as they are now.
        void start()
        {
            m_files = std::make_unique<Engine::cFileManager>(Engine::utf8ToWide(m_app), "pack",
                                                             Engine::readApplicationDirectory);
            m_resources = std::make_unique<Engine::cResourceManager>();
        }
        // Ends them; whatever uses them must be gone first.
        void stop()
        {
            m_resources.reset();
            m_files.reset();
        }

        // The content of an indexed name as the file manager delivers it (unmasked); "<none>"
        // when the name is not indexed.
        std::string readIndexed(const std::string& name) const
        {
            std::unique_ptr<Engine::iFile> file(m_files->openFile(name));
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
    };

}
