// Numbers of the data files at and past their ends (a damaged or edited file), each read by the
// game's own reader from its file and held where its use stays sound: no price or bonus below 0
// or near the int's end, no world number that sizes a list, no level past the tables.
#include "progressfixture.h"

#include "common/bonusactionsaccess.h"
#include "common/commander.h"
#include "common/commandertables.h"
#include "common/purchases.h"

#include <climits>
#include <functional>

using progresstest::ProgressTest;

namespace
{
    // The most a price, reward or bonus in stars or coins is read as.
    constexpr unsigned kMostAmount = 1000000;

    std::string commanders(const char* cost, const char* level)
    {
        return std::string("<c><sale_costs><a cost=\"") + cost + "\"/></sale_costs>"
               "<levels><a experience=\"0\"/><b experience=\"100\"/></levels>"
               "<skills><s name=\"x\" start_value=\"1\" per_level_bonus=\"1\" required=\"" + level + "\" max_level=\"" + level + "\"/></skills>"
               "<bots_costs><b id=\"bot\" price=\"10\" type=\"2\"><start_values experience=\"5\"><levels><l start_level=\"" + level +
               "\"/></levels></start_values></b></bots_costs></c>";
    }

    float s_bonusPercent = 0.0f;
    float bonusPercent(int)
    {
        return s_bonusPercent;
    }
}

TEST_F(ProgressTest, DamagedDataNumbersAreHeldWhereTheyAreRead)
{
    struct sCase
    {
        const char* what;
        const char* file;
        std::string bytes;
        std::function<void(cGameState&)> check;
    };
    // A sale's price as a hero's seller is paid it: never below 0, never carrying stars to the end.
    auto saleCost = [](unsigned expected) {
        return [expected](cGameState& state) {
            cCommander::loadConfig();
            EXPECT_EQ(cCommander::getSaleCost(0), expected);
            state.setStars(5);
            state.addCurrency(1, static_cast<int>(cCommander::getSaleCost(0)));
            EXPECT_EQ(state.getStars(), 5 + static_cast<int>(expected));
            cCommander::clearConfig();
        };
    };
    // Levels of the skill and the bot held to what the tables can hold.
    auto levels = [](unsigned expected) {
        return [expected](cGameState&) {
            cCommander::loadConfig();
            const sCommanderSkill skill = cCommander::getSkill(0);
            EXPECT_EQ(skill.m_required, expected);
            EXPECT_EQ(skill.m_maxLevel, expected);
            ASSERT_EQ(getCommanderTables().m_botCosts.size(), 1u);
            EXPECT_EQ(getCommanderTables().m_botCosts[0].m_startLevels, std::vector<unsigned>{expected});
            cCommander::clearConfig();
        };
    };
    auto friendBonus = [](unsigned expected) {
        return [expected](cGameState&) { EXPECT_EQ(getAppSettings().newFriendBonus, expected); };
    };
    // The selection screen asks for the world's score: the list grows to the number.
    auto worldNumber = [](unsigned expected) {
        return [expected](cGameState& state) {
            EXPECT_EQ(state.getGameConfig()->getWorldNumber(0), expected);
            EXPECT_EQ(state.getWorldScore(static_cast<int>(state.getGameConfig()->getWorldNumber(0))), 0);
        };
    };
    // The pack's amount and the promotion's bonus on it.
    auto purchase = [](float percent, int amount, int bonus) {
        return [=](cGameState&) {
            s_bonusPercent = percent;
            setBonusPercentSource(&bonusPercent);
            cPurchases purchases;
            const sPurchaseInfo info = purchases.getPurchase("pack");
            setBonusPercentSource(nullptr);
            EXPECT_EQ(info.m_amount, amount);
            EXPECT_EQ(info.m_bonusAmount, bonus);
        };
    };
    auto pack = [](const char* amount) {
        return std::string("<p><payments><a purchase_key=\"pack\" currency=\"stars\" amount=\"") + amount + "\"/></payments></p>";
    };
    const std::string settings = "<s><some_service_settings new_friend_bonus=\"";
    const std::string configs = "<g><worlds><w world_number=\"";

    const sCase cases[] = {
        {"sale cost 2^32-1", "game/commanders.xml", commanders("4294967295", "1"), saleCost(kMostAmount)},
        {"sale cost -1", "game/commanders.xml", commanders("-1", "1"), saleCost(0)},
        {"sale cost 2^31", "game/commanders.xml", commanders("2147483648", "1"), saleCost(kMostAmount)},
        {"sale cost 50", "game/commanders.xml", commanders("50", "1"), saleCost(50)},
        {"levels 2^32-1", "game/commanders.xml", commanders("0", "4294967295"), levels(100)},
        {"levels -1", "game/commanders.xml", commanders("0", "-1"), levels(0)},
        {"friend bonus -5", "common/app_settings.xml", settings + "-5\"/></s>", friendBonus(0)},
        {"friend bonus 2^31", "common/app_settings.xml", settings + "2147483648\"/></s>", friendBonus(kMostAmount)},
        {"friend bonus 5", "common/app_settings.xml", settings + "5\"/></s>", friendBonus(5)},
        {"world number 1e9", "game/game_configs.xml", configs + "1000000000\"/></worlds></g>", worldNumber(999)},
        {"world number -1", "game/game_configs.xml", configs + "-1\"/></worlds></g>", worldNumber(0)},
        {"pack 2^31-1, bonus 1e30 %", "common/purchases.xml", pack("2147483647"), purchase(1e30f, kMostAmount, 10 * kMostAmount)},
        {"pack 100, bonus -50 %", "common/purchases.xml", pack("100"), purchase(-50.0f, 100, 0)},
        {"pack -5, bonus 50 %", "common/purchases.xml", pack("-5"), purchase(50.0f, 0, 0)},
        {"pack 100, bonus 50 %", "common/purchases.xml", pack("100"), purchase(50.0f, 100, 50)},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        stopState();
        stopServices();
        resetAppSettings();
        dataFile(c.file, c.bytes);
        cGameState& state = loadState();
        c.check(state);
        dataFile(c.file, qmtest::readFile(qmtest::sourcePath(std::string("../data/") + c.file)));
    }
}
