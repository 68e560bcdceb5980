// Program-wide I/O counters of the file layer. They are reported to the debug trace only.
#pragma once

#include <cstdint>

namespace Engine
{
    struct sFileStatistics
    {
        uint32_t m_openCount = 0;        // openFile calls that found their name
        uint32_t m_openMilliseconds = 0; // time spent in them
        uint32_t m_buildMilliseconds = 0; // time the index took to build
        uint32_t m_readCount = 0;        // reads of disk files and pack entries
        uint32_t m_readMilliseconds = 0;
        uint32_t m_bytesRead = 0;
    };

    // Reset by every file manager construction; main thread only.
    inline sFileStatistics s_fileStatistics;
}
