// Where the tests find the default content: the descriptions in the source tree, and what the
// build made from them in its data folder beside the program.
#pragma once

#include "testsupport.h"

#include <filesystem>
#include <string>

namespace contenttest
{
    // A description file of tools/ in the source tree.
    inline std::string descriptionPath(const std::string& name)
    {
        return qmtest::sourcePath("../tools/" + name);
    }

    // The build's data folder: the test program runs from <build>/tests/tools/.
    inline std::filesystem::path buildDataFolder()
    {
        return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../../data";
    }
}
