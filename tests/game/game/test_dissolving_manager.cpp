// The battlefield's fading ground marks over the real resource manager and renderer: kinds
// read from "game/dissolvings.xml" in the case's data folder, fading at each kind's pace, the
// cap on marks, the order after a removal, and the drawn alpha read back from the device.
#include "game/dissolvingmanager.h"

#include "gfxtestkit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace gfxtest;

namespace
{
    // An 8 x 8 mark of a plain colour, centred on its point.
    std::string kind(const std::string& name, const std::string& texture, const std::string& timeout)
    {
        return "<" + name + " texture=\"" + texture + "\" rect=\"0,0,8,8\" hotspot=\"4,4\"" +
               (timeout.empty() ? "" : " timeout=\"" + timeout + "\"") + "/>";
    }

    class DissolvingManagerTest : public GfxTest
    {
    protected:
        void TearDown() override
        {
            m_marks.reset();
            GfxTest::TearDown();
        }

        // The document's root element with those attributes and kinds (none written when the
        // root is empty), then the scene and the manager.
        void start(const std::string& root, const std::string& kinds)
        {
            writeData("white.raw", rawImage(8, 8, [](int, int) { return kWhite; }));
            writeData("green.raw", rawImage(8, 8, [](int, int) { return kGreen; }));
            writeData("blue.raw", rawImage(8, 8, [](int, int) { return kBlue; }));
            if (!root.empty())
                writeData("game/dissolvings.xml", "<" + root + ">" + kinds + "</dissolvings>");
            startScene();
            m_marks = std::make_unique<cDissolvingManager>();
        }

        void add(const std::string& name, float x = 100.0f, float y = 100.0f) { m_marks->addMark(Engine::cVector2(x, y), 0.0f, name); }

        size_t count() const { return m_marks->getMarks().size(); }

        std::unique_ptr<cDissolvingManager> m_marks;
    };
}

TEST_F(DissolvingManagerTest, AMarkFadesAtItsKindsPaceAndGoesInTheUpdateThatEmptiesIt)
{
    start("dissolvings max_count=\"50\"", kind("track", "white.raw", "2"));
    add("track");
    m_marks->update(1.0f);
    ASSERT_EQ(count(), 1u);
    EXPECT_FLOAT_EQ(m_marks->getMarks()[0].m_alpha, 0.5f);
    m_marks->draw();
    EXPECT_TRUE(near(at(100, 100), 0xFF808080, 4)) << std::hex << at(100, 100);
    m_marks->update(0.999f);
    EXPECT_EQ(count(), 1u);
    m_marks->update(0.001f);
    EXPECT_EQ(count(), 0u);
}

TEST_F(DissolvingManagerTest, TheTimeoutDefaultsToThreeSecondsAndAMarkThatWouldNeverFadeTakesTheDefault)
{
    // One kind for each timeout attribute (none, 0, negative, not a number), in one document:
    // every mark is still there after 2.9 s of game time and gone after 3 s.
    const std::vector<std::pair<std::string, std::string>> kinds = {{"absent", ""}, {"zero", "0"}, {"negative", "-4"}, {"nan", "nan"}};
    std::string document;
    for (const auto& [name, timeout] : kinds)
        document += kind(name, "white.raw", timeout);
    start("dissolvings", document);
    for (const auto& entry : kinds)
        add(entry.first);
    ASSERT_EQ(count(), kinds.size());
    m_marks->update(2.9f);
    EXPECT_EQ(count(), kinds.size());
    for (const cDissolvingManager::sMark& mark : m_marks->getMarks())
        EXPECT_NEAR(mark.m_alpha, 0.1f / 3.0f, 1e-4f);
    m_marks->update(0.1f);
    EXPECT_EQ(count(), 0u);
}

TEST_F(DissolvingManagerTest, AtTheCapNewMarksAreDroppedUntilAnOldOneHasFaded)
{
    start("dissolvings max_count=\"3\"", kind("short", "white.raw", "1") + kind("long", "white.raw", "10"));
    EXPECT_EQ(m_marks->getMaxCount(), 3u);
    add("short");
    add("long");
    add("long");
    add("long", 200.0f, 200.0f);
    ASSERT_EQ(count(), 3u);
    EXPECT_EQ(m_marks->getMarks().back().m_x, 100.0f);
    m_marks->update(1.0f);
    ASSERT_EQ(count(), 2u);
    add("long", 200.0f, 200.0f);
    EXPECT_EQ(count(), 3u);
}

TEST_F(DissolvingManagerTest, WithoutTheFileOrTheKindNothingIsAddedAndTheCapIsTen)
{
    start("", "");
    EXPECT_EQ(m_marks->getMaxCount(), 10u);
    add("track");
    EXPECT_EQ(count(), 0u);
    TearDown();
    SetUp();

    start("dissolvings", kind("track", "white.raw", "2"));
    EXPECT_EQ(m_marks->getMaxCount(), 10u);
    add("wreck");
    add("");
    EXPECT_EQ(count(), 0u);
    add("track");
    EXPECT_EQ(count(), 1u);
}

TEST_F(DissolvingManagerTest, AFadedMarkGivesItsPlaceToTheLastSoTheDrawingOrderChanges)
{
    start("dissolvings max_count=\"10\"", kind("first", "white.raw", "1") + kind("second", "green.raw", "5") + kind("third", "blue.raw", "5"));
    add("first", 100, 100);
    add("second", 104, 100);
    add("third", 108, 100);
    // The green and blue marks overlap from x 104 to 108: the later drawn shows.
    m_marks->draw();
    EXPECT_TRUE(near(at(106, 100), kBlue)) << std::hex << at(106, 100);

    m_marks->update(1.0f);
    const std::vector<cDissolvingManager::sMark>& marks = m_marks->getMarks();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].m_x, 108.0f);
    EXPECT_EQ(marks[1].m_x, 104.0f);
    // The moved mark was faded in the same pass.
    EXPECT_FLOAT_EQ(marks[0].m_alpha, 0.8f);
    // Now the green one comes last: green at 0.8 over blue at 0.8 over black.
    m_renderer->clear(0, 0, 0, 1);
    m_marks->draw();
    EXPECT_TRUE(near(at(106, 100), 0xFF00CC29, 4)) << std::hex << at(106, 100);
}

TEST_F(DissolvingManagerTest, ClearRemovesTheMarksAndKeepsTheKindsSprites)
{
    start("dissolvings", kind("track", "white.raw", "2"));
    add("track");
    const gfxSprite* sprite = m_marks->getMarks()[0].m_sprite;
    m_marks->clear();
    EXPECT_EQ(count(), 0u);
    add("track", 50, 60);
    ASSERT_EQ(count(), 1u);
    EXPECT_EQ(m_marks->getMarks()[0].m_sprite, sprite);
    EXPECT_FLOAT_EQ(m_marks->getMarks()[0].m_alpha, 1.0f);
}
