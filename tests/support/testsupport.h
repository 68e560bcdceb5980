// Helpers shared by the tests: a fresh folder per test case and the path of fixture files.
#pragma once

#include <string>

namespace qmtest
{
    // A folder of the running test case's own, created empty before the case starts.
    // XDG_DATA_HOME points below it while the case runs, so the user folder is private too.
    std::string caseDir();

    // Absolute path of a file under tests/ of the source tree.
    std::string sourcePath(const std::string& relative);

    // Writes bytes to a file, creating its folders; returns false on failure.
    bool writeFile(const std::string& path, const std::string& bytes);

    // Reads a whole file; empty when it cannot be read.
    std::string readFile(const std::string& path);
}
