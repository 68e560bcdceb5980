// Helpers of the socket tests: the frame server of tests/servers/ in a child process, and a
// connected pair of our own sockets on the loopback interface.
#pragma once

#include "platform/socket.h"

#include <cstdint>
#include <string>

namespace socktest
{
    // The frame server in a child process, killed by the destructor; port() is 0 when it failed.
    class cPacketServer
    {
    public:
        cPacketServer();
        ~cPacketServer();
        cPacketServer(const cPacketServer&) = delete;
        cPacketServer& operator=(const cPacketServer&) = delete;

        uint16_t port() const { return m_port; }

    private:
        int m_pid = -1;
        uint16_t m_port = 0;
    };

    // A client and the server side of one loopback connection, closed by the destructor.
    struct sSocketPair
    {
        sSocketPair();
        ~sSocketPair();
        Engine::cSocket client;
        Engine::cSocket server;
    };

    // The bytes of a frame: 2-byte little-endian length, then the payload.
    std::string frame(const std::string& payload);
}
