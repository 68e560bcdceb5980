// Helpers shared by the tests: a fresh folder per test case, and the paths of fixture files and
// programs, which CTest passes at run time (never compiled in, so the compiler cache serves every
// clone).
#pragma once

#include <locale>
#include <string>

namespace qmtest
{
    // A folder of the running test case's own, created empty before the case starts.
    // XDG_DATA_HOME points below it while the case runs, so the user folder is private too.
    std::string caseDir();

    // Absolute path of a file under tests/ of the source tree (QM_TEST_SOURCE_DIR, set by CTest).
    std::string sourcePath(const std::string& relative);

    // Absolute path of a file in the data folder the build made (the generated fonts, pages and
    // sounds), found from the running test program, which lies two folders below the build tree.
    std::string builtDataPath(const std::string& relative);

    // A path CTest hands the test in the environment variable of that name (programs, folders);
    // throws when it is not set, so a test started outside CTest fails with the reason.
    std::string pathFromEnvironment(const char* variable);

    // Writes bytes to a file, creating its folders; returns false on failure.
    bool writeFile(const std::string& path, const std::string& bytes);

    // Reads a whole file; empty when it cannot be read.
    std::string readFile(const std::string& path);

    // Switches the process's C++ and C locales to de_DE.UTF-8 (a comma-decimal locale) for its
    // lifetime and restores both afterwards. Throws when the locale is not installed, so a test
    // that needs it fails instead of passing unchecked.
    class cCommaDecimalLocale
    {
    public:
        cCommaDecimalLocale();
        ~cCommaDecimalLocale();
        cCommaDecimalLocale(const cCommaDecimalLocale&) = delete;
        cCommaDecimalLocale& operator=(const cCommaDecimalLocale&) = delete;

    private:
        std::locale m_previous;
        std::string m_previousC;
    };
}
