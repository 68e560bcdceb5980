// Where the tests find the default content: the descriptions in the source tree, and what the
// build made from them in its data folder beside the program.
#pragma once

#include "testsupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace contenttest
{
    // A description file of tools/ in the source tree.
    inline std::string descriptionPath(const std::string& name)
    {
        return qmtest::sourcePath("../tools/" + name);
    }

    // Expects parsing the text to fail with an error that contains the expected words.
    template <typename Parse>
    void expectRefused(Parse parse, const std::string& text, const std::string& expected)
    {
        SCOPED_TRACE(text);
        try
        {
            parse(text);
            ADD_FAILURE() << "accepted";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
    }
}
