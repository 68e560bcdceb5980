// Helpers shared by the tests: a fresh folder per test case and the path of fixture files.
#pragma once

#include <locale>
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
