// The default content the build made (QM_GAME_DATA), read by the tests that check its files.
#pragma once

#include "textencoding.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace builtcontent
{
    inline std::string dataFolder()
    {
        const char* data = std::getenv("QM_GAME_DATA");
        return data ? data : "";
    }

    // A file of the data folder as XML; a missing or empty file fails the test.
    inline std::unique_ptr<Engine::cXML> readData(const std::string& relative)
    {
        std::ifstream in(dataFolder() + "/" + relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string bytes = text.str();
        EXPECT_FALSE(bytes.empty()) << relative;
        return std::make_unique<Engine::cXML>(bytes.data(), bytes.size());
    }

    inline std::string attr(Engine::iXML* node, const char* name) { return Engine::wideToUtf8(node->getAttribute(name)); }

    // The values of one attribute over an element's children (none without the element).
    inline std::set<std::string> childAttributes(Engine::iXML* parent, const char* name)
    {
        std::set<std::string> values;
        Engine::iXML* child = nullptr;
        for (unsigned i = 0; parent && parent->getChildAt(i, child, nullptr); ++i)
            values.insert(attr(child, name));
        return values;
    }
}
