// The user-folder operations: created files are masked and indexed, deletions re-expose data
// copies, copies and moves keep the index in step, and names never leave the user folder.
#include "filetestkit.h"
#include "filesizelimit.h"

#include "enginestring.h"
#include "file/textfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

using filetest::cGameTree;
using filetest::readIndexed;
using filetest::writePack;

namespace
{
    // Creates the file through the manager and writes the whole text. The file is closed when the
    // pointer goes out of scope, and a replacement only takes its place then, so callers can read
    // the new content right after the call. With truncate false the file has to exist already.
    void writeThrough(Engine::iFileManager& files, const std::string& name, const std::string& text, bool truncate = true)
    {
        std::unique_ptr<Engine::iFile> file(files.createFile(name, truncate));
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(file->write(text.data(), static_cast<uint32_t>(text.size())), text.size());
    }

    // Gives the permission bits without the file type. A path that cannot be examined gives 0,
    // which matches none of the modes expected here.
    unsigned modeOf(const std::string& path)
    {
        struct stat info{};
        return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
    }
}

TEST(UserFiles, CreatedFileIsMaskedIndexedAndPrivate)
{
    const cGameTree tree;
    auto files = tree.build();
    // createFile accepts '\\' as a separator, which the lookups of the index do not.
    writeThrough(*files, "Profiles\\Player One.xml", "<profile/>");

    // The folder is made as named; the key is lower case with '/' separators.
    const std::string onDisk = tree.user() + "Profiles/Player One.xml";
    EXPECT_EQ(qmtest::readFile(onDisk).substr(0, 4), "SECF");
    EXPECT_TRUE(files->isUserFile("profiles/player one.xml"));
    EXPECT_EQ(readIndexed(*files, "profiles/PLAYER ONE.xml"), "<profile/>");
    // Files are for the owner alone, and so are the folders made on the way, including the user
    // folder itself.
    EXPECT_EQ(modeOf(onDisk), 0600u);
    EXPECT_EQ(modeOf(tree.user() + "Profiles"), 0700u);
    EXPECT_EQ(modeOf(tree.user()), 0700u);

    // Later writes of any letter case reach the same file on the disk.
    writeThrough(*files, "profiles/player one.XML", "<profile v='2'/>");
    // The folder exists as "Profiles", so this file must join it and not open a second folder
    // "PROFILES" on a case-sensitive disk. The listing below finds both files together.
    writeThrough(*files, "PROFILES/second.xml", "2");
    EXPECT_EQ(readIndexed(*files, "profiles/player one.xml"), "<profile v='2'/>");
    std::list<std::string> names;
    files->getFolderFiles("profiles/", names);
    // The order of the listing is not part of the contract, so it is sorted before the comparison.
    names.sort();
    // These are names as they stand on the disk, with their capitals, and not the lower-case keys.
    EXPECT_EQ(names, (std::list<std::string>{"Player One.xml", "second.xml"}));
}

TEST(UserFiles, ReplacementAppearsOnlyWhenTheFileIsClosed)
{
    const cGameTree tree;
    auto files = tree.build();
    writeThrough(*files, "save.dat", "old content");
    const std::string onDisk = tree.user() + "save.dat";
    // The raw masked bytes are compared, so even a change that still reads as the same text would
    // be noticed.
    const std::string before = qmtest::readFile(onDisk);

    std::unique_ptr<Engine::iFile> file(files->createFile("save.dat", true));
    file->write("new", 3);
    // The new bytes have been written but not put in place, so anyone reading now still gets the
    // complete old file.
    EXPECT_EQ(qmtest::readFile(onDisk), before);
    // Closing is what puts the replacement in place; the content must not be read back before
    // this.
    file.reset();
    EXPECT_EQ(readIndexed(*files, "save.dat"), "new");
    // No temporary file is left behind, and none is listed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.user()), {}), 1);
}

TEST(UserFiles, AWriteThatComesUpShortKeepsTheOldFileWholeAndTellsTheCaller)
{
    const cGameTree tree;
    auto files = tree.build();
    writeThrough(*files, "save.dat", "old content");
    const std::string onDisk = tree.user() + "save.dat";
    const std::string before = qmtest::readFile(onDisk);
    // Well above the limit of 4096 bytes, so the write has to come up short.
    const std::string large(20000, 'x');
    {
        // The limit lasts until the end of this block. The checks and the repeated write after it
        // run without it.
        const qmtest::cFileSizeLimit fullDisk(4096);
        // A writer that ignores the short count: closing must not put the cut content in place.
        {
            std::unique_ptr<Engine::iFile> file(files->createFile("save.dat", true));
            // A write that runs out of room reports the smaller count and does not throw, so
            // callers have to compare it with what they asked for.
            EXPECT_LT(file->write(large.data(), static_cast<uint32_t>(large.size())), large.size());
        }
        EXPECT_FALSE(Engine::replaceUserFileWith("save.dat", large));
        // A first write that fails leaves no name behind that would pass for a file.
        EXPECT_FALSE(Engine::replaceUserFileWith("fresh.dat", large));
    }
    EXPECT_EQ(qmtest::readFile(onDisk), before);
    EXPECT_EQ(readIndexed(*files, "save.dat"), "old content");
    EXPECT_FALSE(files->fileExists("fresh.dat"));
    // The temporary files are gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.user()), {}), 1);

    // The same content as before, now without the limit, so the earlier refusal came from the full
    // disk and left nothing that blocks a later try.
    EXPECT_TRUE(Engine::replaceUserFileWith("fresh.dat", large));
    EXPECT_TRUE(files->fileExists("fresh.dat"));
    EXPECT_EQ(readIndexed(*files, "fresh.dat"), large);
}

TEST(UserFiles, CreateWithoutTruncateUpdatesInPlaceOrFails)
{
    const cGameTree tree;
    auto files = tree.build();
    writeThrough(*files, "log.txt", "12345");
    // Writing starts at the front and keeps the tail: "ab" over "12345" leaves "ab345".
    writeThrough(*files, "log.txt", "ab", false);
    EXPECT_EQ(readIndexed(*files, "log.txt"), "ab345");

    // Without truncation there has to be a file to update. A missing one throws, and the failed
    // call must not leave its name in the index.
    EXPECT_THROW(files->createFile("absent.txt", false), Engine::cString<char>);
    EXPECT_FALSE(files->fileExists("absent.txt"));
}

TEST(UserFiles, UserCopyHidesAPackEntryUntilDeleted)
{
    const cGameTree tree;
    ASSERT_TRUE(writePack(tree.data() + "base.pack", {{"sys/settings.xml", "packed"}}));
    auto files = tree.build();

    writeThrough(*files, "sys/settings.xml", "mine");
    EXPECT_EQ(readIndexed(*files, "sys/settings.xml"), "mine");
    // Deleting takes away only the user's copy. The name stays in the index and leads to the pack
    // entry again.
    EXPECT_TRUE(files->deleteFile("sys/settings.xml"));
    EXPECT_EQ(readIndexed(*files, "sys/settings.xml"), "packed");
    EXPECT_FALSE(files->isUserFile("sys/settings.xml"));
    // Only the pack entry is left, and deleteFile does not touch data copies, so there is nothing
    // to delete and the result is false.
    EXPECT_FALSE(files->deleteFile("sys/settings.xml"));

    // Without a data copy the name goes.
    writeThrough(*files, "only.txt", "x");
    EXPECT_TRUE(files->deleteFile("only.txt"));
    EXPECT_FALSE(files->fileExists("only.txt"));

    // A file the index never saw is still removed from the disk.
    tree.writeUser("Later.txt", "x");
    EXPECT_TRUE(files->deleteFile("Later.txt"));
    EXPECT_FALSE(std::filesystem::exists(tree.user() + "Later.txt"));
}

TEST(UserFiles, CopyFileMasksTheCopyAndIgnoresMissingSources)
{
    const cGameTree tree;
    tree.writeData("defaults/plain.xml", "<plain/>");
    tree.writeData("defaults/empty.xml", "");
    auto files = tree.build();

    // The source is plain text in the data folder. The copy goes to the user folder and is masked
    // like any other file created there.
    EXPECT_TRUE(files->copyFile("defaults/plain.xml", "backup/plain.xml"));
    EXPECT_EQ(qmtest::readFile(tree.user() + "backup/plain.xml").substr(0, 4), "SECF");
    EXPECT_EQ(readIndexed(*files, "backup/plain.xml"), "<plain/>");

    // Empty is not the same as missing: the copy succeeds and leaves a file holding just the
    // signature.
    EXPECT_TRUE(files->copyFile("defaults/empty.xml", "backup/empty.xml"));
    EXPECT_EQ(qmtest::readFile(tree.user() + "backup/empty.xml"), "SECF");

    EXPECT_FALSE(files->copyFile("defaults/none.xml", "backup/none.xml"));
    EXPECT_FALSE(files->fileExists("backup/none.xml"));
    EXPECT_FALSE(std::filesystem::exists(tree.user() + "backup/none.xml"));

    // Indexed but gone from the disk: nothing happens either.
    std::filesystem::remove(tree.data() + "defaults/plain.xml");
    EXPECT_FALSE(files->copyFile("defaults/plain.xml", "backup/gone.xml"));
    EXPECT_FALSE(files->fileExists("backup/gone.xml"));
}

TEST(UserFiles, ACopyThatCannotBeMadeWholeFailsAndLeavesTheDestinationAsItWas)
{
    const cGameTree tree;
    std::string text;
    // The running numbers keep the text from repeating, so its first 100 bytes can be found at one
    // place in the pack.
    for (int i = 0; text.size() < 30000; ++i)
        text += "line " + std::to_string(i) + ";";
    // A stored pack entry with one byte changed reads short: only its checksum can tell.
    ASSERT_TRUE(writePack(tree.data() + "p.pack", {{"damaged.xml", text, true}}));
    std::string bytes = qmtest::readFile(tree.data() + "p.pack");
    const size_t at = bytes.find(text.substr(0, 100));
    ASSERT_NE(at, std::string::npos);
    // Flips one bit in the middle of the content. The length and the pack's records stay as they
    // were, so the pack still opens at the start and the fault shows only when the entry is read.
    bytes[at + 15000] ^= 0x20;
    qmtest::writeFile(tree.data() + "p.pack", bytes);
    auto files = tree.build();
    writeThrough(*files, "backup/kept.xml", "<older/>");
    // Written before any limit is set, since it is the sound source for the row in which the disk
    // fills up.
    writeThrough(*files, "large.xml", text);

    struct sCase
    {
        const char* what;
        std::string source;
        std::string destination;
        // The disk fills after this many bytes of the copy (0: it does not).
        uint64_t fullAfter = 0;
    };
    const sCase cases[] = {
        {"short read", "damaged.xml", "backup/kept.xml"},
        {"missing source", "none.xml", "backup/kept.xml"},
        // The copy cannot be put in place: a parent of the destination is a regular file.
        {"unwritable destination", "backup/kept.xml", "backup/kept.xml/inside.xml"},
        // The copy's file is made and takes its first bytes, then the disk is full.
        {"write that fails part-way", "large.xml", "backup/kept.xml", 4096},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Emptied for each row, or a message left by an earlier copy could satisfy the search
        // below.
        Engine::getErrorString().clear();
        std::unique_ptr<qmtest::cFileSizeLimit> fullDisk;
        // Held by pointer so that a row can do without a limit and the limit can end right after
        // the copy.
        if (c.fullAfter != 0)
            fullDisk = std::make_unique<qmtest::cFileSizeLimit>(c.fullAfter);
        EXPECT_FALSE(files->copyFile(c.source, c.destination));
        fullDisk.reset();
        // The caller learns only true or false, so the error text has to name the source that
        // could not be copied.
        EXPECT_NE(Engine::getErrorString().find(c.source), std::string::npos) << Engine::getErrorString();
        // Checked after every row: whether reading, creating or writing fails, the older
        // destination stays whole.
        EXPECT_EQ(readIndexed(*files, "backup/kept.xml"), "<older/>");
    }
    EXPECT_FALSE(files->fileExists("backup/kept.xml/inside.xml"));
}

TEST(UserFiles, GetFolderFilesLeavesPacksOut)
{
    const cGameTree tree;
    tree.writeUser("profiles/a.xml", "a");
    tree.writeUser("profiles/extra.PACK", "not a zip is fine: never opened here");
    tree.writeUser("profiles/.hidden", "h");
    tree.writeUser("profiles/sub/deeper.xml", "d");
    // Taken away before the start, as its text is no valid pack; the name comes back below once
    // the index is built.
    std::filesystem::remove(tree.user() + "profiles/extra.PACK");
    auto files = tree.build();
    tree.writeUser("profiles/extra.PACK", "");

    // Pack names are dropped from the whole list, even those the caller brought along, while other
    // earlier entries stay in front of the new ones.
    std::list<std::string> out{"earlier.pack", "earlier.xml"};
    files->getFolderFiles("profiles/", out);
    EXPECT_EQ(out, (std::list<std::string>{"earlier.xml", "a.xml"}));

    out.clear();
    // As many characters as the argument has are cut from the front: "profiles" has 8, so
    // "profiles/a.xml" leaves "/a.xml". Callers who want bare names have to pass the final slash.
    files->getFolderFiles("profiles", out);
    EXPECT_EQ(out, std::list<std::string>{"/a.xml"});
}

TEST(UserFiles, NamesThatLeaveTheUserFolderAreRefused)
{
    const cGameTree tree;
    tree.writeData("victim.txt", "data");
    auto files = tree.build();
    // A plain climb, a climb behind a folder, a climb with '\\', an absolute path and the empty
    // name.
    const std::vector<std::string> names = {"../escape.txt", "a/../../escape.txt", "..\\escape.txt", "/tmp/abs.txt", ""};
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        // createFile throws for such a name, while deleteFile only returns false.
        EXPECT_THROW(files->createFile(name, true), Engine::cString<char>);
        EXPECT_FALSE(files->deleteFile(name));
    }
    EXPECT_FALSE(std::filesystem::exists(tree.user() + "../escape.txt"));

    // A real file outside the user folder, so that a deletion which got through would be seen.
    qmtest::writeFile(tree.user() + "../outside.txt", "keep");
    EXPECT_FALSE(files->deleteFile("../outside.txt"));
    EXPECT_EQ(qmtest::readFile(tree.user() + "../outside.txt"), "keep");

    std::list<std::string> out;
    // The file just written lies in that folder, so an empty list means the name was refused and
    // not that there was nothing to list.
    files->getFolderFiles("../", out);
    EXPECT_TRUE(out.empty());
    EXPECT_THROW(files->moveFile("victim.txt", "../moved.txt"), Engine::cString<char>);
}

TEST(UserFiles, MoveFileRenamesWithinTheUserFolder)
{
    const cGameTree tree;
    auto files = tree.build();
    writeThrough(*files, "a.txt", "moving");
    // The missing folder is made, and the disk keeps the capitals of the new name while the index
    // holds it as "sub/b.txt".
    files->moveFile("a.txt", "Sub/B.txt");
    EXPECT_FALSE(files->fileExists("a.txt"));
    EXPECT_TRUE(files->isUserFile("sub/b.txt"));
    EXPECT_EQ(readIndexed(*files, "sub/b.txt"), "moving");
    EXPECT_TRUE(std::filesystem::exists(tree.user() + "Sub/B.txt"));
    // A missing source throws here, whereas copyFile and deleteFile return false for one.
    EXPECT_THROW(files->moveFile("missing.txt", "c.txt"), Engine::cString<char>);
}

TEST(UserFiles, WhatIsNoRegularFileIsFoundWithoutOpeningAndClearedOutOfItsPlace)
{
    const cGameTree tree;
    const std::string user = tree.user();
    namespace fs = std::filesystem;
    // Opening a pipe for reading waits until someone opens it for writing, so code that opened the
    // path to find out what it is would hang this test.
    auto makePipe = [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); };
    struct sCase
    {
        const char* what;
        std::function<void()> make; // makes "p/x.xml" (and what it needs) before the index is built
        // What isUserNonFile must answer before anything is cleared.
        bool nonFile;
        // What clearUserNonFile must return. True means the place can be used, so it is also the
        // answer when nothing or a regular file is there.
        bool cleared;
        std::function<void()> check; // the disk afterwards
    };
    const sCase cases[] = {
        {"missing", [] {}, false, true, [&] { EXPECT_FALSE(fs::exists(user + "p/x.xml")); }},
        {"a regular file", [&] { tree.writeUser("p/x.xml", "kept"); }, false, true,
         [&] { EXPECT_EQ(qmtest::readFile(user + "p/x.xml"), "kept"); }},
        {"a named pipe", [&] { fs::create_directories(user + "p"); makePipe(user + "p/x.xml"); }, true, true,
         [&] { EXPECT_FALSE(fs::exists(fs::symlink_status(user + "p/x.xml"))); }},
        {"a link to a pipe",
         [&] {
             fs::create_directories(user + "p");
             makePipe(user + "pipe");
             fs::create_symlink(user + "pipe", user + "p/x.xml");
         },
         true, true,
         [&] {
             // symlink_status looks at the link itself; a plain exists would follow it to the
             // pipe.
             EXPECT_FALSE(fs::exists(fs::symlink_status(user + "p/x.xml")));
             EXPECT_TRUE(fs::is_fifo(user + "pipe")) << "only the link goes";
         }},
        {"an empty folder", [&] { fs::create_directories(user + "p/x.xml"); }, true, true,
         [&] { EXPECT_FALSE(fs::exists(user + "p/x.xml")); }},
        {"a folder holding a file", [&] { tree.writeUser("p/x.xml/inner.txt", "mine"); }, true, true,
         [&] {
             // A folder with content is renamed and not deleted. The second argument is added to
             // its name: "p/x.xml" and "1.7" give "p/x.xml1.7".
             EXPECT_FALSE(fs::exists(user + "p/x.xml"));
             EXPECT_EQ(qmtest::readFile(user + "p/x.xml1.7/inner.txt"), "mine") << "moved aside whole";
         }},
        {"a folder holding a file, its kept name taken",
         [&] {
             tree.writeUser("p/x.xml/inner.txt", "mine");
             tree.writeUser("p/x.xml1.7", "kept before");
         },
         true, false,
         [&] {
             // With the kept name taken, the folder cannot be moved without losing the older file,
             // so the call returns false and both stay as they were.
             EXPECT_EQ(qmtest::readFile(user + "p/x.xml/inner.txt"), "mine");
             EXPECT_EQ(qmtest::readFile(user + "p/x.xml1.7"), "kept before");
         }},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Rows share one tree, so what an earlier row left is removed before the next one is set
        // up and indexed.
        fs::remove_all(user);
        c.make();
        auto files = tree.build();
        EXPECT_EQ(files->isUserNonFile("p/x.xml"), c.nonFile);
        EXPECT_EQ(files->clearUserNonFile("p/x.xml", "1.7"), c.cleared);
        // Once the place is cleared it must no longer count as taken. For the row that cannot be
        // cleared this holds by itself.
        EXPECT_FALSE(files->isUserNonFile("p/x.xml") && c.cleared);
        c.check();
        // A moved folder's files leave the index with it.
        EXPECT_EQ(files->fileExists("p/x.xml/inner.txt"), fs::exists(user + "p/x.xml/inner.txt"));
        // A cleared place takes a new file.
        if (c.nonFile && c.cleared)
        {
            writeThrough(*files, "p/x.xml", "new");
            EXPECT_EQ(readIndexed(*files, "p/x.xml"), "new");
        }
    }
    // The manager of the last row ended with its round, so a new one may be built here.
    auto files = tree.build();
    // Names outside the user folder, and the empty name, get false and no exception.
    EXPECT_FALSE(files->isUserNonFile("../outside"));
    EXPECT_FALSE(files->isUserNonFile(""));
}

TEST(DiskFiles, ListingExistenceAndDiskPaths)
{
    const cGameTree tree;
    auto files = tree.build();
    const std::string root = qmtest::caseDir() + "/disk/";
    qmtest::writeFile(root + "visible.txt", "v");
    qmtest::writeFile(root + ".dot.txt", "h");
    qmtest::writeFile(root + ".dotdir/inner.txt", "h");
    qmtest::writeFile(root + "Sub/inner.txt", "i");

    std::list<std::wstring> listed;
    // With true, subfolders are searched as well. Names beginning with a dot are left out, and so
    // is everything inside such a folder.
    files->listFolderW(Engine::utf8ToWide(root), listed, true);
    listed.sort();
    EXPECT_EQ(listed, (std::list<std::wstring>{Engine::utf8ToWide(root + "Sub/inner.txt"), Engine::utf8ToWide(root + "visible.txt")}));
    listed.clear();
    // The folder is given without a final slash, and the listed paths still have one in place,
    // unlike the names from getFolderFiles.
    files->listFolderW(Engine::utf8ToWide(root + "Sub"), listed, false);
    EXPECT_EQ(listed, std::list<std::wstring>{Engine::utf8ToWide(root + "Sub/inner.txt")});

    EXPECT_TRUE(files->diskFileExists(root + "visible.txt"));
    EXPECT_FALSE(files->diskFileExists(root + "Sub"));
    EXPECT_FALSE(files->diskFileExistsW(Engine::utf8ToWide(root + "none.txt")));

    // Disk files are plain, keep the path's letter case and get their folders made.
    std::unique_ptr<Engine::iFile> file(files->openDiskFile(root + "New\\Plain.TXT", true));
    ASSERT_NE(file, nullptr);
    file->write("raw", 3);
    file.reset();
    // The bytes are exactly those written, with no signature in front, unlike files made by
    // createFile.
    EXPECT_EQ(qmtest::readFile(root + "New/Plain.TXT"), "raw");
    // A missing disk file throws when opened for reading, while openFile gives a null pointer for
    // a name it does not know.
    EXPECT_THROW(files->openDiskFileW(Engine::utf8ToWide(root + "none.txt"), false), Engine::cString<char>);
}
