// Masked files: the stored layout, unmasking at any position, and plain files passing through.
#include "testsupport.h"

#include "file/crypt.h"
#include "file/realfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using Engine::cCryptFile;

namespace
{
    const uint32_t kReadWrite = Engine::kGenericRead | Engine::kGenericWrite;

    std::string path(const std::string& name) { return qmtest::caseDir() + "/" + name; }

    std::string readSome(Engine::iFile& file, uint32_t count)
    {
        std::string out(count, '\0');
        // Shrinks the text to the bytes delivered, so a short read shows as a shorter string and
        // not as trailing zeros.
        out.resize(file.read(out.data(), count));
        return out;
    }

    // A disk file that accepts only a few bytes: the case a full disk gives.
    class cShortWriteFile : public Engine::iFile
    {
    public:
        // The room is a total for the object's life, used up across writes, not a limit for a
        // single one.
        explicit cShortWriteFile(uint32_t room) : m_room(room) {}
        uint32_t getSize() override { return static_cast<uint32_t>(m_bytes.size()); }
        int32_t seek(int32_t offset, int origin) override
        {
            m_position = static_cast<size_t>(origin == Engine::kSeekEnd ? m_bytes.size() + offset : origin == Engine::kSeekCur ? m_position + offset : offset);
            return static_cast<int32_t>(m_position);
        }
        uint32_t read(void* buffer, uint32_t count) override
        {
            // A position at or past the end gives 0 bytes; without the test the unsigned
            // subtraction would wrap to a huge count.
            const size_t n = m_position < m_bytes.size() ? std::min<size_t>(count, m_bytes.size() - m_position) : 0;
            std::memcpy(buffer, m_bytes.data() + m_position, n);
            m_position += n;
            return static_cast<uint32_t>(n);
        }
        uint32_t write(const void* buffer, uint32_t count) override
        {
            // Takes what fits and reports it: with room for 2, a write of 4 returns 2 and the next
            // one returns 0.
            const uint32_t n = std::min(count, m_room);
            m_room -= n;
            // The larger of both sizes keeps the tail when a write lands inside the existing
            // bytes.
            m_bytes.resize(std::max(m_bytes.size(), m_position + n));
            std::memcpy(m_bytes.data() + m_position, buffer, n);
            m_position += n;
            return n;
        }
        void close() override {}

        std::string m_bytes;

    private:
        size_t m_position = 0;
        uint32_t m_room;
    };
}

TEST(CryptFile, NewFileIsStoredAsSignatureAndMaskedBytes)
{
    {
        // The inner scope closes the file before its bytes are read from disk.
        cCryptFile file(path("three"), kReadWrite, Engine::kCreateAlways);
        EXPECT_EQ(file.write("abc", 3), 3u);
    }
    const std::string stored = qmtest::readFile(path("three"));
    // Four signature bytes and three of payload.
    ASSERT_EQ(stored.size(), 7u);
    EXPECT_EQ(stored.substr(0, 4), "SECF");
    EXPECT_NE(stored.substr(4), "abc");

    cCryptFile file(path("three"), Engine::kGenericRead, Engine::kOpenExisting);
    EXPECT_TRUE(file.isEncrypted());
    // The size counts the payload alone, although the file holds seven bytes.
    EXPECT_EQ(file.getSize(), 3u);
    EXPECT_EQ(readSome(file, 10), "abc");
}

TEST(CryptFile, ReadsFromAnyRawPositionWithTheMatchingKeyByte)
{
    const std::string plain = "0123456789abcdef";
    {
        cCryptFile file(path("masked"), kReadWrite, Engine::kCreateAlways);
        ASSERT_EQ(file.write(plain.data(), 16), 16u);
    }
    const std::string stored = qmtest::readFile(path("masked"));
    // The key shows through where the plain bytes are known.
    uint8_t key[4];
    for (int i = 0; i < 4; ++i)
        key[i] = static_cast<uint8_t>(stored[4 + i] ^ plain[i]);
    // The four key bytes repeat over the payload: byte 5 has to be masked with key[1].
    for (size_t k = 0; k < plain.size(); ++k)
        ASSERT_EQ(static_cast<uint8_t>(stored[4 + k] ^ plain[k]), key[k % 4]) << "byte " << k;

    cCryptFile file(path("masked"), Engine::kGenericRead, Engine::kOpenExisting);
    // Raw position 6 is payload byte 2, unmasked with key byte 2.
    EXPECT_EQ(file.seek(6, Engine::kSeekSet), 6);
    EXPECT_EQ(readSome(file, 3), "234");
    // Seeks count raw positions, signature included: the file has 4 + 16 = 20 bytes, so one before
    // the end is 19, which is payload byte 15, the "f".
    EXPECT_EQ(file.seek(-1, Engine::kSeekEnd), 19);
    EXPECT_EQ(readSome(file, 3), "f");
    // Inside the signature reading starts at the payload, never with masked signature bytes.
    EXPECT_EQ(file.seek(2, Engine::kSeekSet), 2);
    EXPECT_EQ(readSome(file, 2), "01");
}

TEST(CryptFile, MaskedFileUpdatedInPlaceStaysConsistent)
{
    {
        cCryptFile file(path("update"), kReadWrite, Engine::kCreateAlways);
        file.write("hello world", 11);
    }
    {
        cCryptFile file(path("update"), kReadWrite, Engine::kOpenExisting);
        // Skips the signature and "hello " to reach the "w".
        file.seek(4 + 6, Engine::kSeekSet);
        // Overwrites "world" and adds one byte, so the key has to match both inside the old
        // payload and past its end.
        EXPECT_EQ(file.write("WORLD!", 6), 6u);
        file.seek(0, Engine::kSeekSet);
        EXPECT_EQ(file.write("H", 1), 1u); // at position 0 of a masked file: payload byte 0
    }
    cCryptFile file(path("update"), Engine::kGenericRead, Engine::kOpenExisting);
    EXPECT_EQ(readSome(file, 20), "Hello WORLD!");
}

TEST(CryptFile, PlainAndShortFilesPassThrough)
{
    struct sCase
    {
        std::string content;
        bool masked;
    };
    // "SEC" is one byte short of the signature and counts as plain text, while "SECF" alone is a
    // masked file with an empty payload.
    const std::vector<sCase> cases = {{"plain text file", false}, {"S", false}, {"SEC", false}, {"SECF", true}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.content);
        qmtest::writeFile(path("p"), c.content);
        cCryptFile file(path("p"), kReadWrite, Engine::kOpenExisting);
        EXPECT_EQ(file.isEncrypted(), c.masked);
        EXPECT_EQ(file.getSize(), c.masked ? 0u : c.content.size());
        EXPECT_EQ(readSome(file, 100), c.masked ? "" : c.content);
    }

    qmtest::writeFile(path("p"), "plain");
    {
        cCryptFile file(path("p"), kReadWrite, Engine::kOpenExisting);
        // A plain file has to stay plain when it is extended: no signature is added and the new
        // bytes are stored as given.
        file.seek(0, Engine::kSeekEnd);
        EXPECT_EQ(file.write(" more", 5), 5u);
    }
    EXPECT_EQ(qmtest::readFile(path("p")), "plain more");
}

TEST(CryptFile, ZeroBytesIntoANewFileLeaveTheSignature)
{
    {
        cCryptFile file(path("empty"), kReadWrite, Engine::kCreateAlways);
        // Even an empty write puts the signature down, so the file is recognised as masked when it
        // is opened again.
        EXPECT_EQ(file.write("", 0), 0u);
    }
    EXPECT_EQ(qmtest::readFile(path("empty")), "SECF");
}

TEST(CryptFile, SignatureThatCannotBeWrittenWholeWritesNothingElse)
{
    auto* inner = new cShortWriteFile(2);
    cCryptFile file(inner);
    // Only "SE" fits. Payload after a broken signature could not be recognised as masked later, so
    // the write stops there and reports 0.
    EXPECT_EQ(file.write("data", 4), 0u);
    EXPECT_EQ(inner->m_bytes, "SE");

    auto* roomy = new cShortWriteFile(6);
    cCryptFile partial(roomy);
    // The result counts payload bytes only: 6 accepted less 4 of signature leaves 2.
    EXPECT_EQ(partial.write("data", 4), 2u); // the signature and two masked bytes fit
}

TEST(CryptFile, ClosedWrapperDoesNothing)
{
    cCryptFile file(path("c"), kReadWrite, Engine::kCreateAlways);
    // After closing, each call answers with zero or false; even seek gives 0 and not -1.
    file.close();
    char byte = 0;
    EXPECT_EQ(file.read(&byte, 1), 0u);
    EXPECT_EQ(file.write("x", 1), 0u);
    EXPECT_EQ(file.getSize(), 0u);
    EXPECT_EQ(file.seek(3, Engine::kSeekSet), 0);
    EXPECT_FALSE(file.isEncrypted());
}
