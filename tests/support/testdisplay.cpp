#include "testdisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace qmtest
{
    cOwnDisplay::cOwnDisplay()
    {
        if (!std::getenv("QM_TEST_OWN_DISPLAY"))
            return;
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe for the X server's display number");
        // Its messages go to the test's folder (QM_TEST_TMP), where a failed start can be read.
        const char* tmp = std::getenv("QM_TEST_TMP");
        const std::string folder = tmp ? tmp : "/tmp";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string log = folder + "/xvfb.log";
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid < 0)
            throw std::runtime_error("the X server could not be started");
        if (m_pid == 0)
        {
            // The server ends with the test program, even when that is killed at its time-out.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(1);
            // -displayfd: the server takes a free display number and writes it on descriptor 3
            // once it accepts clients. -noreset: by default it resets whenever its last client
            // leaves and drops a client that connects in that moment (a game started right after
            // the previous one ended).
            if (pipeFds[1] == 3)
                fcntl(3, F_SETFD, 0);
            else
                dup2(pipeFds[1], 3);
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0)
            {
                dup2(out, 1);
                dup2(out, 2);
            }
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        std::string number;
        for (;;)
        {
            pollfd wait{pipeFds[0], POLLIN, 0};
            // A loaded machine may take long to start it; the test's own time-out still holds.
            const int ready = poll(&wait, 1, 120000);
            if (ready < 0 && errno == EINTR)
                continue;
            char c = 0;
            if (ready <= 0 || read(pipeFds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(pipeFds[0]);
        if (number.empty())
            throw std::runtime_error("Xvfb gave no display number (its messages: " + log + ")");
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }

    cOwnDisplay::~cOwnDisplay()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}
