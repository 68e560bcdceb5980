// The main menu's first-run frame-rate test: frames 15 to 17 are timed on the clock service and
// the rate files the machine into a performance level, stored in the settings ("device"/
// "performance") so that the test runs once per installation.
#pragma once

#include <cstdint>

class cPerformanceTest
{
public:
    // A stored level (0 or more) becomes the level at once and turns the test off; otherwise the
    // test waits for its frames.
    cPerformanceTest();

    // Called at the start of every menu drawing.
    void step();

    bool isRunning() const { return m_frame >= 0; }
    int getFrame() const { return m_frame; }

    // The level for a rate of frames over that many microseconds: 0 below 16 frames per second,
    // 1 below 25, else 2. No measurable time counts as the fastest.
    static int levelForRate(int frames, uint64_t microseconds);

private:
    void finish();

    int m_frame = -1;
    uint64_t m_start = 0;
    uint64_t m_end = 0;
};
