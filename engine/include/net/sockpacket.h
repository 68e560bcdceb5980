// Byte archives and the two socket packets: a send packet that collects request bytes and
// flushes them without blocking, and a receive packet that reads one length-prefixed frame.
#pragma once

#include "platform/socket.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
    // A bidirectional byte archive: reading, writing and error bits.
    class iArch
    {
    public:
        static constexpr uint32_t kReading = 1;
        static constexpr uint32_t kWriting = 2;
        static constexpr uint32_t kError = 4;

        explicit iArch(uint32_t mode) : m_mode(mode) {}
        virtual ~iArch() = default;
        // Writing appends the bytes; reading copies bytes out into the buffer.
        virtual void serialize(void* /*buffer*/, uint32_t /*count*/) {}
        // Does nothing in the packets.
        virtual void read(void* /*buffer*/, uint32_t /*count*/) {}
        // The current position; -1 when unknown.
        virtual int32_t getSize() const { return -1; }
        // The total length; -1 when unknown.
        virtual int32_t getExpectedSize() const { return -1; }
        // True when the position has reached the total length.
        virtual bool isComplete() const { return getSize() != -1 && getSize() >= getExpectedSize(); }
        // Moves the position.
        virtual void seek(uint32_t /*position*/) {}
        // Does nothing in the packets.
        virtual void skip(uint32_t /*count*/) {}
        // Does nothing in the packets.
        virtual void reset() {}
        // The error bit.
        virtual bool hasError() const { return (m_mode & kError) != 0; }

        // The reading and writing bits.
        bool isReading() const { return (m_mode & kReading) != 0; }
        bool isWriting() const { return (m_mode & kWriting) != 0; }

    protected:
        uint32_t m_mode;
    };

    // One value's own bytes, little-endian.
    template <class T>
    void archiveValue(iArch& arch, T& value)
    {
        static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
        arch.serialize(&value, sizeof(T));
    }
    // A 32-bit length, then the bytes (a reading archive resizes the string first).
    void archiveString(iArch& arch, std::string& text);
    // A 32-bit length in characters, then 2 bytes per character.
    void archiveWString(iArch& arch, std::u16string& text);
    // Two 32-bit values.
    void archivePair(iArch& arch, uint32_t& first, uint32_t& second);
    // The characters of a text without terminator or length; for writing.
    void archiveText(iArch& arch, const char* text);
    // The same with 2 bytes per character.
    void archiveWText(iArch& arch, const char16_t* text);

    // Collects outgoing bytes and hands them to the socket without blocking.
    class cSockSendPacket : public iArch
    {
    public:
        cSockSendPacket() : iArch(kWriting), m_buffer(1024, 0) {}

        // Writes the bytes at the write position, growing the buffer as needed.
        void serialize(void* buffer, uint32_t count) override;
        // The write position.
        int32_t getSize() const override { return static_cast<int32_t>(m_writePos); }
        // The highest position written.
        int32_t getExpectedSize() const override { return static_cast<int32_t>(m_length); }
        // Moves the write position; the length stays.
        void seek(uint32_t position) override;
        // Takes a copy of the socket; null leaves the packet without one.
        void setSocket(const cSocket* socket);
        // True while the packet holds a socket.
        bool hasSocket() const { return m_socket.isValid(); }
        // Sends what is left: 1 all sent, 0 to retry later, -1 when the connection is gone.
        int32_t flush();
        // Empties the packet for the next one.
        void clear();

        const cSocket& socket() const { return m_socket; }
        const std::vector<uint8_t>& buffer() const { return m_buffer; }
        uint32_t sentCount() const { return m_sentCount; }
        // Rewinds the write position and the sent count to resend from the start.
        void rewind() { m_writePos = 0; m_sentCount = 0; }

    private:
        std::vector<uint8_t> m_buffer;
        uint32_t m_writePos = 0;
        uint32_t m_sentCount = 0;
        uint32_t m_length = 0;
        cSocket m_socket;
    };

    // Receives one frame (2-byte little-endian length, then the payload) without blocking.
    class cSockRecvPacket : public iArch
    {
    public:
        static constexpr int32_t kStateComplete = 1;
        static constexpr int32_t kStateIdle = 2;

        cSockRecvPacket() : iArch(kReading), m_buffer(1024, 0) {}

        // Copies out what is left of the payload, at most count bytes.
        void serialize(void* buffer, uint32_t count) override;
        // The read position.
        int32_t getSize() const override { return static_cast<int32_t>(m_readPos); }
        // The payload length.
        int32_t getExpectedSize() const override { return static_cast<int32_t>(m_length); }
        // Moves the read position within the payload.
        void seek(uint32_t position) override;
        // Takes a copy of the socket; null leaves the packet without one.
        void setSocket(const cSocket* socket);
        // True while the packet holds a socket.
        bool hasSocket() const { return m_socket.isValid(); }
        // Receives what the socket holds: 1 complete (length 0 when the peer closed between
        // frames), 0 not yet, -1 when the connection was reset or closed inside a frame (the
        // socket copy's error is then kSockConnReset and the partial frame is dropped).
        int32_t fill();
        // Receives bytes without a length prefix, at most maxBytes in all: 1 some arrived, 0 none
        // yet, -1 on a failure other than blocking, -2 when the bound was reached.
        int32_t fillRaw(uint32_t maxBytes);
        // Ends the packet with the bytes received so far (for answers without a prefix).
        void finishRaw();
        // Empties the packet for the next one; the state stays.
        void clear();

        const cSocket& socket() const { return m_socket; }
        int32_t state() const { return m_state; }
        uint32_t received() const { return m_received; }
        uint32_t length() const { return m_length; }
        // True while a frame's length is known but its payload incomplete.
        bool isPartial() const { return m_length != 0 || m_prefixCount != 0; }
        // The payload bytes.
        const uint8_t* data() const { return m_buffer.data(); }
        size_t capacity() const { return m_buffer.size(); }

    private:
        void complete();

        std::vector<uint8_t> m_buffer;
        uint32_t m_received = 0;
        uint32_t m_length = 0;
        uint32_t m_readPos = 0;
        int32_t m_state = kStateIdle;
        cSocket m_socket;
        // Prefix bytes that arrived one at a time.
        uint8_t m_prefix[2] = {};
        uint32_t m_prefixCount = 0;
        bool m_lengthKnown = false;
    };
}
