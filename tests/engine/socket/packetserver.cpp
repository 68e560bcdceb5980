// The frame server started as a child process and a loopback socket pair.
#include "packetserver.h"

#include "testsupport.h"

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace socktest
{
    // Sets up the peers that the socket tests talk to. A Python frame server runs in a child
    // process and prints its port into a pipe that the constructor reads, while a socket pair is
    // joined through a temporary listener on the loopback interface. Neither constructor reports
    // an error, so a test checks port() for 0 or server.isValid() first. frame() puts the length
    // prefix before a payload.
    cPacketServer::cPacketServer()
    {
        // Both paths are taken before the fork: the child only calls exec.
        const std::string python = qmtest::pathFromEnvironment("QM_PYTHON3");
        const std::string script = qmtest::sourcePath("servers/packet_server.py");
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
        {
            // The server's standard output becomes the pipe, so the port it prints reaches the
            // parent.
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            // Longer than any test entry may run: the server also goes when this process does.
            execl(python.c_str(), python.c_str(), script.c_str(), "--lifetime", "3600", static_cast<char*>(nullptr));
            // Reached only when exec fails; _exit skips the exit handlers and stdio buffers copied
            // from the parent.
            _exit(127);
        }
        // With this write end left open, a child that dies silently would never give fscanf an end
        // of file.
        close(pipeEnds[1]);
        if (m_pid > 0)
        {
            FILE* out = fdopen(pipeEnds[0], "r");
            unsigned port = 0;
            if (out && fscanf(out, "%u", &port) == 1)
                m_port = static_cast<uint16_t>(port);
            if (out)
                fclose(out);
        }
        else
            close(pipeEnds[0]);
    }

    cPacketServer::~cPacketServer()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            // Reaps the child, which would otherwise stay as a zombie.
            waitpid(m_pid, nullptr, 0);
        }
    }

    sSocketPair::sSocketPair()
    {
        Engine::cSocket listener(Engine::kSockFamilyInet, Engine::kSockStream, 0);
        // Port 0 lets the system choose a free port, which getSockName then writes back for the
        // client.
        Engine::cNetAddrIn address("127.0.0.1", 0);
        if (!listener.bind(address) || !listener.listen(1) || !listener.getSockName(address))
            return;
        client.create(Engine::kSockFamilyInet, Engine::kSockStream, 0);
        // Connecting before accept works in one thread because the kernel completes the handshake
        // in the listen backlog.
        client.connect(address);
        server = listener.accept();
        listener.close();
        client.setNonBlocking(true);
    }

    sSocketPair::~sSocketPair()
    {
        client.close();
        server.close();
    }

    std::string frame(const std::string& payload)
    {
        std::string result;
        // Low byte first: 3000 (0x0bb8) gives b8 0b. Two bytes allow payloads up to 65535.
        result += static_cast<char>(payload.size() & 0xff);
        result += static_cast<char>((payload.size() >> 8) & 0xff);
        return result + payload;
    }
}
