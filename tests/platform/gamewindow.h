// The game program's window on the test's own X display, as xwininfo reports it: its id and
// where it lies on the screen.
#pragma once

#include "../engine/engine/programrun.h"

#include <regex>
#include <string>

namespace windowtest
{
    struct sGameWindow
    {
        unsigned long id = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // The mapped window named "Quillmarch"; id 0 while there is none. dir takes xwininfo's output.
    inline sGameWindow findGameWindow(const std::string& dir)
    {
        using namespace std::chrono_literals;
        sGameWindow box;
        const std::string out = dir + "/xwininfo.txt";
        enginetest::cChildProgram query({"xwininfo", "-name", "Quillmarch"}, {}, out);
        if (query.waitFor(30s) != std::optional<int>(0))
            return box;
        const std::string text = qmtest::readFile(out);
        if (text.find("Map State: IsViewable") == std::string::npos)
            return box;
        std::smatch match;
        if (std::regex_search(text, match, std::regex("Window id: (0x[0-9a-f]+)")))
            box.id = std::stoul(match[1].str(), nullptr, 16);
        if (std::regex_search(text, match, std::regex("Absolute upper-left X: +(-?[0-9]+)")))
            box.x = std::stoi(match[1].str());
        if (std::regex_search(text, match, std::regex("Absolute upper-left Y: +(-?[0-9]+)")))
            box.y = std::stoi(match[1].str());
        if (std::regex_search(text, match, std::regex("Width: ([0-9]+)")))
            box.width = std::stoi(match[1].str());
        if (std::regex_search(text, match, std::regex("Height: ([0-9]+)")))
            box.height = std::stoi(match[1].str());
        return box;
    }
}
