// A full disk for the tests, even as root (which ignores permissions): the process's file-size
// limit, under which a write that would grow a file past it comes up short.
#pragma once

#include <csignal>
#include <cstdint>
#include <stdexcept>
#include <sys/resource.h>

namespace qmtest
{
    // Makes every write of the process that would grow a file past bytes come up short (its
    // signal ignored, so the write fails instead) for its lifetime; restores both afterwards.
    class cFileSizeLimit
    {
    public:
        explicit cFileSizeLimit(uint64_t bytes)
        {
            m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
                throw std::runtime_error("the file-size limit cannot be read");
            m_previousLimit = limit.rlim_cur;
            limit.rlim_cur = bytes;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                throw std::runtime_error("the file-size limit cannot be set");
        }
        ~cFileSizeLimit()
        {
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = m_previousLimit;
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, m_previousHandler);
        }
        cFileSizeLimit(const cFileSizeLimit&) = delete;
        cFileSizeLimit& operator=(const cFileSizeLimit&) = delete;

    private:
        rlim_t m_previousLimit = 0;
        void (*m_previousHandler)(int) = nullptr;
    };
}
