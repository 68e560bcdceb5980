// Whole text files in the user folder: masked, replaced whole, bytes unconverted or UTF-16LE.
#include "file/textfiles.h"

#include "filetestkit.h"

#include <gtest/gtest.h>

#include <string>

using filetest::cGameTree;
using filetest::readIndexed;

TEST(TextFiles, TextIsStoredMaskedAndReplacedWhole)
{
    const cGameTree tree;
    auto files = tree.build();

    // An empty text still makes a masked file: the signature alone.
    EXPECT_EQ(Engine::writeTextFile("profiles/empty.xml", ""), 0u);
    EXPECT_EQ(qmtest::readFile(tree.user() + "profiles/empty.xml"), "SECF");

    EXPECT_EQ(Engine::writeTextFile("profiles/p.xml", "a longer first text"), 19u);
    EXPECT_EQ(Engine::writeTextFile("profiles/p.xml", "caf\xc3\xa9\n"), 6u);
    EXPECT_EQ(readIndexed(*files, "profiles/p.xml"), "caf\xc3\xa9\n");
    EXPECT_EQ(qmtest::readFile(tree.user() + "profiles/p.xml").size(), 4u + 6u);
}

TEST(TextFiles, Utf16FileStartsWithTheByteOrderMark)
{
    const cGameTree tree;
    auto files = tree.build();

    EXPECT_EQ(Engine::writeUtf16File("sys/settings.xml", L"AB"), 6u);
    EXPECT_EQ(readIndexed(*files, "sys/settings.xml"), std::string("\xFF\xFE" "A\0B\0", 6));
    EXPECT_EQ(qmtest::readFile(tree.user() + "sys/settings.xml").substr(0, 4), "SECF");

    // Characters beyond 16 bits take a surrogate pair.
    EXPECT_EQ(Engine::writeUtf16File("sys/settings.xml", L"\U0001F600"), 6u);
    EXPECT_EQ(readIndexed(*files, "sys/settings.xml"), std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6));
}

TEST(TextFiles, NothingIsWrittenWithoutAFileManager)
{
    EXPECT_EQ(Engine::writeTextFile("x.txt", "text"), 0u);
    EXPECT_EQ(Engine::writeUtf16File("x.txt", L"text"), 0u);
    // Not even an empty text counts as written.
    EXPECT_FALSE(Engine::replaceUserFileWith("x.txt", ""));
}
