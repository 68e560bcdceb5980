// Test entry point: gives each test case an empty folder of its own and its own user folder, and
// the X-labelled tests an X server of their own.
#include "testdisplay.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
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
    };
}

int main(int argc, char** argv)
{
    // CTest reads the output through a pipe: line by line, so a test that crashes or is ended at
    // its time-out leaves everything it printed until then in the log.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    ::testing::InitGoogleTest(&argc, argv);
    const qmtest::cOwnDisplay display;
    ::testing::UnitTest::GetInstance()->listeners().Append(new cCaseFolders);
    return RUN_ALL_TESTS();
}
