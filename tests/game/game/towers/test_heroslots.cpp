// The towers bar's hero pane on the units' harness: the deck slots bought in "hero_towers_additional",
// packing the filled slots, the slot views' price buttons, buying a slot, drops in hero collection,
// the deck kept for the battle, the buy dialogs' captions, and the highlighter of the towers that
// carry a commander.
#include "towerstestkit.h"

#include "common/backrequest.h"
#include "common/commandersstore.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "common/towershierarchy.h"
#include "common/tutorial.h"
#include "common/tutorialmakers.h"
#include "common/tutorialmanager.h"
#include "common/xmldocuments.h"
#include "effects/particleeffect.h"
#include "game/towers/importantunitshighlighter.h"
#include "game/towers/towerbase.h"
#include "game/towersbar/buyheroslots.h"
#include "game/towersbar/heroslots.h"
#include "game/towersbar/notenoughdlg.h"
#include "game/towersbar/slotavailability.h"
#include "game/towersbar/towerheroslot.h"
#include "game/towersbar/towersbar.h"
#include "game/towersbar/towerslot.h"
#include "ui/dialogsmanager.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "gui/glow.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace
{
    using towerstest::TowersTest;

    const std::string kSlotTowers = "<towers><tower_a><root/></tower_a></towers>";
    const std::string kSlotHierarchy =
        "<h><worlds><world world_number=\"0\"><towers>"
        "<node tower_name=\"root\" price=\"40,50,60\" health=\"100,100,100\" sub_levels=\"1\"/>"
        "</towers></world></worlds></h>";

    // A dialog whose caption is the text given, with its buy and close buttons.
    std::string dialog(const std::string& caption)
    {
        return "<dlg size=\"200,100\"><appearing_effect appear_time=\"0\"/>"
               "<text tag=\"caption\" localized=\"0\" string=\"" + caption + "\"/>"
               "<button tag=\"buy_btn\"><button>" + guitest::box("out", 0, 0, 40, 20, "FFFFFFFF") + "</button></button>"
               "<button tag=\"close_btn\"><button>" + guitest::box("out", 60, 0, 40, 20, "FFFFFFFF") + "</button></button></dlg>";
    }

    // Deck slots of 80 x 80 every 100 units to the right, the last one at (500, 500); price
    // buttons for kinds 0 and 1 only; `inUse` of `total` slots free, the others' prices in
    // `additional`.
    std::string heroBar(int total, int inUse, const std::string& additional)
    {
        return "<bar><worlds><world world_number=\"0\"><slots>"
               "<s0><button>" + guitest::box("out", 0, 0, 80, 80, "FFFF0000") + "</button></s0>"
               "<s1><button>" + guitest::box("out", 0, 0, 80, 80, "FF0000FF") + "</button></s1>"
               "</slots><hero anchor=\"0\" icons_delta=\"100 0\" start_pos=\"500 500\" visible_offset=\"0 0\">" +
               guitest::box("slot", 0, 0, 80, 80, "FF808080") +
               "<slot_additional><button>" + guitest::box("out", 0, 0, 80, 80, "FFFFFF00") +
               "<group group_id=\"1\">" + guitest::box("out", 0, 0, 80, 80, "FF00FFFF") + "</group>"
               "<group group_id=\"2\">" + guitest::box("out", 0, 0, 80, 80, "FF404040") + "</group></button>"
               "<caption localized=\"0\" string=\"\"/></slot_additional>"
               "<slots_settings slots_total=\"" + std::to_string(total) +
               "\" slots_in_use=\"" + std::to_string(inUse) + "\"><additional_slots>" + additional +
               "</additional_slots></slots_settings></hero></world></worlds></bar>";
    }

    class HeroSlotsTest : public TowersTest
    {
    protected:
        void SetUp() override
        {
            TowersTest::SetUp();
            writeData("game/towers_hierarchy.xml", kSlotHierarchy);
            writeData("game/confirmation_buy_hero_deck_slot_by_stars.xml", dialog("Pay %dp stars of %da"));
            writeData("game/confirmation_buy_hero_deck_slot_by_coins.xml", dialog("Pay %dp coins of %da, %dp"));
            writeData("game/confirmation_not_enough.xml", dialog("You have %cur! stars"));
            writeData("game/slot_availability_view.xml",
                      "<v size=\"200,100\"><appearing_effect appear_time=\"0\"/><text tag=\"level_txt\" localized=\"0\" string=\"\"/>"
                      "<button tag=\"close_btn\"><button>" + guitest::box("out", 0, 0, 40, 20, "FFFFFFFF") + "</button></button></v>");
            writeData("game/important_units_highlighter.xml",
                      "<h><units_with_commanders><a name=\"x\"/><b name=\"y\"/><c name=\"z\"/></units_with_commanders></h>");
            if (!m_barFile.empty())
                writeData("game/towers_bar_v1.xml", m_barFile);
            startTowers(unitstest::sFixture(), "", kSlotTowers);
            loadTowersHierarchies(true);
            g_dialogsManager = new cDialogsManager();
        }
        void TearDown() override
        {
            m_root.reset();
            delete g_dialogsManager;
            g_dialogsManager = nullptr;
            clearHierarchies();
            TowersTest::TearDown();
        }
        // The bar document the hero slots read.
        Engine::iXML* root(const std::string& text)
        {
            m_root = std::make_unique<Engine::cXML>();
            std::string error;
            EXPECT_TRUE(m_root->parseText(text.data(), text.size(), error)) << error;
            return m_root.get();
        }
        std::string additional() { return state().getString(getProfileKeyName(kKeyHeroTowersAdditional), ""); }
        void setAdditional(const char* flags) { state().setString(getProfileKeyName(kKeyHeroTowersAdditional), flags); }
        void fill(int slot, int kind) { state().setSlotHeroTower(slot, cHeroTowerProperties(kind, 0.0f, 0, 1, nullptr)); }
        cTowerBase* tower(float x, int heroKind)
        {
            const Engine::cVector2 at(x, 100.0f);
            cTowerBase* made = m_towers->createTower(0, getTowersHierarchy(0)->getRootNode(0), 0, &at, false);
            made->setHeroProperties(cHeroTowerProperties(heroKind, 0.0f, 0, 2, nullptr));
            return made;
        }

        std::unique_ptr<Engine::cXML> m_root;
        // The towers bar's file written before the battle starts; none while empty.
        std::string m_barFile;
    };

    // The hero slots inside the towers bar, with the drag recogniser of the bar's tests.
    class HeroDragTest : public HeroSlotsTest
    {
    protected:
        HeroDragTest()
        {
            const std::string bar = heroBar(3, 3, "");
            m_barFile = "<bar hide_delta=\"120\"><vertical_horizontal_drag_and_drop_base sector_start=\"45\" sector_end=\"135\" "
                        "distance_to_change_list_state=\"2\"/><tip hide_length=\"5\"/><btndone><button>" +
                        guitest::box("out", 400, 100, 120, 40, "FF00FF00") + "</button></btndone>" + bar.substr(5);
        }
        int input(cTowersBarV1& bar, bool* hero = nullptr)
        {
            step();
            return bar.processInput(kStep, hero);
        }
    };

    // Two additional slots: the first for 30 stars, the second for 300 coins.
    const std::string kTwoForSale = "<a price_stars=\"30\"/><b price_coins=\"300\"/>";
}

TEST_F(HeroSlotsTest, BoughtEntriesDecideTheCountAndTheSlotsForSale)
{
    // Total 5, three free: two entries, the first for stars, the second for coins.
    struct sCase
    {
        const char* stored;
        const char* after;
        int count;
        int saleIndex;  // the index of the first slot for sale in hero collection
    };
    for (const sCase c : {sCase{"", "0 0 ", 3, 0}, sCase{"1 0 ", "1 0 ", 4, 1}})
    {
        setAdditional(c.stored);
        state().setHeroCollection(true);
        cHeroSlots slots(root(heroBar(5, 3, kTwoForSale)));
        EXPECT_EQ(additional(), c.after) << c.stored;
        EXPECT_EQ(slots.getCount(), c.count) << c.stored;
        auto* sale = dynamic_cast<cHeroTowerSlotAdditional*>(slots.getViews().getObject(c.count + 1));
        ASSERT_NE(sale, nullptr) << c.stored;
        EXPECT_EQ(sale->getIndex(), c.saleIndex);
        // The slot next in line can be bought now: in stars for entry 0, in coins for entry 1.
        EXPECT_EQ(sale->getState(), c.saleIndex == 0 ? cHeroTowerSlotAdditional::kForStars : cHeroTowerSlotAdditional::kForCoins);
        EXPECT_EQ(slots.getViews().getObject(6), nullptr);
    }
}

TEST_F(HeroSlotsTest, SlotsForSaleAreLockedUntilTheirTurnAndCoinsWinOverStars)
{
    setAdditional("0 0 0 ");
    state().setHeroCollection(true);
    cHeroSlots slots(root(heroBar(5, 2, "<a price_stars=\"5\" price_coins=\"50\"/><b price_stars=\"30\"/><c price_coins=\"9\"/>")));
    auto* first = dynamic_cast<cHeroTowerSlotAdditional*>(slots.getViews().getObject(3));
    auto* second = dynamic_cast<cHeroTowerSlotAdditional*>(slots.getViews().getObject(4));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getState(), cHeroTowerSlotAdditional::kForCoins);
    EXPECT_EQ(first->getCaption(0)->getText(), L"50");
    EXPECT_EQ(second->getState(), cHeroTowerSlotAdditional::kLocked);
    EXPECT_FALSE(second->isEnabled());
    EXPECT_EQ(second->getCaption(0)->getText(), L"");
    second->requestPurchase(&slots);
    EXPECT_FALSE(slots.getBuyByStars()->isVisible());
    EXPECT_TRUE(slots.canDrag());
}

TEST_F(HeroSlotsTest, FilledSlotsArePackedToTheStartPositionOutsideHeroCollection)
{
    setAdditional("");
    fill(1, 0);
    fill(3, 1);
    cHeroSlots slots(root(heroBar(3, 3, "")));
    ASSERT_EQ(slots.countFilled(), 2);
    EXPECT_FALSE(slots.getSlotView(2)->isVisible());
    EXPECT_FLOAT_EQ(slots.getSlotView(1)->getPosition().x, 400.0f);
    EXPECT_FLOAT_EQ(slots.getSlotView(3)->getPosition().x, 500.0f);

    // In hero collection every usable slot shows, the row starting total - 1 steps earlier.
    state().setHeroCollection(true);
    slots.createSlotViews();
    EXPECT_TRUE(slots.getSlotView(2)->isVisible());
    EXPECT_FLOAT_EQ(slots.getSlotView(1)->getPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(slots.getSlotView(3)->getPosition().x, 500.0f);
    slots.draw();
}

TEST_F(HeroSlotsTest, SlotViewShowsThePriceButtonOfItsKindOrItsBackground)
{
    fill(1, 1);
    fill(2, 3);  // no price button for kind 3 in the fixture
    cHeroSlots slots(root(heroBar(3, 3, "")));
    cTowerHeroSlot* one = slots.getSlotView(1);
    cTowerHeroSlot* three = slots.getSlotView(2);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(three, nullptr);
    EXPECT_NE(one->getPriceButton(0), nullptr);
    EXPECT_NE(one->getPriceButton(1), nullptr);
    EXPECT_EQ(one->getPriceButton(2), nullptr);
    ASSERT_EQ(one->getShownButton(), one->getPriceButton(1));
    // The hero price of a kind without a root in the hierarchy is 0; kind 0's is the root price.
    EXPECT_EQ(one->getPriceButton(1)->getPrice(), 0);
    EXPECT_EQ(one->getPriceButton(0)->getPrice(), getTowersHierarchy(0)->getHeroTowerPrice(0));
    EXPECT_EQ(three->getShownButton(), nullptr);
    // Slot 2 sits at 500 (two filled slots, packed): hit on its background.
    EXPECT_TRUE(three->isInside(Engine::cVector2(540.0f, 540.0f)));
    EXPECT_FALSE(three->isInside(Engine::cVector2(440.0f, 540.0f)));
    EXPECT_TRUE(one->isInside(Engine::cVector2(440.0f, 540.0f)));
}

// A price button that is loaded but not shown is built only when asked for: it must come out as
// the eager build made it, with its kind, its price and the sprite anchor set after the load;
// and a later load of the same kind replaces it.
TEST_F(HeroSlotsTest, PriceButtonsBuiltOnDemandKeepTheirKindPriceAndAnchor)
{
    fill(1, 1);
    cHeroSlots slots(root(heroBar(3, 3, "")));
    cTowerHeroSlot* one = slots.getSlotView(1);
    ASSERT_NE(one, nullptr);
    one->setSpriteAnchor(2);
    ASSERT_NE(one->getShownButton(), nullptr);
    EXPECT_EQ(one->getShownButton()->getAnchor(), 2);
    cTowerHeroSlotPublic* zero = one->getPriceButton(0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->getTowerKind(), 0);
    EXPECT_EQ(zero->getPrice(), getTowersHierarchy(0)->getHeroTowerPrice(0));
    EXPECT_EQ(zero->getAnchor(), 2);
    EXPECT_EQ(one->getPriceButton(0), zero);

    // Loaded again without an anchor since: the shown button goes, the new ones keep no anchor.
    Engine::iXML* bar = findXmlChild(findWorldNode(m_root.get(), 0), "slots");
    one->loadPriceButtons(bar, 0);
    EXPECT_EQ(one->getShownButton(), nullptr);
    ASSERT_NE(one->getPriceButton(1), nullptr);
    EXPECT_EQ(one->getPriceButton(1)->getAnchor(), 0);
    EXPECT_EQ(one->getPriceButton(2), nullptr);
}

TEST_F(HeroSlotsTest, BuyingASlotForCoinsNeedsTheCoins)
{
    setAdditional("1 0 ");
    state().setHeroCollection(true);
    cHeroSlots slots(root(heroBar(5, 3, kTwoForSale)));
    ASSERT_EQ(slots.getCount(), 4);
    auto* sale = dynamic_cast<cHeroTowerSlotAdditional*>(slots.getViews().getObject(5));
    ASSERT_NE(sale, nullptr);

    state().setCoins(299);
    sale->requestPurchase(&slots);
    cBuyHeroSlotsByCoins* dialog = slots.getBuyByCoins();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_FALSE(slots.canDrag());
    // Only the first "%dp" is the price.
    EXPECT_EQ(dialog->getCaptionText(), L"Pay 300 coins of 299, %dp");
    dialog->buy();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(slots.getCount(), 4);
    EXPECT_EQ(state().getCoins(), 299);
    EXPECT_EQ(additional(), "1 0 ");

    state().setCoins(1000);
    sale->requestPurchase(&slots);
    dialog->buy();
    EXPECT_EQ(slots.getCount(), 5);
    EXPECT_EQ(state().getCoins(), 700);
    EXPECT_EQ(additional(), "1 1 ");
    EXPECT_TRUE(slots.canDrag());
    // The views are rebuilt: five deck slots, none for sale.
    EXPECT_NE(slots.getSlotView(5), nullptr);
    EXPECT_EQ(slots.getViews().getObject(6), nullptr);
}

TEST_F(HeroSlotsTest, StarsPurchaseAsksForTheStarsOrShowsTheNotEnoughNotice)
{
    setAdditional("");
    state().setHeroCollection(true);
    cHeroSlots slots(root(heroBar(5, 3, kTwoForSale)));
    state().setStars(10);
    // Without a not-enough notice nothing happens.
    slots.requestPurchase(true, 30, 0);
    EXPECT_FALSE(slots.getBuyByStars()->isVisible());
    slots.setNotEnough(std::make_unique<cNotEnoughDlg>(&slots));
    slots.requestPurchase(true, 30, 0);
    ASSERT_TRUE(slots.getNotEnough()->isVisible());
    // "%cur" and the one character after it.
    EXPECT_EQ(slots.getNotEnough()->getCaptionText(), L"You have 10 stars");
    EXPECT_FALSE(slots.canDrag());

    state().setStars(40);
    slots.requestPurchase(true, 30, 0);
    ASSERT_TRUE(slots.getBuyByStars()->isVisible());
    EXPECT_EQ(slots.getBuyByStars()->getCaptionText(), L"Pay 30 stars of 40");
    slots.getBuyByStars()->buy();
    EXPECT_EQ(state().getStars(), 10);
    EXPECT_EQ(slots.getCount(), 4);
    EXPECT_EQ(additional(), "1 0 ");
}

TEST_F(HeroSlotsTest, CaptionMarksAreReplacedOnceAndNeverFormatted)
{
    struct sCase
    {
        const wchar_t* text;
        const wchar_t* what;
        size_t extra;
        const wchar_t* expected;
    };
    const sCase cases[] = {
        {L"a %dp b %dp", L"%dp", 0, L"a 7 b %dp"},
        {L"no mark %s %n", L"%dp", 0, L"no mark %s %n"},
        {L"have %cur!", L"%cur", 1, L"have 7"},
        {L"end %cur", L"%cur", 1, L"end 7"},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(cBuyHeroSlotsDlgBase::replaceFirst(c.text, c.what, L"7", c.extra), c.expected) << c.text;
}

TEST_F(HeroSlotsTest, DropsInHeroCollectionLandOnlyOnASlot)
{
    setAdditional("");
    fill(1, 0);
    cHeroSlots slots(root(heroBar(3, 3, "")));
    cTowerBase* dropped = tower(300.0f, 1);
    m_towers->addTower(dropped);
    const Engine::cVector2 outside(100.0f, 100.0f);
    // Outside hero collection and outside every slot, nothing changes.
    EXPECT_FALSE(slots.collectTower(dropped, Engine::cVector2(540.0f, 540.0f)));
    state().setHeroCollection(true);
    slots.createSlotViews();
    EXPECT_FALSE(slots.collectTower(dropped, outside));
    EXPECT_FALSE(slots.collectTower(nullptr, Engine::cVector2(540.0f, 540.0f)));
    EXPECT_FALSE(slots.showDropPreview(dropped, outside));
    EXPECT_FALSE(slots.isCollected());

    // Slot 3 sits at 500 in hero collection: it previews the tower's kind, then takes it.
    const Engine::cVector2 onThird(540.0f, 540.0f);
    EXPECT_TRUE(slots.showDropPreview(dropped, onThird));
    EXPECT_EQ(slots.getSlotView(3)->getPreviewButton(), slots.getSlotView(3)->getPriceButton(1));
    EXPECT_EQ(slots.getSlotView(1)->getPreviewButton(), nullptr);
    EXPECT_TRUE(slots.collectTower(dropped, onThird));
    EXPECT_TRUE(slots.isCollected());
    EXPECT_EQ(state().getSlotHeroTower(3).m_kind, 1);
    EXPECT_EQ(state().getSlotHeroTower(3).m_rank, 2);
    // The tower left the field; the slot was empty, so nothing stands in its place.
    EXPECT_TRUE(m_towers->getTowers().empty());
    EXPECT_TRUE(m_towers->hasNoTowersLeft());
}

TEST_F(HeroSlotsTest, DeckGoesBackToTheGameStateAndCommandersFindTheirTowers)
{
    setAdditional("");
    cCommander commander;
    commander.m_kind = 1;
    commander.m_level = 4;
    commander.m_owner.m_fuid = "friend_7";
    cHeroTowerProperties withCommander(0, 0.0f, 0, 1, &commander);
    state().setSlotHeroTower(2, withCommander);
    fill(1, 1);
    cHeroSlots slots(root(heroBar(3, 3, "")));
    slots.loadFromGameState();

    // The battle empties the slots; the stored deck brings them back.
    fill(1, -1);
    fill(2, -1);
    EXPECT_EQ(slots.countFilled(), 0);
    slots.storeToGameState(true);
    EXPECT_EQ(slots.countFilled(), 2);
    EXPECT_EQ(state().getSlotHeroTower(1).m_kind, 1);

    // A commander comes back to the entry of the same owner only; an ownerless one to none.
    cCommander trained = commander;
    trained.m_level = 9;
    cCommander ownerless;
    ownerless.m_kind = 1;
    slots.assignCommanders({ownerless, trained});
    EXPECT_EQ(slots.getDeck()[1].m_commander.m_level, 9u);
    EXPECT_EQ(slots.getDeck()[0].m_commander.m_kind, 0);
}

// The options' restart resets the profile and reads it again under a running battle: the slot
// views are made again from the records read, never left on the ones the reset freed.
TEST_F(HeroSlotsTest, AProfileReadAgainGivesTheSlotViewsTheRecordsItRead)
{
    setAdditional("");
    fill(1, 1);
    cHeroSlots slots(root(heroBar(3, 3, "")));
    ASSERT_NE(slots.getSlotView(1), nullptr);
    state().resetProfile();
    state().load();
    const std::map<int, cHeroTowerProperties>& held = state().getSlotHeroTowers();
    for (int slot = 1; slot <= slots.getCount(); ++slot)
    {
        cTowerHeroSlot* view = slots.getSlotView(slot);
        ASSERT_NE(view, nullptr) << slot;
        ASSERT_EQ(held.count(slot), 1u) << "slot " << slot << " holds no record the view could show";
        EXPECT_EQ(view->getTower(), &held.at(slot)) << slot;
        EXPECT_EQ(view->getTower()->m_kind, -1) << slot;
    }
    slots.draw();
}

TEST_F(HeroSlotsTest, HighlighterMarksLivingTowersWithCommanders)
{
    cCommander commander;
    commander.m_kind = 1;
    auto addTower = [&](float x, bool withCommander) {
        cTowerBase* made = tower(x, 0);
        if (withCommander)
            made->getHeroProperties().m_commander = commander;
        m_towers->addTower(made);
        return made;
    };

    sImportantUnitsHighlighter highlighter;
    // No tower with a commander: active with no effects.
    addTower(100.0f, false);
    highlighter.activate();
    EXPECT_TRUE(highlighter.m_active);
    EXPECT_TRUE(highlighter.m_effects.empty());
    EXPECT_EQ(m_towers->getHighlighter(), &highlighter);

    // A new tower changes the count: the next refresh rebuilds. Three children x two towers with
    // a commander and health left; the one at 0 % is left out.
    cTowerBase* first = addTower(200.0f, true);
    addTower(300.0f, true);
    cTowerBase* dead = addTower(400.0f, true);
    // A tower at full health survives its first hit with 1 health; the second takes it to 0.
    dead->takeDamage(dead->getMaxHealth() * 10.0f, dead->getPosition(), 0, nullptr);
    dead->takeDamage(1.0f, dead->getPosition(), 0, nullptr);
    ASSERT_EQ(dead->getHealthPercent(), 0);
    highlighter.refresh();
    ASSERT_EQ(highlighter.m_effects.size(), 6u);
    EXPECT_FLOAT_EQ(highlighter.m_effects[2]->getPosition().x, first->getPosition().x);
    EXPECT_FLOAT_EQ(highlighter.m_effects[3]->getPosition().x, 300.0f);
    // The towers manager draws them with the platforms.
    m_towers->drawPlatforms();

    highlighter.deactivate();
    EXPECT_FALSE(highlighter.m_active);
    EXPECT_TRUE(highlighter.m_effects.empty());
    EXPECT_EQ(m_towers->getHighlighter(), nullptr);
}

TEST_F(HeroSlotsTest, SlotAvailabilityShowsTheLevel)
{
    cSlotAvailability notice;
    ASSERT_NE(notice.getLevelText(), nullptr);
    notice.showLevel(12);
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.getLevelText()->getText(), L"12");
}

TEST_F(HeroDragTest, DragFromAHeroSlotHandsOverItsKindAsAHeroTower)
{
    setAdditional("");
    state().setSlotHeroTower(1, cHeroTowerProperties(0, 0.0f, 0, 1, nullptr));
    state().setGameMoney(1000);
    cTowersBarV1 bar;
    ASSERT_NE(bar.getHeroSlots(), nullptr);
    ASSERT_EQ(bar.countFilledHeroSlots(), 1);
    // One filled slot: it sits at the start position (500, 500).
    press(540, 540);
    EXPECT_EQ(input(bar), -1);
    EXPECT_EQ(state().getSelectedSlot(), -1);
    move(540, 500);
    bool hero = false;
    int kind = input(bar, &hero);
    for (int i = 0; kind == -1 && i < 3; ++i)
        kind = input(bar, &hero);
    EXPECT_EQ(kind, 0);
    EXPECT_TRUE(hero);
    EXPECT_EQ(bar.getPressedShopNumber(), 0);
    release(540, 500);
    for (int i = 0; i < 30; ++i)
        input(bar);
    EXPECT_TRUE(bar.isReady());

    // An open buy dialog stops the drags.
    EXPECT_FALSE(bar.isDialogShown());
    bar.getHeroSlots()->requestPurchase(false, 10, 0);
    EXPECT_FALSE(bar.isReady());
    EXPECT_TRUE(bar.isDialogShown());
}

TEST_F(HeroSlotsTest, DeckSlotHintLeadsToTheSlotForSaleUntilItIsBought)
{
    cTutorialManager* tutorials = getTutorialManager();
    ASSERT_NE(tutorials, nullptr);
    setAdditional("");
    fill(1, 0);
    state().setHeroCollection(true);
    cHeroSlots slots(root(heroBar(2, 1, "<a price_stars=\"30\"/>")));
    // Every usable slot is filled and one is for sale: the hint comes at its first step and the
    // slot for stars glows.
    slots.processInput(kStep);
    cTutorial* hint = tutorials->getTutorial(4);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getStep(), 1);
    auto* sale = dynamic_cast<cHeroTowerSlotAdditional*>(slots.getViews().getObject(2));
    ASSERT_NE(sale, nullptr);
    sale->update(kStep);
    ASSERT_NE(sale->getGlow(), nullptr);
    EXPECT_TRUE(sale->getGlow()->isEnabled());

    state().setStars(30);
    slots.requestPurchase(true, 30, 0);
    slots.getBuyByStars()->buy();
    EXPECT_EQ(state().getStars(), 0);
    EXPECT_TRUE(tutorials->isDone(4));
}

namespace
{
    class ThreeSlotBarTest : public HeroSlotsTest
    {
    protected:
        ThreeSlotBarTest() { m_barFile = "<bar><worlds><world world_number=\"0\"><slots><a/><b/><c/></slots></world></worlds></bar>"; }
    };
}

TEST_F(ThreeSlotBarTest, ThirdTowerSlotGlowsAtTheFirstHintsSecondStep)
{
    setTutorialMaker(1, [](Engine::iXML* config) -> cTutorial* { return new cTutorial(1, config); });
    cTutorialManager* tutorials = getTutorialManager();
    tutorials->setEnabled(1, true);
    cTutorial* hint = tutorials->createTutorial(1);
    ASSERT_NE(hint, nullptr);
    cTowersBarV1 bar;
    ASSERT_NE(bar.getTowerSlot(2), nullptr);
    for (const int stepOfHint : {1, 2, 3})
    {
        hint->setStep(stepOfHint);
        bar.processInput(kStep, nullptr);
        EXPECT_EQ(bar.getTowerSlot(2)->getOwnGlow()->isEnabled(), stepOfHint == 2) << stepOfHint;
        EXPECT_FALSE(bar.getTowerSlot(1)->getOwnGlow()->isEnabled());
    }
    tutorials->removeTutorial(1);
    bar.processInput(kStep, nullptr);
    EXPECT_FALSE(bar.getTowerSlot(2)->getOwnGlow()->isEnabled());
    setTutorialMaker(1, nullptr);
}

TEST_F(HeroDragTest, DoneReloadsTheDeckOnlyWhenTheCollectionChanged)
{
    for (const bool changed : {false, true})
    {
        SCOPED_TRACE(changed);
        setAdditional("");
        fill(1, 0);
        cTowersBarV1 bar;
        ASSERT_EQ(bar.getHeroSlots()->getDeck()[0].m_kind, 0);
        bar.setHeroCollection(true);
        // A tower went into the slot during the collection; the manager reports the change.
        fill(1, 1);
        m_towers->refreshTowerConfigs();
        if (!changed)
            m_towers->addTower(tower(300.0f, 0));
        m_towers->refreshTowerConfigs();
        ASSERT_EQ(m_towers->hasNoTowersLeft(), changed);
        backPressed = true;
        input(bar);
        EXPECT_FALSE(bar.isHeroCollection());
        EXPECT_TRUE(state().isResumedFromSave());
        EXPECT_EQ(bar.getHeroSlots()->getDeck()[0].m_kind, changed ? 1 : 0);
        m_towers->clear();
    }
}

// The deck changed outside the bar during the battle (the shop's collection opened over it): the
// bar's reload shows the hero that came into an empty slot and hides the slot it left.
TEST_F(HeroDragTest, TheBarsReloadShowsTheDeckAsTheGameStateNowHoldsIt)
{
    setAdditional("");
    fill(1, 0);
    cTowersBarV1 bar;
    cHeroSlots* slots = bar.getHeroSlots();
    ASSERT_NE(slots->getSlotView(2), nullptr);
    ASSERT_FALSE(slots->getSlotView(2)->isVisible());
    state().setSlotHeroTower(2, state().getSlotHeroTower(1));
    state().setSlotHeroTower(1, cHeroTowerProperties());
    bar.loadHeroSlots();
    EXPECT_EQ(slots->getDeck()[1].m_kind, 0);
    ASSERT_NE(slots->getSlotView(1), nullptr);
    EXPECT_FALSE(slots->getSlotView(1)->isVisible()) << "the slot it left";
    ASSERT_NE(slots->getSlotView(2), nullptr);
    EXPECT_TRUE(slots->getSlotView(2)->isVisible()) << "the slot it came into";
    EXPECT_EQ(slots->getSlotView(2)->getTower(), &state().getSlotHeroTower(2));
}

TEST_F(HeroDragTest, BattleCommandersGoBackToTheirDeckSlots)
{
    setAdditional("");
    cCommander fresh;
    fresh.m_kind = 1;
    fresh.m_level = 1;
    fresh.m_owner.m_fuid = "friend_3";
    state().setSlotHeroTower(2, cHeroTowerProperties(0, 0.0f, 0, 1, &fresh));
    cCommander trained = fresh;
    trained.m_level = 6;
    cCommandersStore& store = state().getCommandersStore();
    const unsigned first = 0;
    store.insertCommander(&first, trained);
    store.startBattle();
    ASSERT_EQ(store.getAssignedInBattle().size(), 1u);

    cTowersBarV1 bar;
    bar.restoreBattleCommanders();
    EXPECT_EQ(state().getSlotHeroTower(2).m_commander.m_level, 6u);
    EXPECT_EQ(bar.getHeroSlots()->getDeck()[1].m_commander.m_level, 6u);
    EXPECT_TRUE(store.getAssignedInBattle().empty());
}
