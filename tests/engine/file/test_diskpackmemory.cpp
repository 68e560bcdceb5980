// Disk files, pack entries and memory copies: positions, seeks, read-only behaviour and damage.
#include "filetestkit.h"

#include "debug.h"
#include "enginestring.h"
#include "file/memoryfile.h"
#include "file/realfile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using filetest::cGameTree;
using filetest::readAll;
using filetest::writePack;

namespace
{
    // Compressible but not uniform, so a wrong position shows in the bytes read.
    std::string sampleText(size_t size)
    {
        std::string text;
        for (size_t i = 0; text.size() < size; ++i)
            text += "line " + std::to_string(i) + ";";
        // The loop adds whole pieces and can overshoot, so the end is cut to the exact size.
        text.resize(size);
        return text;
    }

    std::string readFromPack(Engine::iFile& file, uint32_t count)
    {
        std::string out(count, '\0');
        out.resize(file.read(out.data(), count));
        return out;
    }
}

TEST(RealFile, CreatesPrivateFilesAndKeepsThePositionOnGetSize)
{
    const std::string path = qmtest::caseDir() + "/plain.bin";
    Engine::cRealFile file(path, Engine::kGenericRead | Engine::kGenericWrite, Engine::kCreateAlways);
    EXPECT_EQ(file.write("abcdef", 6), 6u);
    EXPECT_EQ(file.seek(2, Engine::kSeekSet), 2);
    // Asking for the size must not disturb the position set by the seek; otherwise the next read
    // would not begin at "c".
    EXPECT_EQ(file.getSize(), 6u);
    EXPECT_EQ(readFromPack(file, 10), "cdef");
    // An end offset is added to the size here: 6 - 1 = 5.
    EXPECT_EQ(file.seek(-1, Engine::kSeekEnd), 5);

    struct stat info{};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask leaves just the permission bits: the owner may read and write, nobody else may do
    // anything.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    file.close();
    EXPECT_EQ(file.getSize(), 0u);
    EXPECT_EQ(file.read(&info, 1), 0u);
    EXPECT_EQ(file.write("x", 1), 0u);
    EXPECT_EQ(file.seek(0, Engine::kSeekSet), 0);
}

TEST(RealFile, MissingFileThrowsItsName)
{
    const std::string path = qmtest::caseDir() + "/missing.bin";
    try
    {
        // The constructor throws the message itself as an Engine::cString<char>, which is why the
        // handlers in these tests catch that type.
        Engine::cRealFile file(path, Engine::kGenericRead, Engine::kOpenExisting);
        ADD_FAILURE() << "opened a missing file";
    }
    catch (const Engine::cString<char>& error)
    {
        EXPECT_EQ(error, "Can't open file \"" + path + "\".");
    }
}

TEST(RealFile, ANamedPipeOrAFolderIsRefusedAtOnceNeverWaitedOn)
{
    const std::string dir = qmtest::caseDir() + "/odd/";
    std::filesystem::create_directories(dir + "folder");
    // A normal open of a named pipe waits until the other end is opened too, so a plain open call
    // could hang here.
    ASSERT_EQ(mkfifo((dir + "pipe").c_str(), 0600), 0);
    struct sCase
    {
        const char* name;
        uint32_t access;
        uint32_t disposition;
    };
    const sCase cases[] = {
        {"pipe", Engine::kGenericRead, Engine::kOpenExisting},
        {"pipe", Engine::kGenericWrite, Engine::kOpenExisting},
        {"pipe", Engine::kGenericRead | Engine::kGenericWrite, Engine::kCreateAlways},
        {"folder", Engine::kGenericRead, Engine::kOpenExisting},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.access));
        const std::string path = dir + c.name;
        // Opens on a thread of its own, so a hanging open can be noticed after a time limit. The
        // outcome comes back as text: "opened" or the error message.
        auto opening = std::async(std::launch::async, [&] {
            try
            {
                Engine::cRealFile file(path, c.access, c.disposition);
                return std::string("opened");
            }
            catch (const Engine::cString<char>& error)
            {
                return std::string(error);
            }
        });
        // An open that waits for the pipe's other end is let go by opening that end.
        if (opening.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
        {
            // Opens the end the waiting thread lacks: the reading end if it wants to write, else
            // the writing end. O_NONBLOCK keeps this call from waiting in turn. Without the
            // release, wait() and the destructor of the future would block for good.
            const int other = open(path.c_str(), (c.access & Engine::kGenericWrite ? O_RDONLY : O_WRONLY) | O_NONBLOCK);
            ADD_FAILURE() << "the open waited on the pipe";
            opening.wait();
            // The helper end is closed after the wait, so it stays open until the other thread is
            // through.
            if (other >= 0)
                close(other);
        }
        EXPECT_EQ(opening.get(), "Can't open file \"" + path + "\".");
    }
}

TEST(ZipFile, SeeksForwardAndBackInsideACompressedEntry)
{
    const cGameTree tree;
    const std::string text = sampleText(200000);
    // The pack has to be on disk before build(), which indexes the folder with "pack" as the pack
    // extension.
    ASSERT_TRUE(writePack(tree.data() + "p.pack", {{"big.txt", text}}));
    auto files = tree.build();
    std::unique_ptr<Engine::iFile> file(files->openFile("big.txt"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getSize(), text.size());

    EXPECT_EQ(file->seek(150000, Engine::kSeekSet), 150000);
    EXPECT_EQ(readFromPack(*file, 20), text.substr(150000, 20));
    // The read of 20 bytes left the position at 150020, so this goes back to 50000, behind data
    // that has already been unpacked.
    EXPECT_EQ(file->seek(-100020, Engine::kSeekCur), 50000);
    EXPECT_EQ(readFromPack(*file, 20), text.substr(50000, 20));
    // In a pack entry an end offset counts backwards: 7 gives 200000 - 7 = 199993. A disk file
    // takes -7 for the same place.
    EXPECT_EQ(file->seek(7, Engine::kSeekEnd), static_cast<int32_t>(text.size() - 7));
    EXPECT_EQ(readFromPack(*file, 100), text.substr(text.size() - 7));
    EXPECT_EQ(file->seek(0, Engine::kSeekSet), 0);
    EXPECT_EQ(readAll(*file), text);

    // One past the end is refused, while the end itself is a valid position.
    EXPECT_EQ(file->seek(static_cast<int32_t>(text.size()) + 1, Engine::kSeekSet), -1);
    EXPECT_EQ(file->read(nullptr, 0), 0u);
    EXPECT_EQ(file->write("x", 1), 0u);

    file->close();
    // A closed pack entry still knows its size, unlike a closed disk file, which answers 0.
    EXPECT_EQ(file->getSize(), text.size());
    EXPECT_EQ(file->seek(10, Engine::kSeekSet), 0);
    char byte;
    EXPECT_EQ(file->read(&byte, 1), 0u);
}

TEST(ZipFile, TwoOpensOfOneEntryReadIndependently)
{
    const cGameTree tree;
    const std::string text = sampleText(50000);
    ASSERT_TRUE(writePack(tree.data() + "p.pack", {{"a.txt", "other"}, {"b.txt", text}}));
    auto files = tree.build();
    std::unique_ptr<Engine::iFile> first(files->openFile("b.txt"));
    // The same entry under another spelling: names are looked up without regard to case.
    std::unique_ptr<Engine::iFile> second(files->openFile("B.TXT"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(readFromPack(*first, 1000), text.substr(0, 1000));
    EXPECT_EQ(readFromPack(*second, 10), text.substr(0, 10));
    // Goes on at 1000 although the other object has read from the start in between, so each keeps
    // its own position.
    EXPECT_EQ(readFromPack(*first, 10), text.substr(1000, 10));
    // Closing one object must not take away what the other still reads from.
    first.reset();
    EXPECT_EQ(readAll(*second), text.substr(10));
}

TEST(ZipFile, DamagedEntriesReadAsErrorsNotAsContent)
{
    const cGameTree tree;
    const std::string text = sampleText(30000);
    // The first entry is stored uncompressed, so its text can be found unchanged among the bytes
    // of the pack.
    ASSERT_TRUE(writePack(tree.data() + "p.pack",
                          {{"stored.txt", text, true}, {"deflated.txt", text}, {"fine.txt", "fine"}}));
    std::string bytes = qmtest::readFile(tree.data() + "p.pack");
    // The stored entry's data follows its local header; change one byte in the middle (only the
    // checksum can tell). Then break the deflate stream of the second entry.
    const size_t storedData = bytes.find(text.substr(0, 100));
    ASSERT_NE(storedData, std::string::npos);
    bytes[storedData + 15000] ^= 0x20;
    // Entries lie in the order they were written, so the first local header signature after the
    // stored data belongs to deflated.txt.
    const size_t deflatedHeader = bytes.find(std::string("PK\x03\x04", 4), storedData);
    ASSERT_NE(deflatedHeader, std::string::npos);
    // The local header has 30 fixed bytes, then the 12 characters of the name "deflated.txt".
    // Another 40 bytes leave the start of the stream intact, so the damage is met while unpacking.
    for (size_t i = 0; i < 64; ++i)
        bytes[deflatedHeader + 30 + 12 + 40 + i] = static_cast<char>(0xFF);
    qmtest::writeFile(tree.data() + "p.pack", bytes);

    auto files = tree.build();
    for (const std::string name : {"stored.txt", "deflated.txt"})
    {
        SCOPED_TRACE(name);
        std::unique_ptr<Engine::iFile> file(files->openFile(name));
        // Opening still succeeds; the damage comes to light when the data is read.
        ASSERT_NE(file, nullptr);
        std::string whole(file->getSize(), '\0');
        EXPECT_LT(file->read(whole.data(), file->getSize()), text.size());
        // The error text has to name the entry, so a failed read can be traced to its file.
        EXPECT_NE(Engine::getErrorString().find(name), std::string::npos);

        // Read in steps, the damage never passes as a whole entry.
        file->seek(0, Engine::kSeekSet);
        EXPECT_LT(readAll(*file).size(), text.size());

        // A memory copy is all or nothing: a damaged source leaves it empty and not partly filled.
        Engine::cMemoryFile copy(name);
        EXPECT_EQ(copy.getSize(), 0u);
    }
    // Damage to its neighbours leaves an intact entry of the same pack readable.
    EXPECT_EQ(filetest::readIndexed(*files, "fine.txt"), "fine");
}

TEST(MemoryFile, ReadsAndSeeksWithinItsCopy)
{
    const cGameTree tree;
    tree.writeData("ten.bin", "0123456789");
    // The manager is not handed on: cMemoryFile gets just a name, so the manager has to be built
    // first.
    auto files = tree.build();
    Engine::cMemoryFile file("TEN.bin");
    ASSERT_EQ(file.getSize(), 10u);

    // Success is 0 here, not the new position that disk files and pack entries return.
    EXPECT_EQ(file.seek(7, Engine::kSeekSet), 0);
    EXPECT_EQ(readFromPack(file, 5), "789");
    EXPECT_EQ(readFromPack(file, 5), "");

    struct sSeek
    {
        int32_t offset;
        int origin;
        int32_t result;
        std::string next; // what a read of two bytes then gives
    };
    // The rows run on one file, so each starts where the last read stopped. End offsets count
    // backwards: 3 gives position 7 and "78". That read stops at 9, yet after the refused seek to
    // -1 nothing is left to read, so a failed seek does not keep the old position.
    const std::vector<sSeek> seeks = {
        {10, Engine::kSeekSet, 0, ""},
        {11, Engine::kSeekSet, -1, ""}, // stays at the end
        {0, Engine::kSeekEnd, 0, ""},
        {10, Engine::kSeekEnd, 0, "01"},
        {3, Engine::kSeekEnd, 0, "78"},
        {-1, Engine::kSeekSet, -1, ""},
        {4, 9, 0, "45"}, // an unknown origin keeps the position
    };
    for (const sSeek& s : seeks)
    {
        SCOPED_TRACE(std::to_string(s.offset) + "/" + std::to_string(s.origin));
        // Sets a known position first, so that "45" shows it was kept.
        if (s.origin == 9)
            file.seek(4, Engine::kSeekSet);
        EXPECT_EQ(file.seek(s.offset, s.origin), s.result);
        EXPECT_EQ(readFromPack(file, 2), s.next);
    }
    EXPECT_EQ(file.write("x", 1), 0u);
}

TEST(MemoryFile, UnindexedNameGivesAnEmptyFile)
{
    const cGameTree tree;
    auto files = tree.build();
    // An unknown name does not throw; callers recognise it by the size 0.
    Engine::cMemoryFile file("nothing.ogg");
    EXPECT_EQ(file.getSize(), 0u);
    char byte;
    EXPECT_EQ(file.read(&byte, 1), 0u);
}

TEST(MemoryFile, AFileIndexedAtStartThatNoLongerOpensGivesAnEmptyFile)
{
    const cGameTree tree;
    tree.writeData("loose.ogg", "loose bytes");
    ASSERT_TRUE(writePack(tree.data() + "sounds.pack", {{"packed.ogg", "packed bytes"}}));
    auto files = tree.build();
    // Both sizes are checked while the files exist, so the zeros further down can come only from
    // the removal.
    ASSERT_EQ(Engine::cMemoryFile("loose.ogg").getSize(), 11u);
    ASSERT_EQ(Engine::cMemoryFile("packed.ogg").getSize(), 12u);

    std::filesystem::remove(tree.data() + "loose.ogg");
    std::filesystem::remove(tree.data() + "sounds.pack");
    for (const char* name : {"loose.ogg", "packed.ogg"})
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(files->fileExists(name)) << "still indexed";
        // Opening a missing disk file throws, as MissingFileThrowsItsName shows. That error must
        // not get out of the memory copy, which ends up empty instead.
        EXPECT_NO_THROW({
            Engine::cMemoryFile file(name);
            EXPECT_EQ(file.getSize(), 0u);
        });
    }
}
