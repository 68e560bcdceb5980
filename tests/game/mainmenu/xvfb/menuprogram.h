// Driving the game program on the X display of its own: clicks on the 960 x 640 game
// screen through xdotool, a run on a user folder with its trace, its start up to the built main
// menu, and its end by SIGTERM.
#pragma once

#include "../../../engine/engine/programrun.h"
#include "gamewindow.h"
#include "runprogram.h"
#include "screenshot.h"

#include "file/crypt.h"
#include "file/ifile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace menuprogram
{
    using namespace enginetest;
    using namespace std::chrono_literals;
    using windowtest::findGameWindow;
    using sWindowBox = windowtest::sGameWindow;

    inline void xdotool(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command{"xdotool"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        std::string output;
        ASSERT_EQ(windowtest::runProgram(command, output), 0) << output;
    }

    // The trace of the run started last (start sets it): the clicks wait for its input lines.
    inline std::string& clickTrace()
    {
        static std::string path;
        return path;
    }

    inline size_t countInTrace(const std::string& what)
    {
        const std::string all = qmtest::readFile(clickTrace());
        size_t n = 0;
        for (size_t at = all.find(what); at != std::string::npos; at = all.find(what, at + what.size()))
            ++n;
        return n;
    }

    // A click at a point of a w x h logical screen filling the window. A press and its release
    // within one frame reach no screen, and the selectors' strips count a tap only after a press
    // held past its own frame: the release waits until a later frame has found the press held
    // ("input: pointer held"), and the click ends once a frame has taken the release.
    inline void clickScreen(const sWindowBox& box, int w, int h, int x, int y)
    {
        const int sx = box.x + x * box.width / w;
        const int sy = box.y + y * box.height / h;
        const size_t downs = countInTrace("input: pointer down");
        const size_t helds = countInTrace("input: pointer held");
        const size_t ups = countInTrace("input: pointer up");
        xdotool({"mousemove", std::to_string(sx), std::to_string(sy), "mousedown", "1"});
        EXPECT_TRUE(waitUntil([&] { return countInTrace("input: pointer down") > downs; }, 60s)) << "no frame took the press";
        // (A pause of the game lets the press go by itself: its "up" ends the wait too.)
        EXPECT_TRUE(waitUntil([&] { return countInTrace("input: pointer held") > helds || countInTrace("input: pointer up") > ups; }, 60s))
            << "no later frame found the press held";
        xdotool({"mouseup", "1"});
        EXPECT_TRUE(waitUntil([&] { return countInTrace("input: pointer up") > ups; }, 60s)) << "no frame took the release";
    }

    // A click at a point of the 960 x 640 game screen, press and release in different frames.
    inline void clickGame(const sWindowBox& box, int x, int y)
    {
        clickScreen(box, 960, 640, x, y);
    }

    // The line a dialog (by its class) traces once its appear run ended and it takes clicks.
    inline std::string appeared(const std::string& dialogClass)
    {
        return dialogClass + ": appeared, takes clicks";
    }

    // The line the shell traces when a mode's screen, loaded, first takes the pointer (nothing
    // over it): mode 1 the main menu, 2 the selection, 3 the mission, 4 the shop.
    inline std::string inputGoesTo(int mode)
    {
        return " --- Input goes to mode: " + std::to_string(mode);
    }

    // One run of the program on the user folder; the trace goes to the file.
    struct sRun
    {
        std::string dir;
        std::string trace;
        std::unique_ptr<cChildProgram> game;
        sWindowBox box;

        std::string text() const { return qmtest::readFile(trace); }
        bool traced(const std::string& what, std::chrono::seconds limit = 60s) const
        {
            return waitUntil([&] { return text().find(what) != std::string::npos; }, limit);
        }
        size_t count(const std::string& what) const
        {
            const std::string all = text();
            size_t n = 0;
            for (size_t at = all.find(what); at != std::string::npos; at = all.find(what, at + what.size()))
                ++n;
            return n;
        }
        // Waits for the line's times-th appearance.
        bool tracedTimes(const std::string& what, size_t times, std::chrono::seconds limit = 60s) const
        {
            return waitUntil([&] { return count(what) >= times; }, limit);
        }
    };

    // A key held down until the trace shows the line once more than before the press (a frame
    // has acted on the key: a fixed hold may fall between two frames of a loaded machine), then
    // let go; false when the line did not come within the limit.
    inline bool pressKeyUntil(sRun& run, const std::string& key, const std::string& line, std::chrono::seconds limit = 60s)
    {
        const size_t before = run.count(line);
        xdotool({"keydown", key});
        const bool seen = run.tracedTimes(line, before + 1, limit);
        xdotool({"keyup", key});
        return seen;
    }

    // Starts the program on the user folder, its trace going to the run's folder, and waits only
    // for its window. extraEnv: further variables of the program's environment (a set clock, for
    // one).
    inline void launch(sRun& run, const std::string& name, const std::string& home,
                       const std::map<std::string, std::optional<std::string>>& extraEnv = {})
    {
        run.dir = qmtest::caseDir() + "/" + name;
        run.trace = run.dir + "/trace.txt";
        clickTrace() = run.trace;
        std::filesystem::create_directories(run.dir + "/run");
        std::map<std::string, std::optional<std::string>> env{{"XDG_RUNTIME_DIR", run.dir + "/run"}, {"XDG_DATA_HOME", home}, {"QUILLMARCH_TRACE", "1"}};
        env.insert(extraEnv.begin(), extraEnv.end());
        run.game = std::make_unique<cChildProgram>(
            underTimeout({qmtest::pathFromEnvironment("QM_GAME_PROGRAM")}), env,
            run.trace);
        ASSERT_TRUE(run.game->started());
        ASSERT_TRUE(waitUntil([&] { run.box = findGameWindow(run.dir); return run.box.id != 0; }, 60s)) << run.text();
    }

    // Launched, then up to the built main menu.
    inline void start(sRun& run, const std::string& name, const std::string& home,
                      const std::map<std::string, std::optional<std::string>>& extraEnv = {})
    {
        ASSERT_NO_FATAL_FAILURE(launch(run, name, home, extraEnv));
        // The splash runs its own course (a few seconds): a click to hurry it could reach the menu
        // the moment it is built.
        ASSERT_TRUE(run.traced(" --- Precaching resources for mode: 1", 120s)) << run.text();
        ASSERT_TRUE(run.traced("cMainMenu: the menu is built")) << run.text();
    }

    // A user file as the game reads it (unmasked); empty when it does not open.
    // (A wait polls files the game has not written yet: the file's error it throws is not news.)
    inline std::string readUserFile(const std::string& path)
    {
        try
        {
            Engine::cCryptFile file(path, Engine::kGenericRead, Engine::kOpenExisting);
            std::string out(file.getSize(), '\0');
            out.resize(file.read(out.data(), static_cast<uint32_t>(out.size())));
            return out;
        }
        catch (...)
        {
            return {};
        }
    }

    inline void stop(sRun& run)
    {
        ASSERT_EQ(kill(run.game->pid(), SIGTERM), 0);
        EXPECT_EQ(run.game->waitFor(60s), std::optional<int>(0)) << run.text();
    }

    // A whole text file; empty when it does not open.
    inline std::string readText(const std::filesystem::path& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Replaces the one occurrence of from; false when it is not there.
    inline bool replaceIn(const std::filesystem::path& path, const std::string& from, const std::string& to)
    {
        std::string text = readText(path);
        const size_t at = text.find(from);
        if (at == std::string::npos)
            return false;
        text.replace(at, from.size(), to);
        std::ofstream(path) << text;
        return true;
    }

    // The program linked (or copied) beside a copy of the built content; the program's path.
    inline std::string copyProgram(const std::string& folder)
    {
        const std::filesystem::path program = qmtest::pathFromEnvironment("QM_GAME_PROGRAM");
        std::filesystem::create_directories(folder);
        const std::filesystem::path copy = std::filesystem::path(folder) / "quillmarch";
        std::error_code error;
        std::filesystem::create_hard_link(program, copy, error);
        if (error)
            std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy(program.parent_path() / "data", std::filesystem::path(folder) / "data", std::filesystem::copy_options::recursive);
        return copy.string();
    }

    // Clicks the middle of the menu, once it takes the pointer, until the trace shows leadsTo
    // (three tries).
    inline bool play(sRun& run, const std::string& leadsTo)
    {
        if (!run.traced(inputGoesTo(1)))
            return false;
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            clickGame(run.box, 480, 364);
            if (run.traced(leadsTo, 30s))
                return true;
        }
        return false;
    }

    // The property file of the profile of that name, by the profiles list's ID; empty while the
    // list does not name it.
    inline std::string profileProperties(const std::string& home, const std::string& name = "Bob")
    {
        const std::string folder = home + "/quillmarch/profiles/";
        const std::string profiles = readUserFile(folder + "profiles.xml");
        std::smatch id;
        const std::string quoted = "\"" + name + "\"";
        if (!std::regex_search(profiles, id, std::regex("Name=" + quoted + "[^>]*ID=\"([0-9]+)\"|ID=\"([0-9]+)\"[^>]*Name=" + quoted)))
            return std::string();
        const std::string number = id[1].matched ? id[1].str() : id[2].str();
        return folder + std::string(8 - std::min<size_t>(8, number.size()), '0') + number + ".xml";
    }

    // A launch on a fresh user folder up to the menu, whose first-profile form makes the profile
    // of that name and closes.
    inline void startWithFirstProfile(sRun& run, const std::string& runName, const std::string& home, const std::string& profile)
    {
        ASSERT_NO_FATAL_FAILURE(start(run, runName, home));
        ASSERT_TRUE(run.traced("cMainMenu: the first-profile form is open")) << run.text();
        ASSERT_TRUE(run.traced(inputGoesTo(1))) << run.text();
        xdotool({"type", "--delay", "100", profile});
        clickGame(run.box, 480, 150 + 250 + 28);
        ASSERT_TRUE(run.traced("cMainMenu: the first-profile form closed")) << run.text();
    }

    // Removes the mission saves (checkpoints) under the user folder; how many there were.
    inline int removeMissionSaves(const std::string& home)
    {
        int removed = 0;
        std::vector<std::filesystem::path> saves;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
            if (entry.path().extension() == ".save")
                saves.push_back(entry.path());
        for (const auto& save : saves)
            removed += std::filesystem::remove(save) ? 1 : 0;
        return removed;
    }

    // A first launch on a fresh user folder: the first-profile form makes "Bob", whose first Play
    // goes straight into the first mission, and the program is ended once that battle has written
    // its first checkpoint. The checkpoint goes, so that the next Play leads to the selection
    // screen. properties: Bob's property file.
    inline void makeFirstProfile(const std::string& home, std::string& properties)
    {
        sRun first;
        ASSERT_NO_FATAL_FAILURE(startWithFirstProfile(first, "first", home, "Bob"));
        ASSERT_TRUE(play(first, " --- Precaching resources for mode: 3")) << first.text();
        ASSERT_TRUE(first.traced("Mission save written")) << first.text();
        stop(first);
        ASSERT_EQ(removeMissionSaves(home), 1);
        properties = profileProperties(home);
        ASSERT_FALSE(properties.empty()) << readUserFile(home + "/quillmarch/profiles/profiles.xml");
    }

    // One property of a profile's file: key, value and type ("Int", "String").
    using tProperty = std::tuple<std::string, std::string, std::string>;

    // The properties written into a profile's file (masked, as the game writes it), each in place
    // of the one of its key that is there.
    inline void setProperties(const std::string& path, const std::vector<tProperty>& properties)
    {
        std::string text = readUserFile(path);
        ASSERT_NE(text.rfind("</props>"), std::string::npos) << text;
        std::string added;
        for (const auto& [key, value, type] : properties)
        {
            text = std::regex_replace(text, std::regex("<p n=\"" + key + "\" [^\n]*\n"), "");
            added += "<p n=\"" + key + "\" v=\"" + value + "\" t=\"" + type + "\" />\n";
        }
        text.insert(text.rfind("</props>"), added);
        Engine::cCryptFile file(path, Engine::kGenericWrite, Engine::kCreateAlways);
        ASSERT_EQ(file.write(text.data(), static_cast<uint32_t>(text.size())), text.size());
    }

    // An int property, as setProperties takes it.
    inline tProperty intProperty(const std::string& key, int value)
    {
        return {key, std::to_string(value), "Int"};
    }

    // Clicks a point of the screen until the trace shows line (its times-th appearance; three
    // tries): for a screen that shows its buttons without a line of its own that it takes clicks.
    // Each try waits long enough for a slow game to answer the one before, so that a second
    // click never lands on what the first one opened.
    inline bool clickScreenUntil(sRun& run, int width, int height, int x, int y, const std::string& line, size_t times = 1)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            clickScreen(run.box, width, height, x, y);
            if (run.tracedTimes(line, times, 30s))
                return true;
        }
        return false;
    }

    // The screen's size in pixels, as the game traced it when the window opened.
    inline void screenSize(const sRun& run, int& width, int& height)
    {
        std::smatch size;
        const std::string traceText = run.text();
        ASSERT_TRUE(std::regex_search(traceText, size, std::regex("Screen size ([0-9]+) x ([0-9]+)"))) << traceText;
        width = std::stoi(size[1].str());
        height = std::stoi(size[2].str());
    }

    // On the selection screen, taking the pointer, of a player who has not won the first world:
    // the first world (left of the middle of the strip), its first mission and the goals view's
    // accept start the battle.
    inline void startFirstMissionFromSelection(sRun& run)
    {
        int width = 0, height = 0;
        ASSERT_NO_FATAL_FAILURE(screenSize(run, width, height));
        clickScreen(run.box, width, height, (width - 600) / 2, height / 2);
        ASSERT_TRUE(run.traced("mission selector: world index 0, mission 2,")) << run.text();
        ASSERT_TRUE(clickScreenUntil(run, width, height, 255, 200, "goals view: \"")) << run.text();
        ASSERT_TRUE(clickScreenUntil(run, width, height, width / 2 + 150, height / 2 + 224, "selection: start world index 0, mission 0")) << run.text();
        ASSERT_TRUE(run.traced("cMissionScreen: world index 0, mission 0 started")) << run.text();
    }

    // Pixels that differ between two screenshots inside a rectangle of the w x h logical screen.
    inline int differingIn(const sWindowBox& box, int w, int h, const windowtest::sPicture& a, const windowtest::sPicture& b, int x0, int y0,
                           int x1, int y1)
    {
        int count = 0;
        for (int y = box.y + y0 * box.height / h; y < box.y + y1 * box.height / h; ++y)
            for (int x = box.x + x0 * box.width / w; x < box.x + x1 * box.width / w; ++x)
                count += a.at(x, y) != b.at(x, y) ? 1 : 0;
        return count;
    }

    // Screenshots until two in a row agree inside a rectangle of the w x h logical screen and the
    // last one shows what the condition looks for (an appear run or a scroll has ended there),
    // within the limit; the last one stays in picture and at path.
    template <class Condition>
    bool settledIn(const sWindowBox& box, int w, int h, int x0, int y0, int x1, int y1, const std::string& path,
                   windowtest::sPicture& picture, Condition condition, std::chrono::seconds limit = 30s)
    {
        std::optional<windowtest::sPicture> previous;
        return waitUntil([&] {
            if (!windowtest::takeScreenshot(path, picture))
                return false;
            const bool steady = previous && differingIn(box, w, h, *previous, picture, x0, y0, x1, y1) == 0;
            previous = picture;
            return steady && condition(picture);
        }, limit);
    }

    // Clicks a point of the 960 x 640 game screen and waits until a rectangle of it, at rest,
    // differs from before the click in more than minChanged pixels (a check box ticked or
    // cleared: a control that traces nothing shows what the click did); the last screenshot stays
    // at path.
    inline bool clickGameAndSee(const sWindowBox& box, int x, int y, int x0, int y0, int x1, int y1, int minChanged, const std::string& path)
    {
        windowtest::sPicture before;
        windowtest::sPicture after;
        if (!windowtest::takeScreenshot(path, before))
            return false;
        clickGame(box, x, y);
        return settledIn(box, 960, 640, x0, y0, x1, y1, path, after,
                         [&](const windowtest::sPicture& picture) { return differingIn(box, 960, 640, before, picture, x0, y0, x1, y1) > minChanged; });
    }

    // Screenshots of the display until one shows the state the condition looks for (the frame
    // that draws it has come), within the limit; the last one stays in picture and at path.
    template <class Condition>
    bool screenshotUntil(const std::string& path, windowtest::sPicture& picture, Condition condition, std::chrono::seconds limit = 30s)
    {
        return waitUntil([&] { return windowtest::takeScreenshot(path, picture) && condition(picture); }, limit);
    }
}
