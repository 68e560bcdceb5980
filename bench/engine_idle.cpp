// Benchmark: the engine's idle loop with no game on top (the real window, graphics device, input,
// sound and frame logic under SDL's offscreen driver and OpenAL's null driver). Reports the
// resident memory after start and the CPU time of one frame, without the pacing sleep: a clock
// that only pretends to sleep stands in, so the frames run back to back. Needs the build tree's
// data folder (found one level up, as build/bench/../data).
#include "clock.h"
#include "engine/engine.h"
#include "engine/framelogic.h"
#include "enginestring.h"
#include "platform/platform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

using namespace Engine;

namespace
{
    constexpr int kWarmUpFrames = 120;
    constexpr int kFrames = 3000;

    // Real time, except that sleeping only moves this clock forward.
    class cNoSleepClock : public iClock
    {
    public:
        uint64_t monotonicMicroseconds() override
        {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) + m_slept;
        }
        int64_t wallSeconds() override { return static_cast<int64_t>(std::time(nullptr)); }
        int64_t wallMilliseconds() override
        {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
        }
        void sleepMicroseconds(uint64_t us) override { m_slept += us; }

    private:
        uint64_t m_slept = 0;
    };

    struct sRun
    {
        int frames = 0;
        double processCpuStart = 0.0;
        double threadCpuStart = 0.0;
        double wallStart = 0.0;
        double processCpu = 0.0;
        double threadCpu = 0.0;
        double wall = 0.0;
    };

    sRun s_run;

    double seconds(clockid_t clock)
    {
        timespec ts{};
        clock_gettime(clock, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }

    void countFrame(float)
    {
        ++s_run.frames;
        if (s_run.frames == kWarmUpFrames)
        {
            s_run.processCpuStart = seconds(CLOCK_PROCESS_CPUTIME_ID);
            s_run.threadCpuStart = seconds(CLOCK_THREAD_CPUTIME_ID);
            s_run.wallStart = seconds(CLOCK_MONOTONIC);
        }
        else if (s_run.frames == kWarmUpFrames + kFrames)
        {
            s_run.processCpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - s_run.processCpuStart;
            s_run.threadCpu = seconds(CLOCK_THREAD_CPUTIME_ID) - s_run.threadCpuStart;
            s_run.wall = seconds(CLOCK_MONOTONIC) - s_run.wallStart;
            platform::quitApplication();
        }
    }

    bool startIdle(uint32_t)
    {
        iLogic::getInstance()->setUpdateCallback(countFrame);
        return true;
    }

    // Resident memory in kB, from /proc/self/status.
    long residentKb()
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0)
                return std::strtol(line.c_str() + 6, nullptr, 10);
        return -1;
    }
}

int main()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    cNoSleepClock clock;
    setClock(&clock);

    ApplicationDesc desc;
    desc.appSubFolder = "../";
    desc.onInit = startIdle;
    try
    {
        const long before = residentKb();
        std::unique_ptr<iEngine> engine(createEngine(desc));
        const long after = residentKb();
        std::printf("resident memory: %ld kB before the engine, %ld kB after start (%ld kB for the engine)\n", before,
                    after, after - before);
        engine->run();
    }
    catch (const cString<char>& message)
    {
        std::fprintf(stderr, "the engine did not start: %s\n", message.c_str());
        return 1;
    }
    setClock(nullptr);

    std::printf("idle frames: %d, %.1f frames per second without the pacing sleep\n", kFrames, kFrames / s_run.wall);
    std::printf("CPU per frame: %.1f us on the main thread, %.1f us in the whole process\n",
                s_run.threadCpu / kFrames * 1e6, s_run.processCpu / kFrames * 1e6);
    return 0;
}
