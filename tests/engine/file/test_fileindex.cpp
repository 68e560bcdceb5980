// The file index: where a name's bytes come from, how names are matched, and start-up failures.
#include "filetestkit.h"

#include "enginestring.h"
#include "file/memoryfile.h"

#include <gtest/gtest.h>

#include <list>

using filetest::cGameTree;
using filetest::readIndexed;
using filetest::writePack;

namespace
{
    // All sources hold this one name, so only precedence decides what is read. It is in lower case
    // because isUserFile compares the key exactly.
    const std::string kName = "game/unit.xml";

    // Each place a name can come from, with its own content.
    enum eSource { kDataLoose, kDataPackCapital, kDataPackSmall, kUserPackCapital, kUserPackSmall, kUserLoose };

    // One row: the sources that hold the name at the same time, and the one whose content must
    // come back.
    struct sPrecedenceCase
    {
        std::vector<eSource> present;
        eSource expected;
    };

    // The number in the text is the enumerator's, so kDataPackSmall gives "from source 2" and a
    // failed comparison shows which source won instead.
    std::string contentOf(eSource source) { return "from source " + std::to_string(static_cast<int>(source)); }

    // A failed ASSERT_TRUE returns from this function only, which is why it has to return void;
    // the calling test goes on and then fails on the content it reads.
    void place(const cGameTree& tree, eSource source)
    {
        const std::vector<filetest::sPackEntry> entry{{kName, contentOf(source)}};
        switch (source)
        {
        case kDataLoose: tree.writeData(kName, contentOf(source)); break;
        // 'Z' sorts before 'a' byte by byte, so the capital initial loses although "zeta" > "alpha".
        case kDataPackCapital: ASSERT_TRUE(writePack(tree.data() + "Zeta.pack", entry)); break;
        case kDataPackSmall: ASSERT_TRUE(writePack(tree.data() + "alpha.pack", entry)); break;
        case kUserPackCapital: ASSERT_TRUE(writePack(tree.user() + "Zeta.pack", entry)); break;
        case kUserPackSmall: ASSERT_TRUE(writePack(tree.user() + "alpha.pack", entry)); break;
        case kUserLoose: tree.writeUser(kName, contentOf(source)); break;
        }
    }
}

TEST(FileIndex, StrongestSourceWinsForEachCombination)
{
    // The enumerators run from weakest to strongest. Within one folder "alpha.pack" beats
    // "Zeta.pack", but the folder counts before the pack name: in the fourth row the user's
    // Zeta.pack beats the data folder's alpha.pack.
    const std::vector<sPrecedenceCase> cases = {
        {{kDataLoose}, kDataLoose},
        {{kDataLoose, kDataPackCapital}, kDataPackCapital},
        {{kDataLoose, kDataPackCapital, kDataPackSmall}, kDataPackSmall},
        {{kDataPackSmall, kUserPackCapital}, kUserPackCapital},
        {{kUserPackCapital, kUserPackSmall}, kUserPackSmall},
        {{kDataLoose, kUserPackCapital}, kUserPackCapital},
        {{kUserPackSmall, kUserLoose}, kUserLoose},
        {{kDataLoose, kUserLoose}, kUserLoose},
        {{kDataLoose, kDataPackCapital, kDataPackSmall, kUserPackCapital, kUserPackSmall, kUserLoose}, kUserLoose},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE("case " + std::to_string(i));
        // Each row gets its own program and user folder.
        const cGameTree tree("row" + std::to_string(i), "row" + std::to_string(i) + "/");
        for (eSource source : cases[i].present)
            place(tree, source);
        auto files = tree.build();
        EXPECT_EQ(readIndexed(*files, kName), contentOf(cases[i].expected));
        // Only a loose file counts as a user file. An entry of a pack in the user folder wins over
        // the data folder, yet isUserFile is false for it.
        EXPECT_EQ(files->isUserFile(kName), cases[i].expected == kUserLoose);
    }
}

TEST(FileIndex, NamesMatchAnyLetterCaseButOnlyWithForwardSlashes)
{
    const cGameTree tree;
    // Capitals in the folders, the name and the extension, so a lookup that passed the key
    // straight to a case-sensitive disk would miss the file.
    tree.writeData("Game/Levels/Level One.XML", "one");
    ASSERT_TRUE(writePack(tree.data() + "Content.PACK", {{"Sprites/Hero.PNG", "hero"}}));
    auto files = tree.build();

    // The keys are lower case; opening still reaches the file whose name on disk has capitals.
    EXPECT_EQ(readIndexed(*files, "game/levels/level one.xml"), "one");
    EXPECT_EQ(readIndexed(*files, "GAME/LEVELS/LEVEL ONE.xml"), "one");
    EXPECT_EQ(readIndexed(*files, "sprites/hero.png"), "hero");
    EXPECT_TRUE(files->fileExists("Game/Levels/level one.XML"));

    // Lookups fold letter case but do not turn '\\' into '/'. The name is then simply unknown:
    // fileExists is false and openFile gives a null pointer instead of throwing.
    EXPECT_FALSE(files->fileExists("game\\levels\\level one.xml"));
    EXPECT_EQ(files->openFile("game\\levels\\level one.xml"), nullptr);
    // The pack extension is matched in any case, and a pack is never a name of its own.
    EXPECT_FALSE(files->fileExists("content.pack"));
}

TEST(FileIndex, IsUserFileNeedsTheExactLowerCaseKey)
{
    const cGameTree tree;
    tree.writeUser("Saves/Slot.dat", "x");
    tree.writeData("plain.txt", "y");
    auto files = tree.build();
    EXPECT_TRUE(files->isUserFile("saves/slot.dat"));
    // The same file as on the line before. Unlike fileExists, isUserFile does not fold its
    // argument, so callers have to pass the lower-case key.
    EXPECT_FALSE(files->isUserFile("Saves/Slot.dat"));
    // A false result does not tell a data file from a name that is unknown; both give the same
    // answer.
    EXPECT_FALSE(files->isUserFile("plain.txt"));
    EXPECT_FALSE(files->isUserFile("missing.txt"));
}

TEST(FileIndex, FindFilesListsKeysInOrder)
{
    const cGameTree tree;
    tree.writeData("game/b.xml", "");
    tree.writeData("game/A.xml", "");
    // Shares the letters "game" but not the slash, so it must stay out of a search for "game/".
    tree.writeData("gamestate.xml", "");
    // The pack adds one real file in a subfolder and two folder entries; the folder entries must
    // not be listed.
    ASSERT_TRUE(writePack(tree.data() + "p.pack", {{"game/sub/c.xml", ""}, {"game/", ""}, {"game/sub/", ""}}));
    auto files = tree.build();

    // The list starts with an entry of its own to show that findFiles appends and does not clear
    // what the caller already has.
    std::list<std::string> out{"kept"};
    files->findFiles("Game/", out, true);
    EXPECT_EQ(out, (std::list<std::string>{"kept", "game/a.xml", "game/b.xml", "game/sub/c.xml"}));

    out.clear();
    // With false the name has to match a key as a whole, still in any letter case: "game/B.xml"
    // finds one key, while "game" below finds none although four keys begin with it.
    files->findFiles("game/B.xml", out, false);
    EXPECT_EQ(out, std::list<std::string>{"game/b.xml"});
    out.clear();
    files->findFiles("game", out, false);
    EXPECT_TRUE(out.empty());
}

TEST(FileIndex, FolderEntriesEmptyPacksAndOverlongNamesAddNothing)
{
    const cGameTree tree;
    // A pack without entries is valid: it adds no names and must not make the start fail.
    ASSERT_TRUE(writePack(tree.data() + "empty.pack", {}));
    // The usable entry comes last on purpose. Skipping the folder entry and the name of 304
    // characters must not end the walk through the pack.
    ASSERT_TRUE(writePack(tree.data() + "folders.pack",
                          {{"maps/", ""}, {std::string(300, 'n') + ".xml", "long"}, {"maps/one.xml", "map"}}));
    auto files = tree.build();
    EXPECT_FALSE(files->fileExists("maps/"));
    EXPECT_FALSE(files->fileExists("maps"));
    EXPECT_FALSE(files->fileExists(std::string(300, 'n') + ".xml"));
    EXPECT_EQ(readIndexed(*files, "maps/one.xml"), "map");
}

TEST(FileIndex, PackFilterLeavesPacksOut)
{
    const cGameTree tree;
    ASSERT_TRUE(writePack(tree.data() + "keep.pack", {{"a.txt", "a"}}));
    ASSERT_TRUE(writePack(tree.data() + "drop.pack", {{"b.txt", "b"}}));
    // The filter returns true to keep a pack and is given the bare file name. With a full path the
    // comparison would never equal "drop.pack", and b.txt would be indexed.
    auto files = tree.build([](const std::string& pack) { return pack != "drop.pack"; });
    EXPECT_TRUE(files->fileExists("a.txt"));
    EXPECT_FALSE(files->fileExists("b.txt"));
}

TEST(FileIndex, FoldersAndTheSingleInstance)
{
    const cGameTree tree;
    auto files = tree.build();
    EXPECT_EQ(Engine::wideToUtf8(files->getAppFolder()), tree.data());
    EXPECT_EQ(Engine::wideToUtf8(files->getUserFolder()), tree.user());
    EXPECT_EQ(Engine::iFileManager::getInstance(), files.get());
    // One manager may exist at a time, so a second build throws while the first is alive. Tests
    // that build again have to let go of the earlier manager first.
    EXPECT_THROW(tree.build(), Engine::cString<char>);
    files.reset();
    EXPECT_EQ(Engine::iFileManager::getInstance(), nullptr);
}

TEST(FileIndex, EmptyAppDirectoryUsesTheWindowTitle)
{
    const cGameTree tree;
    // The directory name is empty and the title is not, so the title becomes the folder name, with
    // its space kept.
    tree.writeData("sys/constants.xml", filetest::constantsXml("", "Title Game"));
    auto files = tree.build();
    // The variable has to be set by now, since a std::string cannot be made from a null pointer.
    const std::string expected = std::string(std::getenv("XDG_DATA_HOME")) + "/Title Game/";
    EXPECT_EQ(Engine::wideToUtf8(files->getUserFolder()), expected);
}

TEST(FileIndex, StartFailsCleanlyWithoutAUserFolderName)
{
    // Three ways to have no name: both values empty, a file without the elements, and no file at
    // all, which the empty text stands for.
    const std::vector<std::string> constants = {filetest::constantsXml("", ""), "<constants><other/></constants>", ""};
    for (const std::string& text : constants)
    {
        SCOPED_TRACE(text);
        const cGameTree tree;
        if (text.empty())
            std::remove((tree.data() + "sys/constants.xml").c_str());
        else
            tree.writeData("sys/constants.xml", text);
        try
        {
            tree.build();
            ADD_FAILURE() << "construction succeeded";
        }
        catch (const Engine::cString<char>& error)
        {
            // The message is compared too, so a start that fails for another reason does not pass.
            EXPECT_EQ(error, "app_directory not defined.");
        }
        // A failed constructor must not leave itself registered, or the next round would throw
        // because of the second instance and not because of its constants.
        EXPECT_EQ(Engine::iFileManager::getInstance(), nullptr);
    }
}

TEST(FileIndex, AppDirectoryLeadingOutOfTheDataHomeIsRefused)
{
    // A relative climb, an absolute path, and a climb hidden behind a folder: "a/../../b" goes
    // into a, back to the data home, then one level above it.
    for (const std::string name : {"../outside", "/abs", "a/../../b"})
    {
        SCOPED_TRACE(name);
        const cGameTree tree;
        tree.writeData("sys/constants.xml", filetest::constantsXml(name));
        EXPECT_THROW(tree.build(), Engine::cString<char>);
        EXPECT_EQ(Engine::iFileManager::getInstance(), nullptr);
    }
}

TEST(FileIndex, TheUserFolderIsNamedOnceTheDataPacksAreIndexed)
{
    const cGameTree tree;
    ASSERT_TRUE(writePack(tree.data() + "names.pack", {{"sys/folder.txt", "Packed Name"}}));
    int calls = 0;
    // The namer runs inside the constructor and already uses getInstance, so the instance must be
    // registered and the data packs readable before it is called.
    const Engine::UserFolderNamer fromPack = [&calls] {
        ++calls;
        return Engine::utf8ToWide(readIndexed(*Engine::iFileManager::getInstance(), "sys/folder.txt"));
    };
    Engine::cFileManager files(Engine::utf8ToWide(tree.app()), "pack", fromPack);
    // Once only: a namer may have effects of its own, as the counter here does.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Engine::wideToUtf8(files.getUserFolder()), std::string(std::getenv("XDG_DATA_HOME")) + "/Packed Name/");
}

TEST(FileIndex, AFailingUserFolderNamerStopsTheStart)
{
    struct sCase
    {
        const char* what;
        Engine::UserFolderNamer namer;
        std::string error;
    };
    // An empty namer gives the same message as a missing name, an error thrown by the namer passes
    // through unchanged, and a name that leads out is quoted in the message.
    const std::vector<sCase> cases = {
        {"none given", nullptr, "app_directory not defined."},
        {"throws", []() -> std::wstring { throw Engine::cString<char>("no name here"); }, "no name here"},
        {"leads out", [] { return std::wstring(L"../outside"); }, "app_directory \"../outside\" is not a folder name."},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const cGameTree tree;
        try
        {
            Engine::cFileManager files(Engine::utf8ToWide(tree.app()), "pack", c.namer);
            ADD_FAILURE() << "construction succeeded";
        }
        catch (const Engine::cString<char>& error)
        {
            EXPECT_EQ(error, c.error);
        }
        EXPECT_EQ(Engine::iFileManager::getInstance(), nullptr);
    }
}

TEST(FileIndex, DamagedPacksStopTheStartWithAMessage)
{
    const cGameTree tree;
    ASSERT_TRUE(writePack(tree.data() + "good.pack", {{"a.txt", std::string(5000, 'a')}, {"b.txt", "b"}}));
    // The whole bytes are kept so that the second kind of damage starts from a sound pack and not
    // from the shortened one.
    const std::string good = qmtest::readFile(tree.data() + "good.pack");

    // Cut short: the end-of-directory record is gone.
    qmtest::writeFile(tree.data() + "broken.pack", good.substr(0, good.size() - 30));
    try
    {
        tree.build();
        ADD_FAILURE() << "a truncated pack was accepted";
    }
    catch (const Engine::cString<char>& error)
    {
        EXPECT_EQ(error, tree.data() + "broken.pack is cannot be opened.");
    }
    EXPECT_EQ(Engine::iFileManager::getInstance(), nullptr);

    // The directory record of the second entry damaged.
    std::string damaged = good;
    // Searching from the end finds the directory record of b.txt; a search from the start would
    // hit that of a.txt.
    const size_t second = damaged.rfind(std::string("PK\x01\x02", 4));
    ASSERT_NE(second, std::string::npos);
    // Changes the third byte of the signature. The first record still reads well, so the damage
    // shows only after one entry has been walked.
    damaged[second + 2] = 'X';
    qmtest::writeFile(tree.data() + "broken.pack", damaged);
    EXPECT_THROW(tree.build(), Engine::cString<char>);
    EXPECT_EQ(Engine::iFileManager::getInstance(), nullptr);

    // With the bad pack gone the same folder starts normally, which shows that the two failed
    // starts left nothing behind.
    std::remove((tree.data() + "broken.pack").c_str());
    auto files = tree.build();
    EXPECT_EQ(readIndexed(*files, "b.txt"), "b");
}
