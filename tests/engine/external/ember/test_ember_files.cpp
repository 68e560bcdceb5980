// The file layer: memory files, windows onto other files, and files opened by path through the
// file manager or on a pack stream.
#include "embertestkit.h"

#include "ember/emberexception.h"
#include "ember/emberfile.h"
#include "ember/emberfilemanager.h"
#include "ember/emberlog.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace EmberParticles;
using namespace EmberParticles::Engine;

using embertest::cBasePath;

TEST(EmberMemoryFile, CapacityIsAPowerOfTwoAndGrowsByDoubling)
{
    CMemoryFile sized(100);
    EXPECT_EQ(sized.GetCapacity(), 128);
    // Rounding 3 up to a power of two would give 4; the smallest buffer is 16.
    EXPECT_EQ(CMemoryFile(3).GetCapacity(), 16);

    CMemoryFile file;
    EXPECT_EQ(file.GetCapacity(), 0);
    const std::string bytes(300, 'm');
    EXPECT_EQ(file.Write(bytes.data(), 300), 300);
    // 256 is too small for 300 bytes, so the next doubling, 512, is used.
    EXPECT_EQ(file.GetCapacity(), 512);
    EXPECT_EQ(file.GetSize(), 300);

    // Compact trims the buffer to the bytes in use, which may leave a capacity that is no power of
    // two.
    file.Compact();
    EXPECT_EQ(file.GetCapacity(), 300);
    file.Reserve(1000);
    // Growth doubles the present capacity rather than rounding the request: 300, 600, 1200. After
    // Compact the result is therefore not 1024.
    EXPECT_EQ(file.GetCapacity(), 1200);
    file.Clear();
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_EQ(file.GetCapacity(), 0);
}

TEST(EmberMemoryFile, SeekingFromTheEndGoesToTheEndAndOutsidePositionsTransferNothing)
{
    char data[] = "0123456789";
    CMemoryFile file(data, 10);
    // With origin 2 the distance is ignored: the result is 10, not 15.
    EXPECT_EQ(file.Seek(5, 2), 10);
    EXPECT_EQ(file.Seek(-3, 1), 7);
    char out[8] = {};
    // Three bytes remain after position 7. The zeroed buffer supplies the terminator for the
    // string comparison.
    EXPECT_EQ(file.Read(out, 8), 3);
    EXPECT_STREQ(out, "789");

    // No clamping: positions before the start or past the end read and write nothing.
    EXPECT_EQ(file.Seek(-4, 0), -4);
    EXPECT_EQ(file.Read(out, 2), 0);
    EXPECT_EQ(file.Write("xy", 2), 0);
    EXPECT_EQ(file.Seek(40, 0), 40);
    EXPECT_EQ(file.Read(out, 2), 0);
    EXPECT_EQ(file.Write("xy", 2), 0);
    // The file works directly on this array, so a stray write would show up here.
    EXPECT_STREQ(data, "0123456789");
}

TEST(EmberMemoryFile, AFileThatMayNotGrowWritesWhatFits)
{
    char data[] = "abcdef";
    CMemoryFile file(data, 6);
    file.Seek(4, 0);
    // From position 4 of 6 there is room for two bytes; the third is dropped and the return value
    // tells the caller so.
    EXPECT_EQ(file.Write("XYZ", 3), 2);
    EXPECT_STREQ(data, "abcdXY");
    EXPECT_EQ(file.GetSize(), 6);

    // A loaded copy owns its buffer (capacity 16) but never reallocates it.
    CMemoryFile source(data, 6);
    CMemoryFile copy(source, 6);
    EXPECT_EQ(copy.GetSize(), 6);
    EXPECT_EQ(copy.GetCapacity(), 16);
    copy.Seek(0, 2);
    // 16 - 6 = 10 bytes fit behind the loaded ones. The size can grow up to the capacity, but not
    // beyond it.
    EXPECT_EQ(copy.Write("0123456789012345", 16), 10);
    EXPECT_EQ(copy.GetSize(), 16);
    EXPECT_EQ(copy.GetCapacity(), 16);
}

TEST(EmberMemoryFile, ALoadedCopyLongerThanItsSourceThrows)
{
    char data[] = "abc";
    CMemoryFile source(data, 3);
    source.Seek(1, 0);
    // The available size is counted from the source's current position: 3 - 1 = 2 bytes, as the
    // message says.
    EXPECT_EQ(embertest::fileErrorOf([&] { CMemoryFile copy(source, 1000000); }), "CMemoryFile : Requested size is invalid (2 < 1000000)");
}

TEST(EmberInFile, AWindowCutsTransfersAndClampsSeeks)
{
    char data[] = "0123456789ABCDEF";
    CMemoryFile base(data, 16);
    CInFile window(&base, 4, 8); // "456789AB"
    EXPECT_EQ(window.GetSize(), 8);
    EXPECT_EQ(window.Seek(4, 0), 4);
    char out[11] = {};
    // The base still has "CDEF" after the window, so it is the window's own end that cuts this
    // read to 4 bytes.
    EXPECT_EQ(window.Read(out, 10), 4);
    EXPECT_STREQ(out, "89AB");
    EXPECT_EQ(window.Tell(), 8);
    EXPECT_EQ(window.Read(out, 1), 0);

    EXPECT_EQ(window.Seek(5, 2), 8);
    // Unlike a memory file, a window never leaves its range: the position stops at 0 or at the
    // size.
    EXPECT_EQ(window.Seek(-100, 1), 0);
    EXPECT_EQ(window.Seek(100, 0), 8);

    // A size of -1 takes everything from the offset to the end: 16 - 10 = 6.
    CInFile rest(&base, 10, -1);
    EXPECT_EQ(rest.GetSize(), 6);

    EXPECT_EQ(embertest::fileErrorOf([&] { CInFile tooLong(&base, 10, 7); }), "CInFile : Requested size is invalid (6 < 7)");
    // An offset past the end fails even with -1, because the remaining size, 16 - 20 = -4, is
    // below it.
    EXPECT_EQ(embertest::fileErrorOf([&] { CInFile pastEnd(&base, 20, -1); }), "CInFile : Requested size is invalid (-4 < -1)");
}

TEST(EmberInFile, TwoWindowsOnOneStreamReadTheirOwnBytes)
{
    char data[] = "aaaabbbb";
    CMemoryFile base(data, 8);
    CInFile first(&base, 0, 4), second(&base, 4, 4);
    char a[3] = {}, b[3] = {};
    first.Read(a, 2);
    second.Read(b, 2);
    // The windows share one base position but each keeps its own. Reading wherever the base stood
    // would return "bb" here, after the second window's read.
    first.Read(a, 2);
    EXPECT_STREQ(a, "aa");
    EXPECT_STREQ(b, "bb");
}

TEST(EmberFile, OpensThroughTheBasePathWithBackslashesAsSlashes)
{
    const std::string dir = qmtest::caseDir();
    ASSERT_TRUE(qmtest::writeFile(dir + "/effects/fire.ember", "ember-bytes"));
    cBasePath base(dir);

    CFile file;
    ASSERT_TRUE(file.Open("effects\\fire.ember"));
    EXPECT_STREQ(file.GetPath().GetString(), "effects\\fire.ember");
    EXPECT_EQ(file.GetSize(), 11);
    char out[6] = {};
    EXPECT_EQ(file.Read(out, 5), 5);
    EXPECT_STREQ(out, "ember");
    // A file opened this way is for reading, so a write transfers nothing.
    EXPECT_EQ(file.Write("x", 1), 0);
    file.Close();
    EXPECT_TRUE(file.GetPath().IsEmpty());
    EXPECT_FALSE(file.IsOpen());

    CFileManager::Instance().SetEnabled(false);
    EXPECT_FALSE(file.Open("effects/fire.ember"));
    // The manager is one shared instance; left disabled, it would make later opens in this process
    // fail too.
    CFileManager::Instance().SetEnabled(true);
}

TEST(EmberFile, AFailedOpenIsLoggedAndTheThrowingFormThrows)
{
    const std::string dir = qmtest::caseDir();
    cBasePath base(dir);
    const std::string logPath = dir + "/ember.log";
    ASSERT_TRUE(CEmberLog::Instance().Open(logPath.c_str(), false));

    CFile file;
    EXPECT_FALSE(file.Open("missing.ember"));
    CFileManager::CFile throwing;
    EXPECT_EQ(embertest::fileErrorOf([&] { throwing.Open("missing.ember"); }), "CFileManager::CFile::Open(...) : FAILED : Can't open file 'missing.ember'");
    // The log is a shared instance as well, so it is closed before its file is read back and
    // before other tests run.
    CEmberLog::Instance().Close();

    const std::string log = qmtest::readFile(logPath);
    // The search starts at the closing bracket, which leaves out whatever prefix the log puts
    // before the message.
    EXPECT_NE(log.find("] CFile::Open(...) : Unable to open file 'missing.ember'\n"), std::string::npos) << log;
}

TEST(EmberFile, PathsBeyondThePathBufferFailToOpen)
{
    const std::string dir = qmtest::caseDir();
    // A file that exists under a relative path of 263 bytes.
    std::string relative;
    // Five directories of 50 bytes and the 8 of "fx.ember" make 258; "dir/" and the final "x"
    // bring it to 263.
    for (int i = 0; i < 5; ++i)
        relative += std::string(49, char('a' + i)) + "/";
    relative += "fx.ember";
    ASSERT_EQ(relative.size(), 258u);
    relative = "dir/" + relative + "x";
    // Creating the file first ensures that the failed open below is due to the path's length and
    // not to a missing file.
    ASSERT_TRUE(qmtest::writeFile(dir + "/" + relative, "x"));
    cBasePath base(dir);
    CFile file;
    EXPECT_FALSE(file.Open(relative.c_str()));

    // A base path that does not fit refuses every open until a valid one is set.
    const std::string shortPath = dir + "/short.ember";
    ASSERT_TRUE(qmtest::writeFile(shortPath, "x"));
    EXPECT_FALSE(CFileManager::Instance().SetPath(std::string(260, 'd').c_str()));
    // This path is short and its file exists, so the refusal comes from the failed SetPath alone.
    EXPECT_FALSE(file.Open(shortPath.c_str()));
    EXPECT_TRUE(CFileManager::Instance().SetPath(""));
    EXPECT_TRUE(file.Open(shortPath.c_str()));
}

TEST(EmberFile, APackWindowReadsItsPartOfTheStreamAndKeepsItsTag)
{
    const std::string path = qmtest::caseDir() + "/pack.bin";
    ASSERT_TRUE(qmtest::writeFile(path, "headerFIRSTsecond"));
    FILE* stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    CStdioFile shared(stream);
    {
        CFile first, second;
        first.OpenPack(&shared, 6, 5, 7);
        second.OpenPack(&shared, 11, -1, 8);
        EXPECT_EQ(first.GetPackTag(), 7);
        EXPECT_EQ(second.GetSize(), 6);
        char a[6] = {}, b[7] = {};
        // The reads alternate on one stream on purpose: each file has to return to its own
        // position, or the rest of "second" would come from the wrong place.
        EXPECT_EQ(second.Read(b, 3), 3);
        EXPECT_EQ(first.Read(a, 10), 5);
        EXPECT_EQ(second.Read(b + 3, 10), 3);
        EXPECT_STREQ(a, "FIRST");
        EXPECT_STREQ(b, "second");
        // The stream has 17 bytes, so 7 remain from offset 10.
        EXPECT_EQ(embertest::fileErrorOf([&] { CFile third; third.OpenPack(&shared, 10, 100, 0); }), "CInFile : Requested size is invalid (7 < 100)");
    }
    // The files did not own the shared stream: it is still open.
    EXPECT_EQ(std::fseek(stream, 0, SEEK_SET), 0);
    std::fclose(stream);

    // A stream handed over is owned and closed with the file.
    CFile owner;
    // This overload takes the raw stream and ownership with it; closing it here as well would
    // close it twice.
    owner.OpenPack(std::fopen(path.c_str(), "rb"), 0, 6, 1);
    EXPECT_EQ(owner.GetSize(), 6);
}
