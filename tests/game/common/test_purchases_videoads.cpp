// The purchases catalogue read from its file, and the video-ad manager paying its configured
// reward.
#include "progressfixture.h"
#include "recordingnotices.h"

#include "common/mopubmanager.h"
#include "common/purchases.h"

using progresstest::cRecordingNotices;
using progresstest::ProgressTest;

// Covers what the catalogue does with repeated, unknown and incomplete entries, for the packs and
// then for the groups that map one pack to another.
TEST_F(ProgressTest, PurchasesCatalogueReadsPacksAndGroups)
{
    dataFile("common/purchases.xml",
             "<p><payments>"
             "<a purchase_key=\"coins_s extra\" currency=\"coins\" amount=\"500\" default_price=\"$0.99\"/>"
             "<b purchase_key=\"stars_s\" currency=\"stars\" amount=\"20\"/>"
             "<c purchase_key=\"odd\" currency=\"Stars\"/>"
             "<d purchase_key=\"stars_s\" currency=\"coins\" amount=\"99\"/>"
             "</payments><groups>"
             "<g group=\"swap\"><m src=\"coins_s\" dst=\"stars_s\"/><m src=\"coins_s\" dst=\"last\"/></g>"
             "<g group=\"other\"><m src=\"x\" dst=\"y\"/></g><g group=\"other\"><m src=\"z\" dst=\"w\"/></g>"
             "</groups></p>");
    startServices();
    cPurchases purchases;

    struct sCase { const char* key; int currency; int amount; const wchar_t* price; };
    for (const sCase& c : {sCase{"coins_s", 2, 500, L"$0.99"},  // the key is the first word
                           sCase{"stars_s", 1, 20, L""},        // the first entry of a key stays
                           sCase{"odd", 2, 1, L""},             // "Stars" is not "stars"; no amount is 1
                           sCase{"unknown", 2, 1, L""}})        // an unknown key is added with the defaults
    {
        // Looking up a key is not a pure read: the unknown one is added to the catalogue, which
        // the count below relies on.
        const sPurchaseInfo info = purchases.getPurchase(c.key);
        EXPECT_EQ(info.m_currency, c.currency) << c.key;
        EXPECT_EQ(info.m_amount, c.amount) << c.key;
        EXPECT_EQ(info.m_priceText, c.price) << c.key;
        EXPECT_EQ(info.m_bonusAmount, 0) << "no bonus action without the actions store";
    }
    // The list starts with a foreign entry that must not be counted. The file has four elements
    // but three different keys; together with the key added by the lookup above that makes 4.
    std::list<std::pair<std::string, sPurchaseInfo>> list{{"stale", {}}};
    EXPECT_EQ(purchases.listPurchases(list), 4u);
    EXPECT_EQ(list.back().first, "unknown");
    purchases.addPurchase("odd", sPurchaseInfo{L"x", L"", 1, 7, 0});
    EXPECT_EQ(purchases.getPurchase("odd").m_amount, 1) << "an existing entry stays";

    EXPECT_EQ(purchases.getGroupTarget("coins_s", "swap"), "last") << "a repeated src takes the last dst";
    EXPECT_EQ(purchases.getGroupTarget("stars_s", "swap"), "stars_s") << "a key the group does not map";
    // The second element named other replaces the first as a whole and is not merged with it, so x
    // has no target any more and comes back as itself.
    EXPECT_EQ(purchases.getGroupTarget("x", "other"), "x") << "a repeated group keeps its last element";
    EXPECT_EQ(purchases.getGroupTarget("z", "other"), "w");
    EXPECT_EQ(purchases.getGroupTarget("coins_s", "none"), "coins_s");
}

TEST_F(ProgressTest, PurchasesCatalogueOfTheDefaultContentAndWithoutAFile)
{
    dataFile("common/purchases.xml", qmtest::readFile(qmtest::sourcePath("../data/common/purchases.xml")));
    startServices();
    {
        // The catalogue lives in its own block so that it is gone before the services stop.
        cPurchases purchases;
        std::list<std::pair<std::string, sPurchaseInfo>> list;
        EXPECT_GE(purchases.listPurchases(list), 4u);
        EXPECT_EQ(purchases.getPurchase("stars_pack_small").m_currency, 1);
        EXPECT_EQ(purchases.getGroupTarget("coins_pack_small", "coins_to_stars"), "stars_pack_small");
    }
    stopServices();
    dataFile("common/purchases.xml", "");
    startServices();
    cPurchases empty;
    std::list<std::pair<std::string, sPurchaseInfo>> list;
    // The count is taken first, because the lookup after it would add an entry.
    EXPECT_EQ(empty.listPurchases(list), 0u);
    EXPECT_EQ(empty.getPurchase("any").m_amount, 1);
}

// Each case runs the whole path from the file through one shown video to the balances and the
// notices. A reward of 0 pays nothing and sends no notice.
TEST_F(ProgressTest, VideoAdRewardFollowsItsFile)
{
    struct sCase { const char* file; int stars; int coins; size_t notices; float lives; };
    for (const sCase& c : {sCase{"<m currency=\"2\" count_reward=\"5\" count_lives=\"3\"/>", 0, 5, 1, 3.0f},
                           sCase{"<m currency=\"1\" count_reward=\"0\"/>", 0, 0, 0, 1.0f},
                           sCase{"<m count_reward=\"4\"/>", 0, 0, 0, 1.0f},  // no currency: nothing paid
                           sCase{"", 1, 0, 1, 1.0f}})                        // no file: one star
    {
        dataFile("common/mopub_manager.xml", c.file);
        cGameState& state = loadState();
        // The coins are compared with the balance after loading, so the case holds whatever the
        // start amount is. The stars are compared directly and rely on a start of 0.
        const int coins = state.getCoins();
        cRecordingNotices notices;
        {
            cMopubManager videos;
            // The manager registers itself as the single instance, and constructing a second one
            // while it lives throws. The first stays usable, as the calls below show.
            EXPECT_THROW(cMopubManager(), Engine::cString<char>) << "one manager at a time";
            ASSERT_TRUE(videos.isVideoReady());
            ASSERT_TRUE(videos.showVideo("LevelEnd"));
            // The reward is paid in this call; ending the show and refreshing afterwards must not
            // pay it again, which the single notice confirms.
            videos.giveReward();
            videos.endShow();
            videos.refresh();
            EXPECT_EQ(videos.getCountLives(), c.lives) << c.file;
        }
        // Leaving the block destroyed the manager, which also cleared the instance. The next round
        // depends on this, or its constructor would throw.
        EXPECT_EQ(cMopubManager::getInstance(), nullptr);
        EXPECT_EQ(state.getStars(), c.stars) << c.file;
        EXPECT_EQ(state.getCoins() - coins, c.coins) << c.file;
        EXPECT_EQ(notices.m_notified.size(), c.notices) << c.file;
        // State and services stop in every round so that the next one starts from its own file and
        // fresh balances.
        stopState();
        stopServices();
    }
}
