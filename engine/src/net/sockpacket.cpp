// The byte archives over socket packets, and the free archive operations.
#include "net/sockpacket.h"

#include <algorithm>
#include <cstring>

namespace Engine
{
    // One function for both directions: when writing, the size and then the bytes go out; when
    // reading, length is overwritten by the stored one and text is resized before the bytes are
    // fetched into it.
    void archiveString(iArch& arch, std::string& text)
    {
        uint32_t length = static_cast<uint32_t>(text.size());
        archiveValue(arch, length);
        if (arch.isReading())
        {
            // Never trust a length beyond what the archive still holds.
            int32_t left = arch.getExpectedSize() - arch.getSize();
            length = std::min<uint32_t>(length, left > 0 ? uint32_t(left) : 0u);
            text.assign(length, '\0');
        }
        if (length)
            arch.serialize(text.data(), length);
    }

    void archiveWString(iArch& arch, std::u16string& text)
    {
        uint32_t length = static_cast<uint32_t>(text.size());
        archiveValue(arch, length);
        if (arch.isReading())
        {
            int32_t left = arch.getExpectedSize() - arch.getSize();
            // The bytes left are halved because a character takes two: with 7 bytes left at most 3
            // characters are read, whatever length was announced.
            length = std::min<uint32_t>(length, left > 0 ? uint32_t(left) / 2 : 0u);
            text.assign(length, u'\0');
        }
        for (char16_t& c : text)
            archiveValue(arch, reinterpret_cast<uint16_t&>(c));
    }

    void archivePair(iArch& arch, uint32_t& first, uint32_t& second)
    {
        archiveValue(arch, first);
        archiveValue(arch, second);
    }

    // Writes the bytes alone, with neither a length nor a closing zero, as the proxy's CONNECT
    // text needs. Only for a writing archive: a reading one would store through the const pointer.
    void archiveText(iArch& arch, const char* text)
    {
        if (text)
            arch.serialize(const_cast<char*>(text), static_cast<uint32_t>(std::strlen(text)));
    }

    void archiveWText(iArch& arch, const char16_t* text)
    {
        if (!text)
            return;
        for (; *text; ++text)
        {
            uint16_t c = static_cast<uint16_t>(*text);
            archiveValue(arch, c);
        }
    }

    void cSockSendPacket::serialize(void* buffer, uint32_t count)
    {
        if (count == 0)
            return;
        // Grows with 256 bytes to spare so that small writes don't each resize: at position 1020
        // of a 1024-byte buffer, 10 more bytes make it 1286. The sum is taken in size_t, where 32
        // bits could wrap.
        if (m_buffer.size() < size_t(m_writePos) + count)
            m_buffer.resize(size_t(m_writePos) + count + 256);
        std::memcpy(m_buffer.data() + m_writePos, buffer, count);
        // The length is the furthest byte written, not the write position: after 10 bytes, seeking
        // to 0 and writing 2 leaves it at 10, so a header can be patched in later.
        m_length = std::max(m_length, m_writePos + count);
        m_writePos += count;
    }

    void cSockSendPacket::seek(uint32_t position)
    {
        if (position >= m_buffer.size())
            m_buffer.resize(size_t(position) + 256);
        m_writePos = position;
    }

    void cSockSendPacket::setSocket(const cSocket* socket)
    {
        m_socket = socket ? *socket : cSocket();
    }

    // Returns 1 when the whole packet has gone out, 0 when it should be called again later, -1
    // when the connection is gone. m_sentCount outlives the call, so a partial send resumes at the
    // next unsent byte.
    int32_t cSockSendPacket::flush()
    {
        while (m_sentCount < m_length)
        {
            // m_socket is this packet's own copy, so a send error shows in the packet's
            // m_lastError and not in the socket it was copied from.
            int32_t sent = m_socket.send(m_buffer.data() + m_sentCount, int32_t(m_length - m_sentCount));
            if (sent == 0)
                return 0;
            if (sent < 0)
            {
                // A refused or broken connection never becomes writable again: report it as gone.
                int32_t error = m_socket.m_lastError;
                bool gone = error == kSockNotConnected || error == kSockConnRefused || error == kSockNotSocket ||
                            isConnectionLost(error);
                return gone ? -1 : 0;
            }
            m_sentCount += uint32_t(sent);
        }
        return 1;
    }

    void cSockSendPacket::clear()
    {
        m_buffer.assign(1024, 0);
        m_writePos = 0;
        m_sentCount = 0;
        m_length = 0;
    }

    // A read past the end copies only what is left and leaves the rest of the caller's buffer
    // untouched, so callers should initialise their values first.
    void cSockRecvPacket::serialize(void* buffer, uint32_t count)
    {
        uint32_t available = m_length > m_readPos ? m_length - m_readPos : 0;
        uint32_t n = std::min(count, available);
        if (n)
            std::memcpy(buffer, m_buffer.data() + m_readPos, n);
        m_readPos += n;
        if (m_readPos >= m_length)
            m_state = kStateIdle;
    }

    void cSockRecvPacket::seek(uint32_t position)
    {
        if (position < m_length)
            m_readPos = position;
        else
            m_readPos = m_length ? m_length - 1 : 0;
    }

    void cSockRecvPacket::setSocket(const cSocket* socket)
    {
        m_socket = socket ? *socket : cSocket();
    }

    void cSockRecvPacket::complete()
    {
        // The received count becomes the readable length for framed and raw reads alike; the other
        // fields go back so that the next fill() starts at a new length prefix.
        m_length = m_received;
        m_readPos = 0;
        m_received = 0;
        m_state = kStateComplete;
        m_lengthKnown = false;
        m_prefixCount = 0;
    }

    // Takes one frame in steps, a two-byte length and then the payload, keeping partial progress
    // between calls. Returns 1 when a packet is ready, 0 when more is needed, -1 when the
    // connection was reset or closed inside a frame. Other receive errors also give 0, so the
    // caller must look at m_lastError.
    int32_t cSockRecvPacket::fill()
    {
        for (;;)
        {
            int32_t got = 0;
            if (!m_lengthKnown)
                got = m_socket.recv(m_prefix + m_prefixCount, int32_t(2 - m_prefixCount));
            else
                got = m_socket.recv(m_buffer.data() + m_received, int32_t(m_length - m_received));
            if (got == 0)
            {
                if (m_lengthKnown || m_prefixCount != 0)
                {
                    // Closed inside a frame: the part that arrived is no answer, and the
                    // connection is as lost as after a reset.
                    m_socket.m_lastError = kSockConnReset;
                    m_lengthKnown = false;
                    m_prefixCount = 0;
                    m_received = 0;
                    m_length = 0;
                    return -1;
                }
                // Closed between frames: an empty packet tells the closure.
                m_received = 0;
                complete();
                return 1;
            }
            if (got < 0)
                return m_socket.m_lastError == kSockConnReset ? -1 : 0;
            if (m_lengthKnown)
            {
                m_received += uint32_t(got);
                if (m_received < m_length)
                    return 0;
                complete();
                return 1;
            }
            m_prefixCount += uint32_t(got);
            if (m_prefixCount < 2)
                return 0;
            m_prefixCount = 0;
            // The length is little-endian: the bytes 2C 01 announce 256 + 44 = 300 bytes.
            uint32_t announced = uint32_t(m_prefix[0]) | (uint32_t(m_prefix[1]) << 8);
            // Because empty frames are skipped, a finished packet of length 0 can only mean that
            // the peer closed the connection.
            if (announced == 0)
                continue; // an empty frame carries nothing: read the next prefix
            m_length = announced;
            m_received = 0;
            m_lengthKnown = true;
            m_buffer.resize(announced);
            return 0;
        }
    }

    // Reads without a length prefix, appending to what has arrived. Returns 1 when bytes came, 0
    // when none are there yet, -1 on closure or error, -2 once maxBytes are held.
    int32_t cSockRecvPacket::fillRaw(uint32_t maxBytes)
    {
        if (m_received >= maxBytes)
            return -2;
        if (m_buffer.size() < maxBytes)
            m_buffer.resize(maxBytes);
        int32_t got = m_socket.recv(m_buffer.data() + m_received, int32_t(maxBytes - m_received));
        if (got < 0)
            return m_socket.m_lastError == kSockWouldBlock || m_socket.m_lastError == kSockInterrupted ? 0 : -1;
        if (got == 0)
            return -1;
        m_received += uint32_t(got);
        return 1;
    }

    void cSockRecvPacket::finishRaw()
    {
        complete();
    }

    void cSockRecvPacket::clear()
    {
        m_buffer.assign(1024, 0);
        m_received = 0;
        m_length = 0;
        m_readPos = 0;
        m_prefixCount = 0;
        m_lengthKnown = false;
    }
}
