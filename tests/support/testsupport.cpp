// Per-test-case folders and fixture paths.
#include "testsupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace qmtest
{
    // Gives tests their folder names, fixture paths, file helpers and a scoped comma-decimal
    // locale. Source paths go through pathFromEnvironment, so an unset variable throws there,
    // while built data is located from the running executable through /proc. caseDir only works
    // out a name and creates no folder; writeFile makes the folders its path needs.
    std::string caseDir()
    {
        const char* root = std::getenv("QM_TEST_TMP");
        fs::path base = root ? fs::path(root) : fs::temp_directory_path() / "quillmarch-tests";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "global";
        // Parameterised tests have slashes in their names: "Sizes/Fit.Works/0" becomes
        // "Sizes_Fit.Works_0", one folder instead of three nested ones.
        for (char& c : name)
            if (c == '/')
                c = '_';
        return (base / name).string();
    }

    std::string sourcePath(const std::string& relative)
    {
        return pathFromEnvironment("QM_TEST_SOURCE_DIR") + "/" + relative;
    }

    std::string builtDataPath(const std::string& relative)
    {
        return (fs::read_symlink("/proc/self/exe").parent_path() / "../../data" / relative).string();
    }

    std::string pathFromEnvironment(const char* variable)
    {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            throw std::runtime_error(std::string(variable) + " is not set: run the tests through ctest");
        return value;
    }

    bool writeFile(const std::string& path, const std::string& bytes)
    {
        std::error_code ec;
        fs::create_directories(fs::path(path).parent_path(), ec);
        // A folder error stays in ec; the open then fails and the stream reports it as false.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    }

    std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    cCommaDecimalLocale::cCommaDecimalLocale()
    {
        // The C locale is saved first: setting the C++ global locale changes it too.
        m_previousC = std::setlocale(LC_ALL, nullptr);
        // Throws when the locale is missing, before either global locale has changed, so there is
        // nothing to undo.
        const std::locale german("de_DE.UTF-8");
        m_previous = std::locale::global(german);
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }

    cCommaDecimalLocale::~cCommaDecimalLocale()
    {
        std::locale::global(m_previous);
        // Comes last, because restoring a named C++ locale sets the C locale as well.
        std::setlocale(LC_ALL, m_previousC.c_str());
    }
}
