// The program tests' timeout wrapper: a program that takes long over its orderly end after a
// SIGTERM (a loaded machine: a battle's save and unloading) reports its own exit status and is
// not killed by the wrapper while the test still waits for it.
#include "programrun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

using namespace enginetest;
using namespace std::chrono_literals;

TEST(ProgramRunTimeout, AnOrderlyEndSlowerThanTenSecondsAfterSigtermKeepsItsExitStatus)
{
    const std::string dir = qmtest::caseDir();
    std::filesystem::create_directories(dir);
    const std::string ready = dir + "/ready";
    // The SIGTERM reaches the shell (and its sleep) from timeout; the shell then takes 12 s to end.
    cChildProgram child(underTimeout({"sh", "-c", "trap 'sleep 12; exit 0' TERM; : > \"$1\"; while :; do sleep 1; done", "sh", ready}), {},
                        dir + "/out.txt");
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(ready); }, 60s));
    ASSERT_EQ(kill(child.pid(), SIGTERM), 0);
    EXPECT_EQ(child.waitFor(60s), std::optional<int>(0)) << qmtest::readFile(dir + "/out.txt");
}
