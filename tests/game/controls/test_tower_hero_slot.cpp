// The hero tower slot: nothing without a background, the rank icon alone at level 0, the icons
// of the node the upgrade path leads to, a path leaving the tree, and a tower of kind -1.
#include "controlstestkit.h"

#include "common/herotowerproperties.h"
#include "common/perks.h"
#include "controls/suppliescontrol.h"
#include "controls/towerheroslotbase.h"
#include "gfx/gfxanimation.h"

#include <memory>

namespace
{
    using namespace controlstest;

    // Hero icons 20 x 20: tower_a red, tower_a_1 green, tower_a_2 white; the medium rank icon
    // blue, 10 x 10.
    std::string perk(const char* name, const char* heroRect)
    {
        return std::string("<perk name=\"") + name + "\"><icon_hero texture=\"quad.raw\" rect=\"" + heroRect +
               "\" sprite_size=\"20 20\"/><icon_rank_medium texture=\"quad.raw\" rect=\"0 2 2 2\" sprite_size=\"10 10\" frames=\"1\"/></perk>";
    }

    class TowerHeroSlotTest : public ControlsTest
    {
    protected:
        void SetUp() override
        {
            ControlsTest::SetUp();
            writeData("game/towers_hierarchy.xml",
                      "<towers_hierarchy><worlds><world world_number=\"0\"><towers><node tower_name=\"tower_a\">"
                      "<node tower_name=\"tower_a_1\"/><node tower_name=\"tower_a_2\"/></node></towers></world></worlds></towers_hierarchy>");
            writeData("common/perks.xml", "<perks><worlds><world world_number=\"0\">" + perk("tower_a", "0 0 2 2") + perk("tower_a_1", "2 0 2 2") +
                                              perk("tower_a_2", "2 2 2 2") + "</world></worlds></perks>");
            // The frame: a 4 x 4 black-edged corner of the hero icon.
            writeData("game/slots/tower_hero_slot_base.xml",
                      "<slot><icon_game_frame texture=\"quad.raw\" rect=\"0 0 2 2\" sprite_size=\"4 4\" color=\"FF000000\"/></slot>");
            startControls();
            m_perks = std::make_unique<cPerks>();
            setPerks(m_perks.get());
            m_background = plainSprite(60, 60, 0xFF808080);
            m_slot = std::make_unique<cTowerHeroSlotBase>(1, Engine::cVector2(10, 10), Engine::cVector2(40, 40));
            m_slot->setPosition(Engine::cVector2(100, 100));
        }

        void TearDown() override
        {
            m_slot.reset();
            m_background.reset();
            setPerks(nullptr);
            m_perks.reset();
            ControlsTest::TearDown();
        }

        // A tower of kind 0 with that many steps along the path.
        cHeroTowerProperties& tower(int steps, const std::string& path)
        {
            m_tower = cHeroTowerProperties(0, 0.0f, steps, 0, nullptr);
            m_tower.m_path = path;
            return m_tower;
        }

        void drawSlot()
        {
            m_renderer->clear(0, 0, 0, 1);
            m_slot->draw();
            m_renderer->flush();
        }

        std::unique_ptr<cPerks> m_perks;
        std::unique_ptr<gfxSprite> m_background;
        std::unique_ptr<cTowerHeroSlotBase> m_slot;
        cHeroTowerProperties m_tower;
    };

    TEST_F(TowerHeroSlotTest, WithoutABackgroundNothingIsDrawn)
    {
        m_slot->setTower(&tower(1, "0"));
        ASSERT_NE(m_slot->getHeroIcon(), nullptr);
        drawSlot();
        EXPECT_TRUE(near(at(125, 125), kBlack));
        EXPECT_TRUE(near(at(144, 144), kBlack));
    }

    TEST_F(TowerHeroSlotTest, LevelZeroShowsTheRankIconOnly)
    {
        m_slot->setBackground(m_background.get());
        drawSlot();
        EXPECT_TRUE(near(at(125, 125), 0xFF808080)) << "an empty slot shows its background";
        m_slot->setTower(&tower(0, ""));
        drawSlot();
        EXPECT_TRUE(near(at(144, 144), kBlue)) << "the rank icon";
        EXPECT_TRUE(near(at(125, 125), kBlack)) << "no hero icon, no background";
        EXPECT_NE(m_slot->getFrame(), nullptr);
    }

    TEST_F(TowerHeroSlotTest, TheUpgradePathChoosesTheIcons)
    {
        m_slot->setBackground(m_background.get());
        struct sCase
        {
            const char* path;
            uint32_t hero;
        };
        for (const sCase& c : {sCase{"1", kWhite}, sCase{"0", kGreen}, sCase{"/", kGreen}})
        {
            m_slot->setTower(&tower(1, c.path));
            drawSlot();
            EXPECT_TRUE(near(at(125, 125), c.hero)) << '"' << c.path << '"' << std::hex << " " << at(125, 125);
            EXPECT_TRUE(near(at(111, 111), kBlack)) << "the frame over the hero icon";
            EXPECT_TRUE(near(at(144, 144), kBlue));
        }

        // A digit above 1 leads nowhere: no icons at all.
        m_slot->setTower(&tower(1, "2"));
        EXPECT_EQ(m_slot->getHeroIcon(), nullptr);
        EXPECT_EQ(m_slot->getRankIcon(), nullptr);
        drawSlot();
        EXPECT_TRUE(near(at(144, 144), kBlack));
    }

    // A slot that places its icons by another widget's anchor (the commander panel's by its kind
    // picture's) draws the rank icon and the hero icon moved by it, and leaves their own anchors
    // as they were.
    TEST_F(TowerHeroSlotTest, IconsDrawnByAGivenAnchorMoveWithItAndKeepTheirOwn)
    {
        struct cAnchoredSlot : cTowerHeroSlotBase
        {
            using cTowerHeroSlotBase::cTowerHeroSlotBase;
            // Anchor 5: from the middle of the screen's top edge.
            void draw() override { drawWithIconAnchor(5); }
        };
        cAnchoredSlot slot(1, Engine::cVector2(10, 10), Engine::cVector2(40, 40));
        slot.setPosition(Engine::cVector2(100, 100));
        slot.setBackground(m_background.get());
        slot.setTower(&tower(1, "0"));
        ASSERT_NE(slot.getHeroIcon(), nullptr);
        ASSERT_NE(slot.getRankIcon(), nullptr);
        const uint32_t heroAnchor = slot.getHeroIcon()->getAnchor();
        const uint32_t rankAnchor = slot.getRankIcon()->getAnchor();
        m_renderer->clear(0, 0, 0, 1);
        slot.draw();
        m_renderer->flush();
        const int half = gfxRenderer::getScreenWidth() / 2;
        EXPECT_TRUE(near(at(half + 125, 125), kGreen)) << "the hero icon";
        EXPECT_TRUE(near(at(half + 144, 144), kBlue)) << "the rank icon";
        EXPECT_TRUE(near(at(144, 144), kBlack));
        EXPECT_EQ(slot.getHeroIcon()->getAnchor(), heroAnchor);
        EXPECT_EQ(slot.getRankIcon()->getAnchor(), rankAnchor);
    }

    TEST_F(TowerHeroSlotTest, KindMinusOneClearsTheIconsAndKeepsTheFrame)
    {
        m_slot->setBackground(m_background.get());
        m_slot->setTower(&tower(1, "0"));
        gfxAnimation2* frame = m_slot->getFrame();
        ASSERT_NE(frame, nullptr);
        cHeroTowerProperties none;
        m_slot->setTower(&none);
        EXPECT_EQ(m_slot->getHeroIcon(), nullptr);
        EXPECT_EQ(m_slot->getRankIcon(), nullptr);
        EXPECT_EQ(m_slot->getFrame(), frame);
        EXPECT_EQ(m_slot->getTower(), &none);
        m_slot->setTower(nullptr);
        EXPECT_EQ(m_slot->getTower(), &none) << "null changes nothing";
        drawSlot();
        EXPECT_TRUE(near(at(125, 125), 0xFF808080));
    }
}

namespace
{
    // The build's content: ten supply prices, and a hero slot of the first world's first tower
    // with its perk icons and the gold frame.
    class DefaultControlsContentTest : public ControlsTest
    {
    };

    TEST_F(DefaultControlsContentTest, SuppliesHaveTenPricesAndSlotsTheirFrame)
    {
        for (const char* folder : {"common", "game", "gui", "atlases.xml", "textures.xml"})
            copyGameData(folder);
        startControls();
        cSuppliesControl supplies;
        for (int kind = 0; kind < kSupplyKindCount; ++kind)
        {
            EXPECT_GT(supplies.getPrice(kind).getAmount(), 0) << kind;
            EXPECT_TRUE(supplies.getPrice(kind).isCoins() || supplies.getPrice(kind).isStars()) << kind;
        }

        cPerks perks;
        setPerks(&perks);
        cHeroTowerProperties tower(0, 0.0f, 1, 2, nullptr);
        tower.setSubLevel(0, 1);
        cTowerHeroSlotBase slot(1, Engine::cVector2(10, 10), Engine::cVector2(40, 40));
        slot.setTower(&tower);
        EXPECT_NE(slot.getHeroIcon(), nullptr);
        EXPECT_NE(slot.getRankIcon(), nullptr);
        ASSERT_NE(slot.getFrame(), nullptr);
        EXPECT_NE(slot.getFrame()->getTexture(), nullptr) << "\"icon_game_frame\" names a picture of the default art";
        setPerks(nullptr);
    }
}
