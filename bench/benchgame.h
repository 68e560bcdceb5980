// Helpers of the benchmarks that run the game's drawing layer: thread CPU time, files of the
// temporary program folder, RAW pictures, waiting for GL, and a main that reports a device the
// graphics layer could not make.
#pragma once

#include "enginestring.h"
#include "graphics/graphics.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace benchgame
{
    // This thread's CPU time in milliseconds.
    inline double threadCpuMs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    }

    // Writes bytes to a file, creating its folders.
    inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // A whole file; empty when it cannot be read.
    inline std::string readFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The engine's RAW picture format: "RAW", 0, width and height (16-bit), then red, green,
    // blue, alpha of each pixel, whose 0xAARRGGBB colour fill (x, y) gives.
    template <class Fill>
    std::string rawFile(int width, int height, Fill fill)
    {
        std::string bytes = std::string("RAW") + '\0';
        for (int side : {width, height})
        {
            bytes += static_cast<char>(side & 0xFF);
            bytes += static_cast<char>(side >> 8);
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const uint32_t argb = fill(x, y);
                for (int shift : {16, 8, 0, 24})
                    bytes += static_cast<char>((argb >> shift) & 0xFF);
            }
        return bytes;
    }

    // A new temporary program folder "$TMPDIR/qm-bench-<name>-XXXXXX" (TMPDIR defaults to /tmp) whose data folder holds the
    // constants (application folder "qm-bench-<name>"), with the user folder below it and SDL's
    // offscreen driver unless another was chosen; empty with a line on standard error when no
    // folder could be made.
    inline std::filesystem::path makeProgramFolder(const std::string& name)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const char* tmp = std::getenv("TMPDIR");
        std::string folderTemplate = std::string(tmp && *tmp ? tmp : "/tmp") + "/qm-bench-" + name + "-XXXXXX";
        if (!mkdtemp(folderTemplate.data()))
        {
            std::fprintf(stderr, "no temporary folder\n");
            return {};
        }
        const std::filesystem::path folder = folderTemplate;
        setenv("XDG_DATA_HOME", (folder / "user").c_str(), 1);
        writeFile(folder / "app/data/sys/constants.xml", "<constants><game app_directory=\"qm-bench-" + name + "\"/></constants>");
        return folder;
    }

    // Waits for GL by reading one pixel back.
    inline void finishDevice(Engine::cGraphics& graphics)
    {
        std::vector<uint32_t> pixel;
        graphics.getDevice()->readPixels({0, 0, 1, 1}, pixel);
    }

    // Runs the benchmark; the graphics device reports a device it cannot make by throwing its
    // message, which becomes a line on standard error and exit status 1.
    inline int runReportingDeviceErrors(int (*run)())
    {
        try
        {
            return run();
        }
        catch (const Engine::cString<char>& message)
        {
            std::fprintf(stderr, "%s\n", message.c_str());
            return 1;
        }
    }
}
