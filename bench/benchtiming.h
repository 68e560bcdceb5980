// Frame timing of the drawing benchmarks: wall-clock and process CPU milliseconds per frame over
// a run after a warm-up (the best of several rounds kept), and this thread's CPU clock.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>

namespace benchtiming
{
    constexpr int kWarmUpFrames = 10;
    constexpr int kFrames = 60;

    // Wall-clock and process CPU milliseconds per frame, the best of the rounds. Process CPU time
    // counts all of GL's threads, so it stays meaningful on a loaded machine.
    struct sTiming
    {
        double wall = 1e9;
        double cpu = 1e9;
    };

    inline double threadCpuMs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    }

    // Timing of kFrames runs of the frame function after a warm-up, kept in best when better;
    // finish waits for GL.
    template <class Frame, class Finish>
    void timeFrames(sTiming& best, Frame&& frame, Finish&& finish)
    {
        for (int i = 0; i < kWarmUpFrames; ++i)
            frame();
        finish();
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        for (int i = 0; i < kFrames; ++i)
            frame();
        finish();
        const std::clock_t cpuStop = std::clock();
        const auto stop = std::chrono::steady_clock::now();
        best.wall = std::min(best.wall, std::chrono::duration<double, std::milli>(stop - start).count() / kFrames);
        best.cpu = std::min(best.cpu, 1000.0 * double(cpuStop - cpuStart) / CLOCKS_PER_SEC / kFrames);
    }
}
