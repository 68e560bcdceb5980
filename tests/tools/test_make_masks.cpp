// The mask generator run as the build runs it, on a description and folders of the case: a mask
// the world editor saved into the source data folder replaces its text grid, one of the wrong
// size stops the run, and without a source folder every mask comes from its grid.
#include "runprogram.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(MakeMasks, ASavedMaskReplacesItsGridAndOneOfTheWrongSizeStopsTheRun)
{
    const std::string dir = qmtest::caseDir();
    qmtest::writeFile(dir + "/masks.txt", "grid 2 2\nmask m/a.mask\nrow 12\nrow .1\nmask m/b.mask\nrow 22\nrow 22\n");
    const std::string source = dir + "/source";
    std::filesystem::create_directories(source + "/m");
    qmtest::writeFile(source + "/m/a.mask", std::string("\0\2\2\0", 4));
    auto run = [&](const std::string& out, bool withSource) {
        std::vector<std::string> command{qmtest::pathFromEnvironment("QM_MAKE_MASKS"), dir + "/masks.txt", out};
        if (withSource)
            command.push_back(source);
        std::string output;
        return windowtest::runProgram(command, output);
    };

    ASSERT_EQ(run(dir + "/out", true), 0);
    EXPECT_EQ(qmtest::readFile(dir + "/out/m/a.mask"), std::string("\0\2\2\0", 4)) << "the saved mask";
    EXPECT_EQ(qmtest::readFile(dir + "/out/m/b.mask"), std::string("\2\2\2\2", 4)) << "the grid";

    ASSERT_EQ(run(dir + "/plain", false), 0);
    EXPECT_EQ(qmtest::readFile(dir + "/plain/m/a.mask"), std::string("\1\2\0\1", 4));

    qmtest::writeFile(source + "/m/b.mask", std::string("\1\1\1", 3));
    EXPECT_EQ(run(dir + "/wrong", true), 1);
}
