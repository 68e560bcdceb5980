// The single values of the binary records: the bytes saved games hold, and reads that stop short.
#include "file/binaryvalues.h"

#include "file/stringfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
    // Reads the bytes of a text.
    class cBytes : public Engine::iFile
    {
    public:
        explicit cBytes(std::string bytes) : m_bytes(std::move(bytes)) {}
        uint32_t getSize() override { return static_cast<uint32_t>(m_bytes.size()); }
        // Refuses to move: the values under test are read strictly forward.
        int32_t seek(int32_t, int) override { return -1; }
        uint32_t read(void* buffer, uint32_t count) override
        {
            // Cuts the request to what is left: with 3 bytes, a request for 4 gives 3 and the next
            // one 0. The position therefore stays within the size and the subtraction cannot wrap
            // below zero.
            count = std::min<uint32_t>(count, getSize() - m_position);
            std::memcpy(buffer, m_bytes.data() + m_position, count);
            m_position += count;
            return count;
        }
        uint32_t write(const void*, uint32_t) override { return 0; }
        void close() override {}

    private:
        std::string m_bytes;
        uint32_t m_position = 0;
    };
}

TEST(BinaryValues, ValuesAreStoredLittleEndianAndReadBack)
{
    Engine::cStringFile out;
    Engine::writeValue<int32_t>(out, -2);
    Engine::writeValue<uint8_t>(out, 1);
    Engine::writeValue<float>(out, 1.5f);
    Engine::writeValue<uint32_t>(out, 0x01020304u);
    // The lowest byte comes first: 1.5f has the bits 0x3fc00000 and is stored as 00 00 c0 3f. The
    // length 13 (4 + 1 + 4 + 4) is given because the text contains zero bytes, where a plain C
    // string would end.
    EXPECT_EQ(out.text(), std::string("\xfe\xff\xff\xff"
                                      "\x01"
                                      "\x00\x00\xc0\x3f"
                                      "\x04\x03\x02\x01",
                                      13));

    cBytes in(out.text());
    int32_t level = 0;
    uint8_t flag = 0;
    float scale = 0.0f;
    uint32_t word = 0;
    // && runs from left to right, so the values are read in the order they were written; another
    // order would shift the bytes.
    ASSERT_TRUE(Engine::readValue(in, level) && Engine::readValue(in, flag) && Engine::readValue(in, scale) &&
                Engine::readValue(in, word));
    EXPECT_EQ(level, -2);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(scale, 1.5f);
    EXPECT_EQ(word, 0x01020304u);
}

TEST(BinaryValues, ShortReadFailsAndLeavesTheValue)
{
    // Covers a read at the very end and one that gets three of the four bytes. The second must not
    // let the partial bytes reach the value.
    for (const std::string& bytes : {std::string(), std::string("\x01\x02\x03", 3)})
    {
        cBytes in(bytes);
        int32_t value = 7;
        EXPECT_FALSE(Engine::readValue(in, value)) << bytes.size() << " bytes";
        EXPECT_EQ(value, 7) << bytes.size() << " bytes";
    }
}
