// The send and receive packets: buffer growth, positions, archive layouts, and frames read
// over a real loopback connection in pieces.
#include "packetserver.h"

#include "net/sockpacket.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Engine;

namespace
{
    // Fills until the packet completes or the call fails, or until a bound of real time far
    // beyond a loaded machine's need; the last result.
    int32_t fillUntilDone(cSockRecvPacket& packet)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;)
        {
            const int32_t result = packet.fill();
            // A result of 0 means the packet is still incomplete, so running out of time returns 0
            // and fails a caller that expects 1 or -1.
            if (result != 0 || std::chrono::steady_clock::now() > end)
                return result;
            // The client socket does not block, so the pause keeps this loop from spinning while
            // bytes are on their way.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Call it once, after a completed fill: reading moves the packet's position, and reaching the
    // end sets its state back to idle.
    std::string payloadOf(cSockRecvPacket& packet)
    {
        std::string bytes(packet.length(), '\0');
        packet.serialize(bytes.data(), uint32_t(bytes.size()));
        return bytes;
    }
}

TEST(SockSendPacket, GrowsOnceAndKeepsTheHighestLengthAcrossSeeks)
{
    cSockSendPacket packet;
    std::vector<uint8_t> big(3000, 7);
    packet.serialize(big.data(), 3000);
    // The buffer grows to the 3000 bytes needed plus 256 spare; the expected size counts only what
    // was written.
    EXPECT_EQ(packet.buffer().size(), 3256u);
    EXPECT_EQ(packet.getExpectedSize(), 3000);

    cSockSendPacket small;
    uint32_t four = 0x04030201;
    uint16_t two = 0xbbaa;
    // Stored as 01 02 03 04. Writing 0xbbaa at position 0 then gives aa bb 03 04, so the length
    // stays 4 while the position is 2.
    archiveValue(small, four);
    small.seek(0);
    archiveValue(small, two);
    EXPECT_EQ(small.getExpectedSize(), 4);
    EXPECT_EQ(small.getSize(), 2);
    EXPECT_EQ(small.buffer()[0], 0xaa);
    EXPECT_EQ(small.buffer()[2], 0x03);
}

TEST(SockSendPacket, ArchivesStringsWithALittleEndianLength)
{
    cSockSendPacket packet;
    std::string text = "abc";
    archiveString(packet, text);
    std::vector<uint8_t> expected = {3, 0, 0, 0, 'a', 'b', 'c'};
    // Only the first seven bytes are compared, as the buffer may be larger than its content. The
    // string's length takes four bytes here, unlike the two of a frame's prefix.
    EXPECT_EQ(std::vector<uint8_t>(packet.buffer().begin(), packet.buffer().begin() + 7), expected);
    EXPECT_EQ(packet.getExpectedSize(), 7);
}

TEST(SockRecvPacket, ReadsAFrameAndStopsAtItsEnd)
{
    socktest::sSocketPair pair;
    ASSERT_TRUE(pair.server.isValid());
    cSockRecvPacket packet;
    packet.setSocket(&pair.client);
    // The size is passed explicitly because the literal contains a zero byte: the prefix 03 00,
    // then three payload bytes.
    ASSERT_TRUE(pair.server.sendAll("\3\0xyz", 5));
    ASSERT_EQ(fillUntilDone(packet), 1);
    EXPECT_EQ(packet.length(), 3u);
    EXPECT_EQ(packet.state(), cSockRecvPacket::kStateComplete);
    char out[5] = {};
    // Asks for five bytes where the frame has three: the position must stop at 3.
    packet.serialize(out, 5);
    EXPECT_EQ(std::string(out, 3), "xyz");
    EXPECT_EQ(packet.getSize(), 3);
    EXPECT_EQ(packet.state(), cSockRecvPacket::kStateIdle);
}

TEST(SockRecvPacket, SkipsEmptyFramesAndJoinsPiecesOfPrefixAndPayload)
{
    socktest::sSocketPair pair;
    ASSERT_TRUE(pair.server.isValid());
    cSockRecvPacket packet;
    packet.setSocket(&pair.client);
    // Nine bytes in all: 00 00 for the empty frame, then 05 00 and the five letters.
    std::string bytes = socktest::frame("") + socktest::frame("hello");
    // One byte at a time, the prefix too: every piece is a separate read.
    int completions = 0;
    for (char c : bytes)
    {
        ASSERT_TRUE(pair.server.sendAll(&c, 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        int32_t result = packet.fill();
        ASSERT_NE(result, -1);
        // fill() gives 0 or 1 here, so the sum counts completed packets.
        completions += result;
    }
    // On a slow machine the last bytes may arrive after the loop's final read, so the rest is
    // collected here.
    if (completions == 0)
    {
        ASSERT_EQ(fillUntilDone(packet), 1);
    }
    EXPECT_LE(completions, 1) << "the empty frame must not complete a packet";
    EXPECT_EQ(payloadOf(packet), "hello");
}

TEST(SockRecvPacket, GrowsForALargeFrameAndTakesACloseBetweenFramesAsAnEmptyPacket)
{
    socktest::sSocketPair pair;
    ASSERT_TRUE(pair.server.isValid());
    cSockRecvPacket packet;
    packet.setSocket(&pair.client);
    std::string large(3000, 'q');
    // 3002 is the two-byte prefix plus the 3000 payload bytes.
    ASSERT_TRUE(pair.server.sendAll(socktest::frame(large).data(), 3002));
    ASSERT_EQ(fillUntilDone(packet), 1);
    EXPECT_GE(packet.capacity(), 3000u);
    EXPECT_EQ(payloadOf(packet), large);

    packet.clear();
    // No frame has been started, so the close yields result 1 with length 0, not the -1 of a frame
    // that is cut short.
    pair.server.close();
    ASSERT_EQ(fillUntilDone(packet), 1);
    EXPECT_EQ(packet.length(), 0u);
}

TEST(SockRecvPacket, AFrameCutShortByTheCloseIsALostConnectionNeverAnAnswer)
{
    // The prefix announces ten bytes, so each case ends before the frame is whole. The lengths are
    // explicit because two of the texts contain a zero byte.
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"half a prefix", std::string("\x0a", 1)},
        {"prefix only", std::string("\x0a\0", 2)},
        {"part of the payload", std::string("\x0a\0abc", 5)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        socktest::sSocketPair pair;
        ASSERT_TRUE(pair.server.isValid());
        cSockRecvPacket packet;
        packet.setSocket(&pair.client);
        ASSERT_TRUE(pair.server.sendAll(c.bytes.data(), int32_t(c.bytes.size())));
        // The bytes sent before an orderly close still arrive, so fill() meets the fragment first
        // and the end of the stream after it.
        pair.server.close();
        EXPECT_EQ(fillUntilDone(packet), -1);
        EXPECT_EQ(packet.socket().m_lastError, kSockConnReset);
        EXPECT_NE(packet.state(), cSockRecvPacket::kStateComplete);
        EXPECT_EQ(packet.length(), 0u);
        EXPECT_FALSE(packet.isPartial());
    }
}

TEST(SockSendPacket, FlushesOverTheSocketAndReportsALostConnection)
{
    socktest::sSocketPair pair;
    ASSERT_TRUE(pair.server.isValid());
    cSockSendPacket packet;
    packet.setSocket(&pair.client);
    std::string text = "ping";
    archiveText(packet, text.c_str());
    EXPECT_EQ(packet.flush(), 1);
    // archiveText adds no length: just the four letters go out.
    EXPECT_EQ(packet.sentCount(), 4u);
    char got[4] = {};
    ASSERT_TRUE(pair.server.recvAll(got, 4));
    EXPECT_EQ(std::string(got, 4), "ping");

    // After the peer is gone a send fails without a signal and reports the connection lost.
    pair.server.close();
    int32_t result = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The first send after the close can still succeed, because TCP learns that the peer is gone
    // only from its reply. Hence the repeated attempts.
    while (result != -1 && std::chrono::steady_clock::now() < end)
    {
        // Refilled on each round so that every flush has four bytes to send.
        packet.rewind();
        archiveText(packet, text.c_str());
        result = packet.flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(result, -1);
}
