// Test entry point: gives each test case an empty folder of its own and its own user folder, and
// the X-labelled tests an X server of their own.
#include "testdisplay.h"
#include "testsupport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
    // The entry's folder (QM_TEST_TMP, with the user folders CTest points below it) is the same
    // for every CTest run in one build folder: the first process takes it for its life (a lock on
    // a file in it); one of a second run meanwhile works in a folder of its own beside it,
    // removed when it ends, so that the runs never empty each other's case folders.
    class cEntryFolder
    {
    public:
        cEntryFolder()
        {
            namespace fs = std::filesystem;
            const char* tmp = std::getenv("QM_TEST_TMP");
            if (!tmp || !*tmp)
                return;
            const std::string base = tmp;
            std::error_code ec;
            fs::create_directories(base, ec);
            m_lock = open((base + "/.in-use").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (m_lock >= 0 && flock(m_lock, LOCK_EX | LOCK_NB) == 0)
                return;
            m_own = base + ".run-" + std::to_string(getpid());
            fs::remove_all(m_own, ec);
            fs::create_directories(m_own, ec);
            for (const char* variable : {"QM_TEST_TMP", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            {
                const char* value = std::getenv(variable);
                if (value && std::string(value).rfind(base, 0) == 0)
                    setenv(variable, (m_own + (value + base.size())).c_str(), 1);
            }
        }

        ~cEntryFolder()
        {
            // A death test's forked child inherits the object; only the process that made the
            // folder removes it.
            if (!m_own.empty() && getpid() == m_maker)
            {
                std::error_code ec;
                std::filesystem::remove_all(m_own, ec);
            }
            if (m_lock >= 0)
                close(m_lock);
        }

        cEntryFolder(const cEntryFolder&) = delete;
        cEntryFolder& operator=(const cEntryFolder&) = delete;

    private:
        int m_lock = -1;
        pid_t m_maker = getpid();
        std::string m_own;
    };

    class cCaseFolders : public ::testing::EmptyTestEventListener
    {
        void OnTestStart(const ::testing::TestInfo&) override
        {
            namespace fs = std::filesystem;
            const fs::path dir = qmtest::caseDir();
            std::error_code ec;
            fs::remove_all(dir, ec);
            fs::create_directories(dir / "xdg-data", ec);
            setenv("XDG_DATA_HOME", (dir / "xdg-data").c_str(), 1);
        }

        // A case that passed leaves nothing behind: many copy the game's data, and a whole run's
        // folders would hold gigabytes. A failed case keeps its folder to be looked at.
        void OnTestEnd(const ::testing::TestInfo& info) override
        {
            if (info.result() && info.result()->Failed())
                return;
            std::error_code ec;
            std::filesystem::remove_all(qmtest::caseDir(), ec);
        }
    };
}

int main(int argc, char** argv)
{
    // CTest reads the output through a pipe: line by line, so a test that crashes or is ended at
    // its time-out leaves everything it printed until then in the log.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    ::testing::InitGoogleTest(&argc, argv);
    // Static, so that a death test's child started afresh, which ends with exit(), removes its own
    // folder too.
    static const cEntryFolder folder;
    const qmtest::cOwnDisplay display;
    ::testing::UnitTest::GetInstance()->listeners().Append(new cCaseFolders);
    return RUN_ALL_TESTS();
}
