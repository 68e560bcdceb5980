// Test helpers for the file layer: zip packs made with minizip and a game folder tree (data
// folder with its constants) under the running test case's own folder.
#pragma once

#include "testsupport.h"

#include "file/filemanagerimpl.h"
#include "file/ifile.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <minizip/zip.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace filetest
{
    struct sPackEntry
    {
        std::string name;
        std::string content;
        bool stored = false; // no compression, so tests can damage bytes at known places
    };

    // Writes a zip pack holding the entries in order; false when minizip fails.
    inline bool writePack(const std::string& path, const std::vector<sPackEntry>& entries)
    {
        qmtest::writeFile(path, ""); // creates the folders
        zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
        if (!zip)
            return false;
        bool ok = true;
        for (const sPackEntry& entry : entries)
        {
            zip_fileinfo info{};
            ok = ok && zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                             entry.stored ? 0 : Z_DEFLATED, entry.stored ? 0 : Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
            ok = ok && zipWriteInFileInZip(zip, entry.content.data(), static_cast<unsigned>(entry.content.size())) == ZIP_OK;
            ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
        }
        return zipClose(zip, nullptr) == ZIP_OK && ok;
    }

    // Everything an iFile delivers from its current position, read in small steps.
    inline std::string readAll(Engine::iFile& file)
    {
        std::string out;
        char buffer[1000];
        while (uint32_t got = file.read(buffer, sizeof(buffer)))
            out.append(buffer, got);
        return out;
    }

    // Content of an indexed name, or "<none>" when it is not indexed.
    inline std::string readIndexed(Engine::iFileManager& files, const std::string& name)
    {
        std::unique_ptr<Engine::iFile> file(files.openFile(name));
        return file ? readAll(*file) : std::string("<none>");
    }

    inline std::string constantsXml(const std::string& appDirectory, const std::string& windowTitle = "Quillmarch")
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<constants>\n  <game app_directory=\"" + appDirectory
               + "\" window_title=\"" + windowTitle + "\"/>\n</constants>\n";
    }

    // A program folder with its data folder and constants; the user folder lands under the
    // case's XDG_DATA_HOME.
    class cGameTree
    {
    public:
        explicit cGameTree(const std::string& appDirectory = "qmtest", const std::string& below = "")
            : m_app(qmtest::caseDir() + "/" + below + "app/")
            , m_appDirectory(appDirectory)
        {
            writeData("sys/constants.xml", constantsXml(appDirectory));
        }

        std::string app() const { return m_app; }
        std::string data() const { return m_app + "data/"; }
        std::string user() const { return std::string(std::getenv("XDG_DATA_HOME")) + "/" + m_appDirectory + "/"; }

        void writeData(const std::string& relative, const std::string& bytes) const { qmtest::writeFile(data() + relative, bytes); }
        void writeUser(const std::string& relative, const std::string& bytes) const { qmtest::writeFile(user() + relative, bytes); }

        std::unique_ptr<Engine::cFileManager> build(const Engine::PackFilter& filter = nullptr) const
        {
            return std::make_unique<Engine::cFileManager>(Engine::utf8ToWide(m_app), "pack",
                                                          Engine::readApplicationDirectory, filter);
        }

    private:
        std::string m_app;
        std::string m_appDirectory;
    };
}
