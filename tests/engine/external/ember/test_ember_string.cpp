// The library string (sharing, private writing, locks, formatting, concatenation), the fixed
// array, formatted messages and the exceptions.
#include "embertestkit.h"

#include "ember/emberexception.h"
#include "ember/emberstring.h"
#include "ember/fixedarray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace EmberParticles;

// Judges sharing by address, not by text: equal GetString() pointers mean one block behind both
// strings, and asking for a writable buffer has to move the writer to a block of its own.
TEST(EmberString, CopiesShareOneBlockUntilOneIsPreparedForWriting)
{
    CString first("flame");
    CString second(first);
    EXPECT_EQ(first.GetString(), second.GetString());

    char* buffer = second.GetBuffer(5);
    EXPECT_NE(buffer, first.GetString());
    // memcpy brings no terminating zero. The new text is as long as the old one, so
    // ReleaseBuffer() without a length still has to settle on 5.
    std::memcpy(buffer, "smoke", 5);
    second.ReleaseBuffer();
    EXPECT_STREQ(first.GetString(), "flame");
    EXPECT_STREQ(second.GetString(), "smoke");
    EXPECT_EQ(second.GetLength(), 5);

    CString third(first);
    // MakeUnique() separates the blocks without a write, so the addresses differ while == still
    // compares equal by content.
    third.MakeUnique();
    EXPECT_NE(third.GetString(), first.GetString());
    EXPECT_TRUE(third == first);
}

TEST(EmberString, EmptyStringsShareTheStaticBlockAndGiveNoText)
{
    CString a, b(""), c(nullptr);
    EXPECT_EQ(a.GetString(), b.GetString());
    EXPECT_EQ(a.GetString(), c.GetString());
    // GetText() tells an empty string by null, while GetString() gives a readable "" for the same
    // object.
    EXPECT_EQ(a.GetText(), nullptr);
    EXPECT_STREQ(a.GetString(), "");
    CString d("x");
    // Assigning an empty text drops the block that held "x" and returns to the shared one, hence
    // capacity 0.
    d = "";
    EXPECT_EQ(d.GetString(), a.GetString());
    EXPECT_EQ(d.GetCapacity(), 0);
}

TEST(EmberString, LockedStringsAreCopiedNotShared)
{
    CString locked("spark");
    locked.LockBuffer();
    CString copy(locked);
    EXPECT_NE(copy.GetString(), locked.GetString());
    EXPECT_STREQ(copy.GetString(), "spark");

    CString target("other");
    target.LockBuffer();
    // The lock counts on the receiving side too: copy is unlocked, yet target takes its characters
    // and not its block.
    target = copy;
    EXPECT_NE(target.GetString(), copy.GetString());
    EXPECT_STREQ(target.GetString(), "spark");

    locked.UnlockBuffer();
    CString shared(locked);
    EXPECT_EQ(shared.GetString(), locked.GetString());
}

TEST(EmberString, FormatDoublesTheBlockUntilTheTextFits)
{
    const std::string long300(300, 'q');
    CString text;
    text.Format("<%s>", long300.c_str()); // a format of 4 characters: capacity 5, 10, ..., 320
    EXPECT_EQ(text.GetLength(), 302);
    EXPECT_EQ(std::string(text.GetString()), "<" + long300 + ">");
    EXPECT_EQ(text.GetCapacity(), 320);

    CString ten;
    // The capacity starts at 6 and doubles: 6, 12, ..., 192, 384. The text needs 150 + 1 + 149 =
    // 300, which 192 cannot hold. The temporary strings live until the call ends, so their c_str()
    // pointers stay valid.
    ten.Format("%s.%s", std::string(150, 'a').c_str(), std::string(149, 'b').c_str()); // 5 characters
    EXPECT_EQ(ten.GetLength(), 300);
    EXPECT_EQ(ten.GetCapacity(), 384);

    CString exact;
    exact.Format("%d", 12345);
    EXPECT_STREQ(exact.GetString(), "12345");
}

TEST(EmberString, ConcatenationRoundsTheCapacityToTwoToTheKMinusOne)
{
    const CString base("data"), name("fx.ember");
    const CString path = base + '/' + name;
    EXPECT_STREQ(path.GetString(), "data/fx.ember");
    // Thirteen characters do not fit in 7, so the next step, 15, is taken.
    EXPECT_EQ(path.GetCapacity(), 15);
    // Two characters would fit in 3, but the result is 7.
    EXPECT_EQ((CString("a") + 'b').GetCapacity(), 7);
    // Eight characters are one too many for 7.
    EXPECT_EQ((CString("abcd") + CString("efgh")).GetCapacity(), 15);
    EXPECT_EQ((CString() + CString()).GetString(), CString().GetString());
}

TEST(EmberString, ReleaseBufferPastTheCapacityIsReportedAndCut)
{
    // The capture has to be in place before the faulty call so that the report lands in it.
    embertest::cAssertionCapture capture;
    CString text;
    std::memcpy(text.GetBuffer(3), "abc", 3);
    // GetBuffer(3) gave room for three characters, so a length of 10 is reported and cut to 3.
    text.ReleaseBuffer(10);
    EXPECT_EQ(text.GetLength(), 3);
    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.reports()[0], "nNewChars <= GetData()->m_nMaxChars");
}

TEST(EmberFixedArray, CreatesOnceAndChecksEveryIndex)
{
    embertest::cAssertionCapture capture;
    CFixedArray<CString> names;
    names.Create(3);
    EXPECT_EQ(names.GetNumObjects(), 3);
    names[2] = "last";
    EXPECT_STREQ(names[2].GetString(), "last");
    EXPECT_TRUE(names[0].IsEmpty());

    // A second Create() reports both broken preconditions and leaves the three objects as they
    // were.
    names.Create(5);
    EXPECT_EQ(names.GetNumObjects(), 3);
    EXPECT_EQ(capture.reports(), (std::vector<std::string>{"m_pObjects == NULL", "m_nObjects == 0"}));
    // Valid indexes are 0 to 2. A bad index ends the process, so the check runs in a child
    // process; the empty pattern accepts whatever it prints.
    EXPECT_DEATH(names[3], "");
}

TEST(EmberMessages, FormatMessageCopiesTheTextAndGivesNullForAnEmptyOne)
{
    auto message = formatMessage("Unable to find Ember emitter '%s'", "smoke");
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message.get(), "Unable to find Ember emitter 'smoke'");
    // Null stands for an empty result, so a caller has to test the pointer before using it as
    // text.
    EXPECT_EQ(formatMessage("%s", ""), nullptr);
}

TEST(EmberMessages, ExceptionsCarryTheirFormattedMessagesThroughCopies)
{
    try
    {
        throw CEmberException("Invalid or corrupted .ember file '%s'", "a.ember");
    }
    catch (const std::exception& e)
    {
        EXPECT_STREQ(e.what(), "Invalid or corrupted .ember file 'a.ember'");
    }
    const CEmberGraphicsException graphics(-5, "Can't create shape texture");
    const CEmberGraphicsException copy = graphics;
    EXPECT_STREQ(copy.GetMessage(), "Can't create shape texture");
    // Different addresses show that the copy holds its own text and does not lean on the
    // original's.
    EXPECT_NE(copy.GetMessage(), graphics.GetMessage());
    EXPECT_EQ(copy.GetResult(), -5);
    EXPECT_STREQ(EmberParticles::Engine::CException("%d < %d", 1, 2).GetMessage(), "1 < 2");
}
