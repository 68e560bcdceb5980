// The build's data folder mirrors an installed game's: the default content and what the
// generators make, and nothing of the build system (the running game indexes every file there).
#include "testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace
{
    // Every file below the folder, as paths relative to it.
    std::set<std::string> listFiles(const fs::path& folder)
    {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (!entry.is_directory())
                files.insert(fs::relative(entry.path(), folder).generic_string());
        return files;
    }
}

TEST(BuildDataFolder, HoldsTheContentAndNothingOfTheBuild)
{
    const fs::path built = qmtest::pathFromEnvironment("QM_DATA_DIR");
    const fs::path source = qmtest::sourcePath("../data");
    ASSERT_TRUE(fs::is_directory(built)) << built;
    const std::set<std::string> files = listFiles(built);
    const std::set<std::string> content = listFiles(source);
    ASSERT_FALSE(content.empty());

    for (const std::string& file : content)
        EXPECT_TRUE(files.count(file)) << "default content not copied: " << file;
    for (const std::string& file : files)
    {
        const std::string extension = fs::path(file).extension().string();
        EXPECT_EQ(file.find("CMakeFiles"), std::string::npos) << file;
        EXPECT_NE(extension, ".cmake") << file;
        EXPECT_NE(fs::path(file).filename(), "Makefile") << file;
        EXPECT_NE(fs::path(file).filename(), "CMakeLists.txt") << file;
        // What is not copied content is made by a generator: fonts, art pages with their atlas
        // maps and tables, sounds, particle effects and the battlefields' tower-place masks.
        static const std::set<std::string> generated = {".fnt", ".png", ".xml", ".ogg", ".ember", ".mask"};
        if (!content.count(file))
        {
            EXPECT_TRUE(generated.count(extension)) << "unexpected file in the data folder: " << file;
        }
    }
    EXPECT_TRUE(files.count("fonts/regular_16.fnt"));
}
