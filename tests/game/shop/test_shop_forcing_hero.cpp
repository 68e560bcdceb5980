// The forcing-hero hint over the collections column: it waits for a visible friend's commander
// and a hero without one, then drags the commander's picture from the friends list toward that
// hero; under another dialog it keeps moving but draws nothing, and a press starts it over.
#include "collectionstestkit.h"

#include "common/commander.h"
#include "common/tutorialmanager.h"
#include "help/forcinghero.h"
#include "xml/xml.h"

#include <cmath>

namespace
{
    using namespace collectionstest;

    class ForcingHeroTest : public CollectionsTest
    {
    protected:
        void writeContent() override { copyGameData("help"); }
        void TearDown() override
        {
            m_hint.reset();
            CollectionsTest::TearDown();
        }
        void makeHint()
        {
            Engine::iXML* document = m_resources->getXML("help/tutorial.xml");
            m_hint = std::make_unique<cTutorialForcingHero>(document);
            m_hint->setCollectionsView(m_shop);
        }
        // One frame of the shell with the hint updated after the dialogs.
        void hintFrame()
        {
            frame();
            m_hint->update(1.0f / 60.0f);
        }
        uint32_t drawnQuads()
        {
            m_renderer->flush();
            m_hint->draw();
            const uint32_t quads = m_renderer->getQueuedQuads();
            m_renderer->flush();
            return quads;
        }
        std::unique_ptr<cTutorialForcingHero> m_hint;
    };
}

TEST_F(ForcingHeroTest, WaitsForAFriendsCommanderAndAHeroWithoutOne)
{
    giveCollection({hero(0, "friend_c")});
    openCollections();
    makeHint();
    for (int i = 0; i < 5; ++i)
        hintFrame();
    EXPECT_EQ(m_hint->m_state, 0) << "no friend's commander";
    EXPECT_EQ(drawnQuads(), 0u);

    giveCommander("friend_a");
    page()->refreshLists();
    for (int i = 0; i < 5; ++i)
        hintFrame();
    EXPECT_EQ(m_hint->m_state, 0) << "every hero has a commander";
    EXPECT_EQ(drawnQuads(), 0u);
    EXPECT_EQ(m_hint->getId(), 15);
}

TEST_F(ForcingHeroTest, DragsTheCommanderToTheHeroAndMovesUnseenUnderAnotherDialog)
{
    giveCollection({hero(0), hero(1)});
    giveCommander("friend_a");
    openCollections();
    makeHint();
    hintFrame();
    ASSERT_EQ(m_hint->m_state, 1);
    ASSERT_NE(m_hint->m_commanderSlot, nullptr);
    EXPECT_EQ(m_hint->m_commanderSlot->m_properties->m_kind, -1);
    EXPECT_EQ(m_hint->m_commanderSlot->m_properties->m_commander.m_owner.m_fuid, "friend_a");
    Engine::cVector2 target;
    ASSERT_TRUE(page()->getTutorialTarget(&target));
    EXPECT_FLOAT_EQ(m_hint->m_targetPos.x, target.x);

    for (int i = 0; i < 2000 && m_hint->m_phase < 2; ++i)
        hintFrame();
    EXPECT_FLOAT_EQ(m_hint->m_pointerPos.x, target.x);
    EXPECT_FLOAT_EQ(m_hint->m_pointerPos.y, target.y);
    EXPECT_FLOAT_EQ(m_hint->m_commanderSlot->m_position.x, target.x) << "the picture rides with the pointer";
    EXPECT_GT(drawnQuads(), 0u);

    // Another dialog over the collections view: nothing drawn, the phases go on.
    cTemplateDialog other;
    const std::string text = "<d size=\"200,100\" autocenter=\"1\">" + boxButton("button", 50, 40, 100, 40, "FF00FF00", " tag=\"ok\"") + "</d>";
    Engine::cXML layout(text.data(), text.size());
    other.load(&layout);
    other.show();
    const int phase = m_hint->m_phase;
    for (int i = 0; i < 200 && m_hint->m_phase == phase; ++i)
        m_hint->update(1.0f / 60.0f);
    EXPECT_NE(m_hint->m_phase, phase);
    EXPECT_EQ(drawnQuads(), 0u);
    other.close();

    // A press hides the pointer; after the release it starts over from the source at once.
    press(900, 40);
    hintFrame();
    EXPECT_FALSE(m_hint->m_visible);
    EXPECT_EQ(m_hint->m_phase, 4);
    EXPECT_EQ(drawnQuads(), 0u);
    release(900, 40);
    hintFrame();
    EXPECT_TRUE(m_hint->m_visible);
    EXPECT_EQ(m_hint->m_phase, 0);
    EXPECT_FLOAT_EQ(m_hint->m_pointerPos.x, m_hint->m_sourcePos.x);
    EXPECT_FLOAT_EQ(m_hint->m_pointerPos.y, m_hint->m_sourcePos.y);
}
