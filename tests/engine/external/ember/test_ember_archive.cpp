// The archive: exact transfers, the string encoding with its three length forms, and lengths from
// damaged files checked before anything is allocated; geometry values stored one float at a time.
#include "embertestkit.h"

#include "ember/emberarchive.h"
#include "ember/emberexception.h"
#include "ember/emberfile.h"
#include "ember/embergeometryarchive.h"
#include "ember/emberstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace EmberParticles;
using EmberParticles::Engine::CArchive;
using EmberParticles::Engine::CMemoryFile;

TEST(EmberArchive, StringsTakeOneThreeOrSevenLengthBytesAndRoundTrip)
{
    const struct
    {
        int length;
        int prefixBytes;
        std::vector<uint8_t> prefix;
    } cases[] = {
        {0, 1, {0x00}},
        {254, 1, {0xFE}},
        {255, 3, {0xFF, 0xFF, 0x00}},
        {65533, 3, {0xFF, 0xFD, 0xFF}},
        {65534, 7, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, 7, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : cases)
    {
        CMemoryFile file;
        CArchive archive(&file);
        const std::string text(static_cast<size_t>(c.length), 'e');
        archive.WriteString(CString(text.c_str()));
        ASSERT_EQ(file.GetSize(), c.prefixBytes + c.length) << c.length;
        EXPECT_EQ(std::vector<uint8_t>(file.GetData(), file.GetData() + c.prefixBytes), c.prefix) << c.length;

        file.Seek(0, 0);
        CString read("old");
        archive.ReadString(read);
        EXPECT_EQ(read.GetLength(), c.length);
        EXPECT_EQ(std::string(read.GetString()), text);
        EXPECT_EQ(file.Tell(), file.GetSize());
    }
}

TEST(EmberArchive, LengthsAnnouncedAfterTheMarkerByteAreRead)
{
    // 0xFF then 10: a ten-byte string in the 16-bit form; 0xFFFE also announces a 32-bit length.
    std::vector<uint8_t> bytes = {0xFF, 0x0A, 0x00};
    for (char c : std::string("particles!"))
        bytes.push_back(static_cast<uint8_t>(c));
    bytes.insert(bytes.end(), {0xFF, 0xFE, 0xFF, 0x02, 0x00, 0x00, 0x00, 'o', 'k'});
    CMemoryFile file(bytes.data(), static_cast<int32_t>(bytes.size()));
    CArchive archive(&file);
    CString text;
    archive.ReadString(text);
    EXPECT_STREQ(text.GetString(), "particles!");
    archive.ReadString(text);
    EXPECT_STREQ(text.GetString(), "ok");
}

TEST(EmberArchive, ShortTransfersThrowTheArchiveMessages)
{
    std::vector<uint8_t> bytes = {0xFF, 0x0A, 0x00, 'a', 'b', 'c', 'd'};
    CMemoryFile file(bytes.data(), static_cast<int32_t>(bytes.size()));
    CArchive archive(&file);
    CString text("kept?");
    EXPECT_EQ(embertest::fileErrorOf([&] { archive.ReadString(text); }), "Archive serialization error: Cannot read 10 bytes, 4 readed");
    EXPECT_TRUE(text.IsEmpty());

    file.Seek(5, 0);
    uint8_t buffer[10];
    EXPECT_EQ(embertest::fileErrorOf([&] { archive.Read(buffer, 10); }), "Archive serialization error: Cannot read 10 bytes, 2 readed");
    EXPECT_EQ(embertest::fileErrorOf([&] { archive.ReadWord(); }), "Archive serialization error: Cannot read 2 bytes, 0 readed");
    EXPECT_EQ(embertest::fileErrorOf([&] { archive.ReadByte(); }), "Archive serialization error: Cannot read 1 bytes, 0 readed");

    // A caller's buffer does not grow: the write takes what fits and the archive reports it.
    uint8_t small[3];
    CMemoryFile fixed(small, 3);
    CArchive writer(&fixed);
    EXPECT_EQ(embertest::fileErrorOf([&] { writer.Write("abcde", 5); }), "Archive serialization error: Cannot write 5 bytes, 3 writed");
    EXPECT_EQ(embertest::fileErrorOf([&] { writer.WriteWord(1); }), "Archive serialization error: Cannot write 2 bytes, 0 writed");
}

TEST(EmberArchive, AForgedLengthThrowsBeforeAllocating)
{
    // 0xFF, 0xFFFF, then 0xFFFFFFF0: four gigabytes announced by a file of nine bytes. The
    // check against the bytes left must come first, or this would try to allocate them.
    std::vector<uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 'x', 'y'};
    CMemoryFile file(bytes.data(), static_cast<int32_t>(bytes.size()));
    CArchive archive(&file);
    CString text;
    EXPECT_EQ(embertest::fileErrorOf([&] { archive.ReadString(text); }), "Archive serialization error: Cannot read 4294967280 bytes, 2 readed");
    EXPECT_EQ(text.GetCapacity(), 0);
}

TEST(EmberArchive, GeometryIsStoredAsItsFloatsInMemoryOrder)
{
    CMemoryFile file;
    CArchive archive(&file);
    CMatrix34 matrix;
    matrix.Set(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    WriteGeometry(archive, matrix);
    WriteGeometry(archive, CQuaternion(0.5f, 1, 2, 3));
    WriteGeometry(archive, CIntRect(-1, 2, 3, 4));
    ASSERT_EQ(file.GetSize(), 48 + 16 + 16);
    float first[3];
    std::memcpy(first, file.GetData(), sizeof(first));
    EXPECT_EQ(first[2], 3.0f);

    file.Seek(0, 0);
    CMatrix34 readMatrix;
    CQuaternion readQuaternion;
    CIntRect readRect;
    ReadGeometry(archive, readMatrix);
    ReadGeometry(archive, readQuaternion);
    ReadGeometry(archive, readRect);
    EXPECT_EQ(std::memcmp(&readMatrix, &matrix, sizeof(matrix)), 0);
    EXPECT_EQ(readQuaternion.w, 0.5f);
    EXPECT_EQ(readQuaternion.z, 3.0f);
    EXPECT_EQ(readRect.left, -1);

    // A vector cut after one and a half floats fails on its second float.
    const uint8_t cut[6] = {0, 0, 128, 63, 0, 0};
    CMemoryFile cutFile(const_cast<uint8_t*>(cut), 6);
    CArchive cutArchive(&cutFile);
    CVector3 vector;
    EXPECT_EQ(embertest::fileErrorOf([&] { ReadGeometry(cutArchive, vector); }), "Archive serialization error: Cannot read 4 bytes, 2 readed");
}
