// The socket connection manager: the per-frame step over the request queue, the probe, the
// exchange, pushed messages, the proxy tunnel, time-outs and latency.
#include "net/socktransition.h"

#include "boundedconvert.h"
#include "clock.h"
#include "config/settings.h"
#include "debug.h"

#include <algorithm>
#include <cstring>

namespace Engine
{
    namespace
    {
        // The division is done in double because a float holds only about seven digits, too few
        // for a large microsecond count.
        float seconds(uint64_t microseconds) { return static_cast<float>(double(microseconds) / 1e6); }

        bool timedOut(uint64_t now, uint64_t start)
        {
            // The first test matters because the times are unsigned: a start later than now would
            // wrap to a huge difference and time out at once.
            return now >= start && now - start >= cSockTransition::kTimeoutMicroseconds;
        }
    }

    cSockTransition::cSockTransition() = default;

    cSockTransition::~cSockTransition()
    {
        closeSocket();
        m_requests.clear();
    }

    uint64_t cSockTransition::now() { return getClock().monotonicMicroseconds(); }

    // Only prepares the state: the socket is made by update() when the first request reaches the
    // front. Requests still queued from before are dropped without their callbacks being called.
    void cSockTransition::open(const std::string& host, uint16_t port)
    {
        m_serverHost = host;
        m_serverPort = port;
        m_useProxy = false;
        m_probeDone = false;
        m_probeSent = false;
        m_requests.clear();
        readProxySettings();
        // An earlier connection is closed rather than leaked.
        closeSocket();
        m_active = true;
        m_receivingPush = false;
        m_lastUpdate = now();
    }

    void cSockTransition::close()
    {
        closeSocket();
        m_requests.clear();
        m_active = false;
    }

    void cSockTransition::readProxySettings()
    {
        m_proxyHost.clear();
        m_proxyPort = 0;
        iSettings* settings = iSettings::getInstance();
        if (!settings)
            return;
        std::string text;
        settings->getString("network", "proxy", text);
        size_t colon = text.find(':');
        // Without a colon, find gives npos and the whole text becomes the host, with the port left
        // at 0. "proxy:3128" splits into "proxy" and 3128.
        m_proxyHost = text.substr(0, colon);
        if (colon != std::string::npos)
        {
            std::string digits = text.substr(colon + 1);
            // A port number; one past the last port is held there.
            if (!digits.empty() && digits.size() <= 5 && digits.find_first_not_of("0123456789") == std::string::npos)
                stringToIntWithin(m_proxyPort, digits, 0, 65535);
        }
        bool enabled = false;
        settings->getBool("network", "proxy_enable", enabled);
        m_useProxy = enabled && !m_proxyHost.empty();
    }

    cSockTransition::sRequest& cSockTransition::makeRequest(bool front, uint32_t context, uint32_t tag,
                                                            bool reportFailure, Callback callback,
                                                            bool timeIncludesTunnel)
    {
        sRequest& r = front ? m_requests.emplace_front() : m_requests.emplace_back();
        r.packet.context = context;
        r.packet.tag = tag;
        r.packet.callback = std::move(callback);
        // The flag is copied as it stands now, so a later change of m_useProxy does not reach
        // requests already queued.
        r.useProxy = m_useProxy;
        r.reportFailure = reportFailure;
        r.timeIncludesTunnel = timeIncludesTunnel;
        return r;
    }

    cSockTransition::sRequest& cSockTransition::pushRequest(uint32_t context, uint32_t tag, bool reportFailure,
                                                            Callback callback, bool timeIncludesTunnel)
    {
        return makeRequest(false, context, tag, reportFailure, std::move(callback), timeIncludesTunnel);
    }

    cSockTransition::sRequest& cSockTransition::pushRequestFront(uint32_t context, uint32_t tag, bool reportFailure,
                                                                 Callback callback, bool timeIncludesTunnel)
    {
        return makeRequest(true, context, tag, reportFailure, std::move(callback), timeIncludesTunnel);
    }

    // Puts a request back to unsent so it can go out again. Dropping the socket copies matters:
    // update() compares handles to decide whether the packet must be bound to the current
    // connection.
    void cSockTransition::rewind(sRequest& request)
    {
        request.packet.setSocket(nullptr);
        request.answer.setSocket(nullptr);
        request.answer.clear();
        request.packet.rewind();
        request.sent = false;
        request.sendStarted = false;
    }

    // One step per frame, without waiting on the network. The front request owns the connection:
    // it is connected if needed, then goes through the tunnel, the probe or the exchange, one
    // stage per call. With no request waiting, pushed messages are read instead.
    void cSockTransition::update()
    {
        if (!m_active)
            return;
        uint64_t start = now();
        // A half-read push goes first even when requests wait. Both share one byte stream, and the
        // request's reader would take the rest of the message for a length prefix.
        if (m_requests.empty() || m_receivingPush)
            receivePush();
        else
        {
            sRequest& r = m_requests.front();
            if (!m_socket.isValid())
            {
                if (!connect(r))
                {
                    // The error is passed by value, which is needed because onSocketError() closes
                    // the socket and thereby resets m_lastError.
                    onSocketError(m_socket.m_lastError);
                    return;
                }
                r.tunnelPacket.setSocket(&m_socket);
                r.packet.startTime = r.tunnelPacket.startTime = now();
            }
            else if (r.packet.socket().m_handle != m_socket.m_handle)
            {
                // Just became the front request on a connection made (and tunnelled) earlier.
                r.packet.setSocket(&m_socket);
                r.answer.setSocket(&m_socket);
                r.tunnelPacket.setSocket(&m_socket);
                r.packet.startTime = r.tunnelPacket.startTime = now();
                r.sent = false;
                r.sendStarted = false;
                r.useProxy = false;
            }
            // The call made here may remove r from the queue, so r must not be used after it.
            if (r.useProxy)
                openTunnel(r);
            else if (m_probeDone)
                exchange(r);
            else
                probe(r);
        }
        // A callback may have called close(), or the tunnel may have failed; the manager is then
        // off and its latency is left alone.
        if (!m_active)
            return;
        // The latency countdown runs on the clock's time since the last step.
        uint64_t step = start >= m_lastUpdate ? start - m_lastUpdate : 0;
        m_lastUpdate = start;
        m_latencyCountdown -= seconds(step);
        if (m_latencyCountdown <= 0.0f)
        {
            m_latencyCountdown += m_latencyPeriod;
            updateLatency();
        }
    }

    // Starts a connection to the proxy or the server and binds the request's packets to it. True
    // means only that the attempt has begun. With a proxy only the proxy's host must be a dotted
    // address; the server's goes into the CONNECT line as written.
    bool cSockTransition::connect(sRequest& r)
    {
        const std::string& host = r.useProxy ? m_proxyHost : m_serverHost;
        uint16_t port = r.useProxy ? static_cast<uint16_t>(m_proxyPort) : m_serverPort;
        if (!cNetAddrIn::isDottedAddress(host))
        {
            // Names are not resolved here; a bad host fails the connection instead of throwing.
            getErrorString() = "0 == EDefaultAddress for cNetAddrIn";
            m_socket.m_lastError = kSockInvalidArgument;
            return false;
        }
        cNetAddrIn address(host, port);
        if (!m_socket.create(kSockFamilyInet, kSockStream, 0))
            return false;
        // Must come before connect(), which would otherwise block the frame until the peer
        // answers.
        m_socket.setNonBlocking(true);
        m_socket.setNoDelay(true);
        m_socket.connect(address); // the writability test tells how it went
        r.packet.setSocket(&m_socket);
        r.answer.setSocket(&m_socket);
        if (r.useProxy)
        {
            std::string text = "CONNECT " + m_serverHost + ":" + std::to_string(m_serverPort) + " HTTP/1.0\r\n\r\n";
            // Drops the text and the sent count of an earlier attempt, so the CONNECT line goes
            // out whole on the new connection.
            r.tunnelPacket.clear();
            archiveText(r.tunnelPacket, text.c_str());
            r.tunnelPacket.setSocket(&m_socket);
            r.tunnelSent = false;
            r.tunnelPacket.startTime = now();
            if (r.timeIncludesTunnel)
                r.packet.startTime = now();
        }
        else
            r.packet.startTime = now();
        r.sendStarted = false;
        return true;
    }

    // Runs for the first request after open(): sends it and waits for some answer, whose content
    // is not passed on. Each way out sets m_probeDone, so later steps use exchange().
    void cSockTransition::probe(sRequest& r)
    {
        if (!m_probeSent)
        {
            if (m_socket.isWritable())
            {
                int32_t result = r.packet.flush();
                if (result == 1)
                {
                    m_probeSent = true;
                    r.answer.clear();
                    r.answer.setSocket(&m_socket);
                    r.answer.waitStart = now();
                }
                else if (result == -1)
                {
                    m_probeDone = true;
                    deliver(&r, nullptr, 1);
                    closeSocket();
                }
                return;
            }
            int32_t error = m_socket.m_lastError;
            // No error or "would block" means the connection is still being made, so the wait goes
            // on until the time-out; another error ends it at once.
            if ((error == kSockWouldBlock || error == kSockNoError) && !timedOut(now(), r.packet.startTime))
                return;
            m_probeDone = true;
            deliver(&r, nullptr, -1);
            closeSocket();
            return;
        }
        bool done = false;
        if (m_socket.isReadable())
        {
            int32_t result = r.answer.fill();
            if (result == 1)
            {
                done = true;
                // An answer of exactly one byte turns the proxy off for requests queued from now
                // on.
                if (r.answer.length() == 1)
                    m_useProxy = false;
            }
            else if (result == -1 && r.answer.socket().m_lastError != kSockWouldBlock)
                done = true;
        }
        else if (timedOut(now(), r.answer.waitStart))
            done = true;
        if (done)
        {
            m_probeDone = true;
            deliver(&r, nullptr, 1);
        }
    }

    // Sends the request, then waits for its answer, over as many calls as that takes. The two
    // phases have separate clocks: packet.startTime limits the sending and answer.waitStart the
    // wait for the answer.
    void cSockTransition::exchange(sRequest& r)
    {
        if (!r.sent)
        {
            if (m_socket.isWritable())
            {
                // Set before the flush, so that updateLatency() counts the request while it is
                // still partly sent.
                r.sendStarted = true;
                int32_t result = r.packet.flush();
                if (result == 1)
                {
                    r.sent = true;
                    r.answer.clear();
                    r.answer.waitStart = now();
                }
                else if (result == -1)
                    onSocketError(r.packet.socket().m_lastError);
            }
            else if (timedOut(now(), r.packet.startTime))
                onTimeout(r);
            return;
        }
        if (!m_socket.isReadable())
        {
            if (timedOut(now(), r.answer.waitStart))
                onTimeout(r);
            return;
        }
        int32_t result = r.answer.fill();
        int32_t error = r.answer.socket().m_lastError;
        if (result == 1)
        {
            // If the packet turns out to be a push, deliver() hands it on and keeps the request
            // queued, and the next call goes on waiting for the real answer.
            if (r.answer.length() != 0)
            {
                // Delivered with or without a completion function, so the request leaves the queue.
                deliver(&r, &r.answer, 1);
                return;
            }
            bool report = r.reportFailure;
            // Copied before deliver(), because the callback and the clear() below can destroy r
            // while the failure handler still needs its content.
            sRequest copy = report ? r : sRequest();
            deliver(&r, nullptr, -1);
            if (report)
            {
                // Emptied before the handler runs, so that a request the handler queues is not
                // wiped.
                m_requests.clear();
                if (onRequestFailed)
                    onRequestFailed(copy);
            }
        }
        else if ((result == -1 && error != kSockWouldBlock) || (result == 0 && isConnectionLost(error)))
            onSocketError(error);
    }

    // Sends the CONNECT text, collects the proxy's answer and checks its status line. On success
    // r.useProxy is cleared, so the next update() goes on to the probe or the exchange over the
    // same socket.
    void cSockTransition::openTunnel(sRequest& r)
    {
        if (!r.tunnelSent)
        {
            if (m_socket.isWritable())
            {
                int32_t result = r.tunnelPacket.flush();
                if (result == 1)
                {
                    r.tunnelSent = true;
                    r.answer.clear();
                    r.answer.waitStart = now();
                }
                else if (result == -1)
                    tunnelFailed(r);
            }
            else if (timedOut(now(), r.tunnelPacket.startTime))
                tunnelFailed(r);
            return;
        }
        // The proxy's answer has no length prefix; read it in bounded pieces until its header ends.
        while (m_socket.isReadable())
        {
            int32_t result = r.answer.fillRaw(kMaxProxyAnswer);
            if (result == 1)
                continue;
            // Covers a closed connection, a receive error and an answer that has filled
            // kMaxProxyAnswer.
            if (result < 0)
            {
                tunnelFailed(r);
                return;
            }
            break;
        }
        // Built from the bytes received so far, not just the latest ones, so a header end split
        // between two reads is still found.
        std::string text(reinterpret_cast<const char*>(r.answer.data()), r.answer.received());
        if (text.find("\r\n\r\n") == std::string::npos)
        {
            if (timedOut(now(), r.answer.waitStart))
                tunnelFailed(r);
            return;
        }
        r.answer.finishRaw();
        r.useProxy = false;
        size_t lineEnd = text.find("\r\n");
        // Only the first line counts: "HTTP/1.0 200 OK" contains " 200" and passes, "HTTP/1.0 407
        // Denied" does not.
        if (text.substr(0, lineEnd).find(" 200") == std::string::npos)
        {
            tunnelFailed(r);
            return;
        }
        // Removes the proxy's header, so that the server's first frame is read from its length
        // prefix.
        r.answer.clear();
        // Starts the request's clock afresh, leaving the tunnel's set-up out of its time-out and
        // latency.
        if (!r.timeIncludesTunnel)
            r.packet.startTime = now();
    }

    // Only r's callback hears of the failure; the other queued requests are dropped silently, and
    // update() does nothing until open() is called again. r is gone on return.
    void cSockTransition::tunnelFailed(sRequest& r)
    {
        deliver(&r, nullptr, -1);
        closeSocket();
        m_requests.clear();
        m_active = false;
    }

    // Ends a request or hands on a pushed message, for which r is null. Code -1 reports failure
    // and closes the connection but leaves the queue as it is; code 1 removes r, unless the packet
    // was a push.
    void cSockTransition::deliver(sRequest* r, cSockRecvPacket* packet, int32_t code)
    {
        uint32_t context = r ? r->packet.context : 0;
        uint32_t tag = r ? r->packet.tag : 0;
        // A copy: the completion may change the queue.
        Callback callback = r ? r->packet.callback : Callback();
        if (code == -1)
        {
            if (callback)
            {
                callback(context, tag, packet, -1);
                if (!m_requests.empty())
                    addLatencySample(seconds(now() - m_requests.front().packet.startTime));
            }
            closeSocket();
            return;
        }
        if (packet)
        {
            // The first byte tells the kind: 0 is the answer to the request, other values are
            // pushes. It is consumed here, so the receiver reads from the second byte.
            uint8_t kind = 0;
            packet->serialize(&kind, 1);
            if (kind != 0)
            {
                if (onPush)
                    onPush(kind, *packet);
                packet->clear();
                return;
            }
        }
        if (callback)
        {
            callback(context, tag, packet, 1);
            // Taken before the erase below, because the sample reads the start time of the front
            // request.
            if (!m_requests.empty())
                addLatencySample(seconds(now() - m_requests.front().packet.startTime));
        }
        // Only the delivered request leaves; a message without a request removes nothing.
        auto it = std::find_if(m_requests.begin(), m_requests.end(), [r](const sRequest& q) { return &q == r; });
        if (r && it != m_requests.end())
            m_requests.erase(it);
    }

    // Reports the failure and closes the connection. With reportFailure the whole queue goes and
    // onRequestFailed gets a copy; otherwise only r leaves, and the next request connects anew.
    void cSockTransition::onTimeout(sRequest& r)
    {
        Callback callback = r.packet.callback;
        bool report = r.reportFailure;
        sRequest copy = report ? r : sRequest();
        if (callback)
            callback(r.packet.context, r.packet.tag, nullptr, -1);
        closeSocket();
        // The callback may have emptied the queue, for instance through close(); r no longer
        // exists then and nothing is left to report.
        if (m_requests.empty())
            return;
        if (report)
        {
            m_requests.clear();
            if (onRequestFailed)
                onRequestFailed(copy);
            return;
        }
        auto it = std::find_if(m_requests.begin(), m_requests.end(), [&r](const sRequest& q) { return &q == &r; });
        if (it != m_requests.end())
            m_requests.erase(it);
    }

    // Drops the whole queue without calling the requests' callbacks; onDisconnected is the only
    // notice. It runs last, so what it queues or opens is kept.
    void cSockTransition::onSocketError(int32_t error)
    {
        closeSocket();
        m_requests.clear();
        if (onDisconnected)
            onDisconnected(isConnectionLost(error));
    }

    void cSockTransition::receivePush()
    {
        m_receivingPush = true;
        if (!m_socket.isValid())
        {
            m_receivingPush = false;
            return;
        }
        if (m_pushPacket.socket().m_handle != m_socket.m_handle)
        {
            m_pushPacket.setSocket(&m_socket);
            // A new connection starts a new stream, so bytes of a message begun on the old one
            // must not be joined to it.
            m_pushPacket.clear();
        }
        if (!m_socket.isReadable())
        {
            m_receivingPush = m_pushPacket.isPartial();
            return;
        }
        int32_t result = m_pushPacket.fill();
        int32_t error = m_pushPacket.socket().m_lastError;
        if (result == 1)
        {
            m_receivingPush = false;
            // Length 0 means the peer closed between messages. The socket is closed without
            // onDisconnected being called, and the next request connects again.
            if (m_pushPacket.length() == 0)
                deliver(nullptr, nullptr, -1);
            else
            {
                deliver(nullptr, &m_pushPacket, 1);
                m_pushPacket.clear();
            }
        }
        else if (result == -1 || (result == 0 && isConnectionLost(error)))
        {
            // A reset in the middle of a pushed message is a lost connection, not a frozen queue.
            m_receivingPush = false;
            onSocketError(error == kSockNoError ? kSockConnReset : error);
        }
    }

    void cSockTransition::closeSocket()
    {
        if (m_socket.isValid())
            m_socket.close();
        m_socket.m_lastError = kSockNoError;
        // Unbinding forces a handle mismatch on the next connection, even if the system hands out
        // the same handle number again.
        m_pushPacket.setSocket(nullptr);
        m_pushPacket.clear();
        m_receivingPush = false;
    }

    void cSockTransition::addLatencySample(float value)
    {
        // Ten samples are held at most; a call beyond that averages them and empties the set
        // instead of storing.
        if (m_sampleCount >= 10)
        {
            updateLatency();
            return;
        }
        m_samples[m_sampleCount++] = value;
    }

    void cSockTransition::updateLatency()
    {
        float sum = 0.0f;
        int count = m_sampleCount;
        for (int i = 0; i < m_sampleCount; ++i)
            sum += m_samples[i];
        // The request under way counts with its time so far, so a slow answer raises the average
        // before it arrives: samples 0.1 and 0.3 with 0.8 running give 1.2 / 3 = 0.4.
        if (!m_requests.empty() && m_requests.front().sendStarted)
        {
            sum += seconds(now() - m_requests.front().packet.startTime);
            ++count;
        }
        // With nothing measured the previous average stays, which also avoids dividing by zero.
        if (count > 0)
            m_averageLatency = sum / float(count);
        m_latencyCountdown = m_latencyPeriod;
        m_sampleCount = 0;
    }
}
