// The library log (stamps, blocks, buffer growth, reopening) and the block chain.
#include "embertestkit.h"

#include "ember/emberblock.h"
#include "ember/emberlog.h"

#include "clock.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace EmberParticles;

namespace
{
    // A fixed local time for the stamps, and the log closed afterwards.
    class EmberLog : public ::testing::Test
    {
    protected:
        // The clock has to be in place before the time is read, so that the expected stamp and the
        // log's own stamps come from the same moment.
        void SetUp() override
        {
            m_clock.setWallSeconds(1700000000);
            ::Engine::setClock(&m_clock);
            // Going through the engine's local time keeps the expected stamp right in whatever
            // time zone the test runs.
            const std::tm now = ::Engine::getLocalTime();
            char stamp[16];
            std::snprintf(stamp, sizeof(stamp), "[%02d:%02d:%02d] ", now.tm_hour, now.tm_min, now.tm_sec);
            m_stamp = stamp;
            m_path = qmtest::caseDir() + "/ember.log";
        }
        void TearDown() override
        {
            // The log is one shared instance. Closing it gives the next test a log without a file.
            CEmberLog::Instance().Close();
            ::Engine::setClock(nullptr);
        }

        // Read while the log is still open, so a line must have reached the file by the time its
        // call returns.
        std::string text() const { return qmtest::readFile(m_path); }

        ::Engine::cManualClock m_clock;
        std::string m_stamp;
        std::string m_path;
    };
}

TEST_F(EmberLog, BlocksIndentTheirLinesAndEveryLineGetsAStamp)
{
    CEmberLog& log = CEmberLog::Instance();
    ASSERT_TRUE(log.Open(m_path.c_str(), false));
    log.BeginBlock("load");
    log.PrintLine("%s", "word");
    // One call with two lines: each gets its own stamp and the block's indent of four spaces.
    log.Print("first\nsecond\n");
    log.EndBlock();
    // A raw line gets neither stamp nor indent, but still its line end.
    log.PrintLineRaw("raw %d", 1);
    EXPECT_EQ(text(), m_stamp + "[load begin]\n" + m_stamp + "    word\n" + m_stamp + "    first\n" + m_stamp +
                          "    second\n" + m_stamp + "[load end]\nraw 1\n");
}

TEST_F(EmberLog, ALongTextGrowsTheBufferByDoubling)
{
    CEmberLog& log = CEmberLog::Instance();
    EXPECT_EQ(log.GetBufferSize(), 0);
    ASSERT_TRUE(log.Open(m_path.c_str(), false));
    EXPECT_EQ(log.GetBufferSize(), 1024);
    // With stamp and line end the text needs over 3000 bytes, so 1024 doubles twice, past 2048 to
    // 4096.
    const std::string line(3000, 'x');
    log.PrintLine("%s", line.c_str());
    EXPECT_EQ(log.GetBufferSize(), 4096);
    EXPECT_EQ(text(), m_stamp + line + "\n");
}

TEST_F(EmberLog, ReopeningAppendsEachWriteAndUnopenedOrDisabledLogsDropEverything)
{
    CEmberLog& log = CEmberLog::Instance();
    log.PrintLine("dropped before open");
    // Passing true selects the mode in which each write reopens the file; "one" must survive the
    // write of "two".
    ASSERT_TRUE(log.Open(m_path.c_str(), true));
    log.PrintLineRaw("one");
    log.PrintLineRaw("two");
    EXPECT_EQ(text(), "one\ntwo\n");

    // A null name succeeds and disables the log, leaving the earlier file as it was.
    ASSERT_TRUE(log.Open(nullptr, false));
    log.PrintLine("dropped when disabled");
    EXPECT_EQ(text(), "one\ntwo\n");

    // The parent in this path is a regular file, so opening must fail.
    EXPECT_FALSE(log.Open((m_path + "/under-a-file.log").c_str(), false));
    log.PrintLine("dropped without a file");

    embertest::cAssertionCapture capture;
    // No block is open, so the indent is already zero.
    log.EndBlock();
    EXPECT_EQ(capture.reports(), std::vector<std::string>{"m_Ident > 0"});
}

TEST(EmberBlockChain, BlocksLinkInFrontAndFreeAlongTheChain)
{
    CBlock* head = nullptr;
    // CreateBlock takes the head by reference and moves it to the new block.
    CBlock* first = CBlock::CreateBlock(head, 64, 24);
    CBlock* second = CBlock::CreateBlock(head, 64, 24);
    EXPECT_EQ(head, second);
    EXPECT_EQ(second->pNext, first);
    EXPECT_EQ(first->pNext, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(second->GetData()) % alignof(std::max_align_t), 0u);
    // Fills the full 1536 bytes requested, so a block that is too small would show under a memory
    // checker.
    std::memset(second->GetData(), 0xAB, 64 * 24);
    head->FreeChain();

    embertest::cAssertionCapture capture;
    CBlock* none = nullptr;
    // A zero count is reported and leaves the head untouched.
    EXPECT_EQ(CBlock::CreateBlock(none, 0, 24), nullptr);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(capture.reports(), std::vector<std::string>{"nMax > 0 && cbElement > 0"});
}
