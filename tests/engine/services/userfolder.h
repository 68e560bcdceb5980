// A real file manager over the test case's own folders, for the saved-profile tests: writing and
// reading user files through it as the game does.
#pragma once

#include "file/filemanagerimpl.h"
#include "file/wholefile.h"
#include "testsupport.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace servicestest
{
    class cUserFolder
    {
    public:
        // Uses the running file manager (a settings fixture's) when there is one.
        cUserFolder()
        {
            if ((m_active = Engine::iFileManager::getInstance()))
                return;
            EXPECT_TRUE(qmtest::writeFile(qmtest::caseDir() + "/data/sys/constants.xml",
                                          "<constants><game app_directory=\"QuillTest\" window_title=\"T\"/></constants>"));
            m_own = std::make_unique<Engine::cFileManager>(Engine::utf8ToWide(qmtest::caseDir()), "pack",
                                                           Engine::readApplicationDirectory);
            m_active = m_own.get();
        }

        // Replaces the user file with the text.
        void put(const std::string& name, const std::string& text)
        {
            Engine::iFile* file = m_active->createFile(name, true);
            ASSERT_NE(file, nullptr);
            file->write(text.data(), static_cast<uint32_t>(text.size()));
            file->close();
            delete file;
        }

        // The file's content, or "<absent>".
        std::string get(const std::string& name)
        {
            std::vector<uint8_t> bytes;
            if (!m_active->fileExists(name) || !Engine::readWholeFile(name, bytes))
                return "<absent>";
            return std::string(bytes.begin(), bytes.end());
        }

        // Where the file of the name lies on the disk.
        std::string diskPath(const std::string& name) const { return Engine::wideToUtf8(m_active->getUserFolder()) + name; }

        Engine::iFileManager& files() { return *m_active; }

    private:
        std::unique_ptr<Engine::cFileManager> m_own;
        Engine::iFileManager* m_active = nullptr;
    };
}
