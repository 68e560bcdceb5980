// The hero lists on a real X display: a deck of three heroes of different kinds (one with a
// commander, shown by its avatar), an empty slot and two buy-slot buttons (one priced, one
// locked), with a fourth hero dragged under the pointer, drawn from the default art and fonts;
// it matches the reviewed golden image.
//
// To make the golden image again (after a deliberate change), run scripts/write-golden.sh, then
// look at tests/game/shop/collection/golden/hero_lists.png before committing it.
#include "goldenscene.h"

#include "gamestatekit.h"
#include "testdeck.h"

#include "common/gamestate.h"
#include "controls/commanderavatar.h"
#include "shop/collection/floated_slot.h"
#include "testsupport.h"

#include <memory>

namespace
{
    using namespace gfxtest;
    using namespace herolisttest;

    constexpr int kWidth = 960, kHeight = 640;
    constexpr uint32_t kBackground = 0x203040;
    const std::string kGolden = "game/shop/collection/golden/hero_lists.png";

    // The test deck with each commander's avatar over its slot's top right corner.
    class cScreenDeck : public cTestDeck
    {
    public:
        void draw() override
        {
            cTestDeck::draw();
            for (int i = 0; i < getCount(); ++i)
            {
                guiObject* item = getList()->getItem(i);
                const cHeroTowerProperties& hero = tower(i);
                if (!item || !avatar || hero.m_commander.m_kind == 0)
                    continue;
                avatar->setLevel(hero.m_commander.m_level);
                avatar->setPosition(item->getOffset() + item->getPosition() + Engine::cVector2(56, -24));
                avatar->draw();
            }
        }
        std::unique_ptr<cCommanderAvatar> avatar;
    };

    class HeroListsScreenshot : public goldentest::GoldenSceneTest
    {
    protected:
        void TearDown() override
        {
            m_deck.reset();
            m_floated.reset();
            m_cursor.reset();
            gamestatetest::endGameState(m_state);
            GoldenSceneTest::TearDown();
        }

        Engine::iXML* child(Engine::iXML* parent, const char* name)
        {
            Engine::iXML* found = nullptr;
            EXPECT_TRUE(parent->getChild(name, found)) << name;
            return found;
        }

        std::unique_ptr<cGameState> m_state;
        std::unique_ptr<cScreenDeck> m_deck;
        std::unique_ptr<cFloatedSlot> m_floated;
        std::unique_ptr<gfxSprite> m_cursor;
    };

    TEST_F(HeroListsScreenshot, ADeckWithAHeroDraggedMatchesTheGoldenImage)
    {
        startGoldenScene(kWidth, kHeight, [this] {
            goldentest::copyDefaultContent([this](const std::string& path, const std::string& bytes) { writeData(path, bytes); });
        });
        m_state = std::make_unique<cGameState>();
        setGameState(m_state.get());
        m_state->load();

        auto screen = parseNode(qmtest::readFile(qmtest::sourcePath("game/shop/collection/fixtures/hero_lists_screen.xml")));
        m_deck = std::make_unique<cScreenDeck>();
        m_deck->load(child(screen.get(), "hero_deck"));
        m_deck->rebuild();
        m_deck->tower(0) = hero(0);
        m_deck->tower(1) = hero(1, "friend_1", 4);
        m_deck->tower(2) = hero(2);
        m_deck->rebuild();
        ASSERT_EQ(m_deck->getList()->getItemCount(), 6u);
        m_deck->avatar = std::make_unique<cCommanderAvatar>();
        m_deck->avatar->load(child(screen.get(), "commander_avatar"));

        // A fourth hero, of the fourth kind, dragged in from the collection.
        Engine::iXML* world = findNodeForCurrentWorld(child(screen.get(), "hero_deck"));
        ASSERT_NE(world, nullptr);
        auto* floated = new cCollectionPageFloatedSlot(child(world, "floated_slot"), nullptr);
        const cHeroTowerProperties dragged = hero(3);
        floated->setTower(&dragged);
        floated->setPosition(Engine::cVector2(430, 420));
        m_floated.reset(floated);
        m_cursor = std::make_unique<gfxSprite>(child(screen.get(), "cursor"), nullptr);

        sWindowRect client;
        ASSERT_TRUE(m_window->getClientRect(client));
        windowtest::sPicture screenshot;
        goldentest::showScene(
            [&] {
                m_renderer->beginScene();
                m_renderer->clear(((kBackground >> 16) & 0xFF) / 255.0f, ((kBackground >> 8) & 0xFF) / 255.0f, (kBackground & 0xFF) / 255.0f, 1.0f);
                m_deck->update(0.0f);
                m_deck->draw();
                m_floated->update(0.0f);
                m_floated->draw();
                m_cursor->renderAt(478, 468);
                m_renderer->endScene();
                m_graphics->present();
            },
            client, kBackground, screenshot);
        if (HasFatalFailure())
            return;
        goldentest::expectGolden(screenshot, client, kWidth, kHeight, kGolden);
    }
}
