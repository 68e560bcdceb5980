// The socket connection manager: queued requests exchanged with one server over one
// non-blocking connection in length-prefixed frames, pushed messages, time-outs, latency and
// an optional HTTP proxy tunnel.
#pragma once

#include "net/sockpacket.h"
#include "singleton.h"

#include <deque>
#include <functional>
#include <string>

namespace Engine
{
    class cSockTransition : public cSingleton<cSockTransition>
    {
    public:
        // Completion: context, tag, the answer after its kind byte (or null), 1 done or -1 failed.
        using Callback = std::function<void(uint32_t context, uint32_t tag, cSockRecvPacket* packet, int32_t code)>;

        // Request bytes with the caller's values and completion.
        class cSendPacket : public cSockSendPacket
        {
        public:
            uint32_t context = 0;
            uint32_t tag = 0;
            Callback callback;
            uint64_t startTime = 0; // clock microseconds
        };

        // An answer or pushed message being received.
        class cRecvPacket : public cSockRecvPacket
        {
        public:
            uint64_t waitStart = 0; // clock microseconds
        };

        // One queued request.
        struct sRequest
        {
            cSendPacket packet;
            cSendPacket tunnelPacket;
            cRecvPacket answer;
            bool sent = false;
            bool useProxy = false;
            bool tunnelSent = false;
            bool timeIncludesTunnel = false;
            bool reportFailure = false;
            bool sendStarted = false;
        };

        // Every send, answer, probe and tunnel phase gives up after this long.
        static constexpr uint64_t kTimeoutMicroseconds = 15'000'000;
        // The most bytes a proxy's answer to the tunnel request may have.
        static constexpr uint32_t kMaxProxyAnswer = 4096;

        cSockTransition();
        ~cSockTransition() override;

        // Starts working with a server (dotted IPv4 address and port); reads the proxy setting.
        void open(const std::string& host, uint16_t port);
        // Closes the connection and drops the queue without completions.
        void close();
        // Queues a request at the back; write its bytes into the returned request's packet.
        sRequest& pushRequest(uint32_t context, uint32_t tag, bool reportFailure, Callback callback,
                              bool timeIncludesTunnel = false);
        // Queues a request at the front.
        sRequest& pushRequestFront(uint32_t context, uint32_t tag, bool reportFailure, Callback callback,
                                   bool timeIncludesTunnel = false);
        // The per-frame step: advances the front request as far as the socket allows, never
        // waiting. The frame logic calls it each frame while the manager exists.
        virtual void update();
        // Prepares a queued request to be sent again from its start.
        void rewind(sRequest& request);

        // Handlers set by the owner.
        std::function<void(const sRequest&)> onRequestFailed;
        std::function<void(bool connectionLost)> onDisconnected;
        std::function<void(uint8_t kind, cSockRecvPacket& packet)> onPush;

        // State the owner and tests read.
        bool isActive() const { return m_active; }
        bool usesProxy() const { return m_useProxy; }
        bool isProbeDone() const { return m_probeDone; }
        const std::deque<sRequest>& requests() const { return m_requests; }
        float averageLatency() const { return m_averageLatency; }
        int sampleCount() const { return m_sampleCount; }
        const std::string& proxyHost() const { return m_proxyHost; }
        int32_t proxyPort() const { return m_proxyPort; }
        // Adds one latency sample in seconds; the eleventh triggers an average instead.
        void addLatencySample(float seconds);
        // Averages the samples (and the request in progress) and restarts the countdown.
        void updateLatency();

    private:
        sRequest& makeRequest(bool front, uint32_t context, uint32_t tag, bool reportFailure, Callback callback,
                              bool timeIncludesTunnel);
        void readProxySettings();
        bool connect(sRequest& r);
        void probe(sRequest& r);
        void exchange(sRequest& r);
        void openTunnel(sRequest& r);
        void deliver(sRequest* r, cSockRecvPacket* packet, int32_t code);
        void onTimeout(sRequest& r);
        void onSocketError(int32_t error);
        void receivePush();
        void closeSocket();
        void failQueue(sRequest& r);
        void tunnelFailed(sRequest& r);
        static uint64_t now();

        std::deque<sRequest> m_requests;
        cSocket m_socket;
        uint16_t m_serverPort = 0;
        std::string m_serverHost;
        int32_t m_proxyPort = 0;
        std::string m_proxyHost;
        bool m_useProxy = false;
        bool m_probeDone = false;
        bool m_probeSent = false;
        bool m_receivingPush = false;
        cRecvPacket m_pushPacket;
        bool m_active = false;
        int m_sampleCount = 0;
        float m_samples[10] = {};
        float m_averageLatency = 0.0f;
        float m_latencyCountdown = 5.0f;
        float m_latencyPeriod = 5.0f;
        uint64_t m_lastUpdate = 0;
    };
}
