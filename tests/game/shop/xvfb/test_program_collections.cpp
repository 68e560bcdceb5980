// The game program on the X display of its own, on a first profile whose hero collection
// holds hero towers (written into the profile as a won mission's collection leaves them), in the
// shop's collections tab opened from the selection screen:
// - one hero dragged into the deck's free slot, the second slot bought for stars and the other
//   hero moved into it with "move": the next battle's towers bar has both heroes;
// - one hero dragged into the deck, a commander bought in the invite view that the commanders
//   list's invite slot opens, and dragged onto that hero: the next battle's hero slot shows the
//   hero with the commander.
#include "menuprogram.h"

#include "common/herotowerproperties.h"

#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

namespace
{
    // The profile's properties with that many heroes in the collection and the balances.
    void giveCollectedHeroes(const std::string& path, int heroes, int stars, int coins)
    {
        std::vector<tProperty> properties{intProperty("hero_towers_in_collection", heroes), intProperty("hero_towers_in_collection_additional", heroes),
                                          intProperty("stars", stars), intProperty("coins", coins)};
        for (int i = 0; i < heroes; ++i)
        {
            cHeroTowerProperties hero(i, 0.0f, 0, 0, nullptr);
            properties.emplace_back("hero_towers_in_collection_" + std::to_string(i) + "_slot", hero.toString(), "String");
        }
        setProperties(path, properties);
    }

    // A press, a pull out of the list (the list carries the item only when a frame sees the pull
    // past its 10 pixels and still inside the item: one step of 16 straight up, held until the
    // list says it carries), a move to the target and, once the dragged picture rests over the
    // target (a frame has taken the pointer there, and the drop goes where it is drawn), the release.
    void dragGame(const sWindowBox& box, int fromX, int fromY, int toX, int toY)
    {
        const std::string shot = qmtest::caseDir() + "/drag.ppm";
        windowtest::sPicture before;
        ASSERT_TRUE(windowtest::takeScreenshot(shot, before));
        auto at = [&](int x, int y) { return std::vector<std::string>{"mousemove", std::to_string(box.x + x * box.width / 960), std::to_string(box.y + y * box.height / 640)}; };
        xdotool(at(fromX, fromY));
        const size_t downs = countInTrace("input: pointer down");
        xdotool({"mousedown", "1"});
        ASSERT_TRUE(waitUntil([&] { return countInTrace("input: pointer down") > downs; }, 60s)) << "no frame took the press";
        const size_t carried = countInTrace("guiExtendedList: item ");
        xdotool(at(fromX, fromY - 16));
        EXPECT_TRUE(waitUntil([&] { return countInTrace("guiExtendedList: item ") > carried; }, 60s)) << "the list never carried the item";
        xdotool(at(toX, toY));
        // The picture hangs from the pointer by its top left corner; the button is let go even
        // when it never shows, so that no later click finds it held.
        constexpr int kSide = 40;
        const int x0 = toX, y0 = toY, x1 = toX + kSide, y1 = toY + kSide;
        windowtest::sPicture over;
        EXPECT_TRUE(settledIn(box, 960, 640, x0, y0, x1, y1, shot, over, [&](const windowtest::sPicture& picture) {
            return differingIn(box, 960, 640, before, picture, x0, y0, x1, y1) > kSide * kSide / 2;
        })) << "the dragged picture never rested over " << toX << "," << toY;
        const size_t ups = countInTrace("input: pointer up");
        xdotool({"mouseup", "1"});
        ASSERT_TRUE(waitUntil([&] { return countInTrace("input: pointer up") > ups; }, 60s)) << "no frame took the release";
    }

    // Play leads to the selection screen; its shop button (760,576, 180 x 56) opens the shop,
    // whose collections tab lies at (450,80, 120 x 44).
    void openCollectionsTab(sRun& run)
    {
        ASSERT_TRUE(play(run, " --- Precaching resources for mode: 2")) << run.text();
        ASSERT_TRUE(run.traced("world selector: world index 1,")) << run.text();
        ASSERT_TRUE(run.traced(inputGoesTo(2))) << run.text();
        clickGame(run.box, 760 + 90, 576 + 28);
        ASSERT_TRUE(run.traced(" --- Precaching resources for mode: 4")) << run.text();
        ASSERT_TRUE(run.traced(appeared("cShopExtendedView"))) << run.text();
        // The tab shows its commanders list anew.
        const size_t lists = run.count("commanders list: ");
        clickGame(run.box, 450 + 60, 80 + 22);
        ASSERT_TRUE(run.tracedTimes("commanders list: ", lists + 1)) << run.text();
    }

    // The shop's close (back to the selection screen; the shop saves the profile as it goes),
    // then the first world, its first mission and the goals view's accept: the battle starts.
    void closeShopAndStartTheFirstMission(sRun& run)
    {
        clickGame(run.box, 40 + 60, 570 + 22);
        ASSERT_TRUE(run.traced(" --- The shop is closed, back to mode: 2")) << run.text();
        ASSERT_TRUE(run.tracedTimes(inputGoesTo(2), 2)) << run.text();
        ASSERT_NO_FATAL_FAILURE(startFirstMissionFromSelection(run));
    }
}

TEST(CollectionsProgramOnX, TwoCollectedHeroesGoIntoTheDeckAndTheNextBattlesHeroSlots)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);
    std::string properties;
    ASSERT_NO_FATAL_FAILURE(makeFirstProfile(home, properties));
    ASSERT_NO_FATAL_FAILURE(giveCollectedHeroes(properties, 2, 40, 0));

    sRun run;
    ASSERT_NO_FATAL_FAILURE(start(run, "second", home));
    ASSERT_NO_FATAL_FAILURE(openCollectionsTab(run));

    // The collection's first hero into the deck's free slot; the next slot bought for 30 stars;
    // the other hero selected (its invite view closed) and moved.
    dragGame(run.box, 108, 198, 108, 338);
    ASSERT_TRUE(run.traced("hero deck: 1 slots, 1 with a hero")) << run.text();
    clickGame(run.box, 218, 338);
    ASSERT_TRUE(run.traced("hero deck: 2 slots, 1 with a hero")) << run.text();
    clickGame(run.box, 108, 198);
    // A hero without a commander opens the invite view over the page: its close button.
    ASSERT_TRUE(run.traced(appeared("cInviteView"))) << run.text();
    clickGame(run.box, 160 + 500 + 60, 80 + 12 + 22);
    ASSERT_TRUE(run.traced("cInviteView: closed")) << run.text();
    clickGame(run.box, 420 + 90, 310 + 28);
    ASSERT_TRUE(run.traced("hero deck: 2 slots, 2 with a hero")) << run.text();

    ASSERT_NO_FATAL_FAILURE(closeShopAndStartTheFirstMission(run));
    EXPECT_NE(run.text().find("cMissionScreen: 2 hero slots, 2 with a hero"), std::string::npos) << run.text();
    stop(run);
}

TEST(CollectionsProgramOnX, ACommanderBoughtInTheInviteViewRidesTheDeckHeroIntoTheNextBattle)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);
    std::string properties;
    ASSERT_NO_FATAL_FAILURE(makeFirstProfile(home, properties));
    // Coins for the first bot (150) besides the invite view's first-time bonus.
    ASSERT_NO_FATAL_FAILURE(giveCollectedHeroes(properties, 1, 0, 200));

    sRun run;
    ASSERT_NO_FATAL_FAILURE(start(run, "second", home));
    ASSERT_NO_FATAL_FAILURE(openCollectionsTab(run));
    ASSERT_TRUE(run.traced("commanders list: 0 commanders []")) << run.text();

    // The collected hero into the deck's free slot.
    const std::string deckWithTheHero = "hero deck: 1 slots, 1 with a hero";
    dragGame(run.box, 108, 198, 108, 338);
    ASSERT_TRUE(run.traced(deckWithTheHero)) << run.text();

    // The commanders list holds only its invite slot: it opens the invite view, which pays its
    // first-time bonus; the first card's bot is bought with "buy_btn" (the view is 640 x 480 in
    // the middle of the screen).
    clickGame(run.box, 108, 480);
    ASSERT_TRUE(run.traced("invite view: first-time bonus of 100 coins paid")) << run.text();
    ASSERT_TRUE(run.traced(appeared("cInviteView"))) << run.text();
    clickGame(run.box, 160 + 90 + 90, 80 + 400 + 28);
    ASSERT_TRUE(run.traced("invite view: bot bot_1 bought (its commander joins)")) << run.text();
    ASSERT_TRUE(run.traced("commanders list: 1 commanders [bot_1]")) << run.text();
    // The view hides itself after the purchase.
    ASSERT_TRUE(run.traced("cInviteView: closed")) << run.text();

    // The new commander (the list's first item) dragged onto the deck's hero: the deck shows
    // its hero anew and the list is empty again.
    const size_t emptied = run.count("commanders list: 0 commanders []");
    const size_t decks = run.count(deckWithTheHero);
    dragGame(run.box, 108, 480, 108, 338);
    ASSERT_TRUE(run.tracedTimes(deckWithTheHero, decks + 1, 20s)) << run.text();
    ASSERT_TRUE(run.tracedTimes("commanders list: 0 commanders []", emptied + 1, 20s)) << run.text();

    ASSERT_NO_FATAL_FAILURE(closeShopAndStartTheFirstMission(run));
    EXPECT_NE(run.text().find("cMissionScreen: hero slot 1 shows kind 0 with commander \"bot_1\""), std::string::npos) << run.text();
    stop(run);
}
