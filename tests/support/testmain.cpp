// Test entry point: gives each test case an empty folder of its own and its own user folder.
#include "testsupport.h"

#include <gtest/gtest.h>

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
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new cCaseFolders);
    return RUN_ALL_TESTS();
}
