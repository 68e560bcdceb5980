// The real program's resident memory on its screens: the built program started on an X display
// (DISPLAY, or an Xvfb of its own) and OpenAL's null output, driven through xdotool like the
// program tests. Each of three runs starts on a fresh user folder, makes the first profile,
// measures the main menu it leaves, then plays the first mission of the first world (speeded
// up for a while so that its units walk and its effects play) and measures the battle. Reports VmRSS and VmHWM (medians of the runs) and a breakdown:
// textures as the resources count them on the device (the fonts' pages apart), the devices' CPU
// copies of texture pixels, decoded sounds and particle libraries (from the program's trace),
// and the resident pages of the GL driver's libraries, the other shared libraries, the heap,
// the anonymous blocks (large blocks that have pages of their own: texture storage, the sound
// library's mixer, the frame buffer, thread stacks), the program's file and the rest (from smaps).
// Goals: under 130 MB in the main menu and under 160 MB in the battle. Runs the built program
// beside its bench/ folder, or the program its first argument names.
#include "benchdata.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
    namespace fs = std::filesystem;
    using namespace std::chrono_literals;

    constexpr int kRuns = 3;

    std::string readText(const fs::path& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool waitUntil(const std::function<bool()>& done, std::chrono::seconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end)
        {
            if (done())
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return done();
    }

    // A program started with extra environment, its standard error into a file; -1 on failure.
    pid_t spawn(const std::vector<std::string>& command, const std::map<std::string, std::string>& env, const fs::path& output)
    {
        const pid_t pid = fork();
        if (pid != 0)
            return pid;
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        std::FILE* out = std::fopen(output.c_str(), "w");
        if (out)
        {
            dup2(fileno(out), 1);
            dup2(fileno(out), 2);
        }
        std::vector<char*> argv;
        for (const std::string& part : command)
            argv.push_back(const_cast<char*>(part.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }

    int runQuiet(const std::string& command)
    {
        return std::system((command + " >/dev/null 2>&1").c_str());
    }

    // An Xvfb of the benchmark's own when no DISPLAY is set; stopped at the end.
    struct sDisplay
    {
        pid_t server = -1;

        bool open(const fs::path& folder)
        {
            if (const char* display = std::getenv("DISPLAY"); display && *display)
                return true;
            const fs::path number = folder / "display.txt";
            server = spawn({"sh", "-c", "exec Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>" + number.string()}, {},
                           folder / "xvfb.txt");
            if (server < 0 || !waitUntil([&] { return readText(number).find('\n') != std::string::npos; }, 30s))
                return false;
            setenv("DISPLAY", (":" + readText(number).substr(0, readText(number).find('\n'))).c_str(), 1);
            return true;
        }

        ~sDisplay()
        {
            if (server > 0)
            {
                kill(server, SIGTERM);
                waitpid(server, nullptr, 0);
            }
        }
    };

    struct sWindow
    {
        int x = -1;
        int y = -1;
    };

    sWindow findWindow(const fs::path& folder)
    {
        sWindow box;
        const fs::path out = folder / "xwininfo.txt";
        if (std::system(("xwininfo -name Quillmarch >" + out.string() + " 2>/dev/null").c_str()) != 0)
            return box;
        const std::string text = readText(out);
        std::smatch match;
        if (text.find("IsViewable") == std::string::npos)
            return box;
        if (std::regex_search(text, match, std::regex("Absolute upper-left X: +(-?[0-9]+)")))
            box.x = std::stoi(match[1].str());
        if (std::regex_search(text, match, std::regex("Absolute upper-left Y: +(-?[0-9]+)")))
            box.y = std::stoi(match[1].str());
        return box;
    }

    // The figures of one screen, in KB.
    struct sFigures
    {
        double rss = 0, hwm = 0;
        double textures = 0, fontTextures = 0, copies = 0, sounds = 0, libraries = 0;
        double driver = 0, sharedLibraries = 0, heap = 0, anonymous = 0, programFile = 0, rest = 0;
    };

    // One start of the program on the user folder, with its trace.
    class cRun
    {
    public:
        cRun(const fs::path& program, const fs::path& folder, const fs::path& home, const std::string& name) : m_folder(folder / name)
        {
            fs::create_directories(m_folder / "run");
            m_trace = m_folder / "trace.txt";
            m_pid = spawn({program.string()},
                          {{"XDG_RUNTIME_DIR", (m_folder / "run").string()}, {"XDG_DATA_HOME", home.string()}, {"QUILLMARCH_TRACE", "1"},
                           {"ALSOFT_DRIVERS", "null"}},
                          m_trace);
        }

        ~cRun()
        {
            if (m_pid > 0)
            {
                kill(m_pid, SIGTERM);
                waitpid(m_pid, nullptr, 0);
            }
        }

        std::string text() const { return readText(m_trace); }
        size_t count(const std::string& what) const
        {
            const std::string all = text();
            size_t n = 0;
            for (size_t at = all.find(what); at != std::string::npos; at = all.find(what, at + what.size()))
                ++n;
            return n;
        }
        bool traced(const std::string& what, std::chrono::seconds limit = 120s) const
        {
            return waitUntil([&] { return text().find(what) != std::string::npos; }, limit);
        }

        // A click on the 960 x 640 game screen, press and release in frames of their own.
        bool click(int x, int y)
        {
            if (m_window.x < 0 && !waitUntil([&] { m_window = findWindow(m_folder); return m_window.x >= 0; }, 60s))
                return false;
            const size_t downs = count("input: pointer down"), ups = count("input: pointer up");
            runQuiet("xdotool mousemove " + std::to_string(m_window.x + x) + " " + std::to_string(m_window.y + y) + " mousedown 1");
            waitUntil([&] { return count("input: pointer down") > downs; }, 60s);
            std::this_thread::sleep_for(200ms);
            runQuiet("xdotool mouseup 1");
            return waitUntil([&] { return count("input: pointer up") > ups; }, 60s);
        }

        // Resident figures now, and the held memory the trace counted.
        sFigures measure() const
        {
            sFigures f;
            const std::string status = readText("/proc/" + std::to_string(m_pid) + "/status");
            std::smatch match;
            if (std::regex_search(status, match, std::regex("VmRSS:\\s+([0-9]+)")))
                f.rss = std::stod(match[1].str());
            if (std::regex_search(status, match, std::regex("VmHWM:\\s+([0-9]+)")))
                f.hwm = std::stod(match[1].str());
            // Resident pages by mapping: the GL driver's libraries, other shared libraries, the
            // heap, anonymous blocks, the program's file.
            std::ifstream smaps("/proc/" + std::to_string(m_pid) + "/smaps");
            std::string line, mapping;
            const std::regex header("^[0-9a-f]+-[0-9a-f]+ \\S+ \\S+ \\S+ \\S+\\s*(.*)$");
            while (std::getline(smaps, line))
            {
                if (std::regex_match(line, match, header))
                    mapping = match[1].str();
                else if (line.rfind("Rss:", 0) == 0)
                {
                    const double kb = std::stod(line.substr(4));
                    const std::string file = fs::path(mapping).filename().string();
                    if (file.rfind("libLLVM", 0) == 0 || file.find("_dri") != std::string::npos || file.rfind("libgallium", 0) == 0 ||
                        file.rfind("libGL", 0) == 0 || file.rfind("libEGL", 0) == 0 || file.rfind("libglapi", 0) == 0 || file.rfind("libepoxy", 0) == 0)
                        f.driver += kb;
                    else if (mapping == "[heap]")
                        f.heap += kb;
                    else if (mapping.empty())
                        f.anonymous += kb;
                    else if (file.find(".so") != std::string::npos)
                        f.sharedLibraries += kb;
                    else if (file == "quillmarch")
                        f.programFile += kb;
                    else
                        f.rest += kb;
                }
            }
            // Textures by their load and unload lines (the device count's change at each).
            const std::string all = text();
            const std::regex texture("(Un)?[Ll]oaded texture '([^']*)' \\[[0-9]+x[0-9]+\\]=([0-9]+)kb");
            for (auto it = std::sregex_iterator(all.begin(), all.end(), texture); it != std::sregex_iterator(); ++it)
            {
                const double kb = std::stod((*it)[3].str()) * ((*it)[1].matched ? -1.0 : 1.0);
                f.textures += kb;
                if ((*it)[2].str().rfind("fonts/", 0) == 0)
                    f.fontTextures += kb;
            }
            const std::regex held("Memory held: textures [0-9]+ KB, texture copies ([0-9]+) KB, sounds ([0-9]+) KB, particle libraries ([0-9]+)");
            for (auto it = std::sregex_iterator(all.begin(), all.end(), held); it != std::sregex_iterator(); ++it)
            {
                f.copies = std::stod((*it)[1].str());
                f.sounds = std::stod((*it)[2].str());
                f.libraries = std::stod((*it)[3].str());
            }
            return f;
        }

        pid_t pid() const { return m_pid; }

    private:
        fs::path m_folder;
        fs::path m_trace;
        pid_t m_pid = -1;
        sWindow m_window;
    };

    double median(std::vector<double> values)
    {
        if (values.empty())
            return 0.0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    void report(const char* screen, const std::vector<sFigures>& runs, double goalMb)
    {
        auto mb = [&](double sFigures::*field) {
            std::vector<double> values;
            for (const sFigures& f : runs)
                values.push_back(f.*field / 1024.0);
            return median(values);
        };
        std::printf("%s: VmRSS %.1f MB (goal: under %.0f MB), VmHWM %.1f MB\n", screen, mb(&sFigures::rss), goalMb, mb(&sFigures::hwm));
        std::printf("  textures on the device %.1f MB (font pages %.1f MB), CPU copies of texture pixels %.1f MB, decoded sounds %.1f MB, "
                    "particle libraries %.0f\n",
                    mb(&sFigures::textures), mb(&sFigures::fontTextures), mb(&sFigures::copies), mb(&sFigures::sounds), mb(&sFigures::libraries) * 1024.0);
        std::printf("  resident: GL driver libraries %.1f MB, other shared libraries %.1f MB, heap %.1f MB, anonymous blocks %.1f MB, "
                    "the program's file %.1f MB, the rest %.1f MB\n",
                    mb(&sFigures::driver), mb(&sFigures::sharedLibraries), mb(&sFigures::heap), mb(&sFigures::anonymous), mb(&sFigures::programFile),
                    mb(&sFigures::rest));
    }

    int run(const fs::path& program)
    {
        if (!fs::exists(program))
        {
            std::fprintf(stderr, "no program at %s (build it first, or name it as the argument)\n", program.c_str());
            return 1;
        }
        const char* tmp = std::getenv("TMPDIR");
        std::string folderTemplate = std::string(tmp && *tmp ? tmp : "/tmp") + "/qm-bench-memory-XXXXXX";
        if (!mkdtemp(folderTemplate.data()))
            return 1;
        const fs::path folder = folderTemplate;
        sDisplay display;
        if (!display.open(folder))
        {
            std::fprintf(stderr, "no X display (set DISPLAY or install Xvfb)\n");
            return 1;
        }
        std::vector<sFigures> menus, battles;
        for (int r = 0; r < kRuns; ++r)
        {
            // A fresh user folder: the first start's profile form, then the menu it leaves.
            const fs::path home = folder / ("home" + std::to_string(r));
            cRun run(program, folder, home, "run" + std::to_string(r));
            if (!run.traced("cMainMenu: the first-profile form is open") || !run.traced(" --- Input goes to mode: 1"))
            {
                std::fprintf(stderr, "the first start did not open the profile form:\n%s\n", run.text().c_str());
                return 1;
            }
            runQuiet("xdotool type --delay 100 Bob");
            if (!run.click(480, 428) || !run.traced("cMainMenu: the first-profile form closed", 30s))
            {
                std::fprintf(stderr, "the profile form did not close:\n%s\n", run.text().c_str());
                return 1;
            }
            std::this_thread::sleep_for(3s);
            menus.push_back(run.measure());
            bool started = false;
            for (int attempt = 0; attempt < 3 && !started; ++attempt)
            {
                run.click(480, 364);
                started = run.traced("cMissionScreen: world index 0, mission 0 started", 20s);
            }
            if (!started || !run.traced("cMissionScreen: lives 20"))
            {
                std::fprintf(stderr, "the first mission did not start:\n%s\n", run.text().c_str());
                return 1;
            }
            // Speeded up: the first waves walk, the towers the mission gives shoot.
            for (int attempt = 0; attempt < 4 && run.count("cMissionScreen: speed-up on") == 0; ++attempt)
            {
                runQuiet("xdotool keydown 2");
                std::this_thread::sleep_for(200ms);
                runQuiet("xdotool keyup 2");
                run.traced("cMissionScreen: speed-up on", 5s);
            }
            std::this_thread::sleep_for(15s);
            battles.push_back(run.measure());
        }
        std::printf("The program (%s) on X display %s, %d runs, each on a new profile:\n", program.c_str(), std::getenv("DISPLAY"), kRuns);
        report("Main menu", menus, 130);
        report("Battle of the first mission", battles, 160);
        std::error_code error;
        fs::remove_all(folder, error);
        return 0;
    }
}

int main(int argc, char** argv)
{
    return run(bench::gameProgram(argc, argv));
}
