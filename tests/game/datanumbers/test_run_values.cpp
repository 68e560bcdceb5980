// The damaged values that were shown to break the game, each read by the game's own reader in
// the running game from its file: a rate that made a star worth nothing or a negative amount, a
// zoom that emptied the battlefield, a sale cost or friend's bonus that took stars instead of
// giving them, a world number that asked for gigabytes. Each row checks the sound outcome.
#include "../shell/shelltestkit.h"

#include "numericattributes.h"
#include "sweeprunners.h"

#include "common/appsettings.h"
#include "common/commander.h"
#include "common/gameconfig.h"
#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "common/shellstate.h"
#include "common/tutorialmanager.h"
#include "common/worldtable.h"
#include "game/currencyconversion.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
    using namespace shelltest;
    using namespace datanumbers;

    // Going through a mission's start is how the damaged game.xml comes into use; the zoom row
    // runs this alone, the rate row runs it before it converts.
    void readLayout()
    {
        runMissionStart(0, 0);
    }

    // The rate is checked in both directions, since a bad one can spoil either: one star that
    // converts to 0 money or less fails, and so does a 1000 money price that comes to 0 stars.
    void expectSoundRates()
    {
        readLayout();
        expectWithinInt(convertCurrency(kCurrencyStars, kCurrencyMoney, 1), "one star in money");
        EXPECT_GE(convertCurrency(kCurrencyStars, kCurrencyMoney, 1), 1) << "a star is worth some money";
        expectWithinInt(convertCurrency(kCurrencyMoney, kCurrencyStars, 1000), "1000 money in stars");
        EXPECT_GE(convertCurrency(kCurrencyMoney, kCurrencyStars, 1000), 1) << "a tower of 1000 money costs stars";
    }

    void expectSoundSaleCosts()
    {
        cCommander::loadConfig();
        for (unsigned level = 0; level < 40; ++level)
            expectWithinInt(cCommander::getSaleCost(level), "a hero's sale cost");
    }

    // The settings are read again first; without that the bonus checked would be the one left by
    // the previous value.
    void expectSoundFriendBonus()
    {
        readAppSettings();
        expectWithinInt(getAppSettings().newFriendBonus, "the new friend's bonus");
    }

    // The config object is replaced before the table is loaded and the screen run, so both work
    // from the new world number. A null state ends only this helper, not the test's loop.
    void expectSoundWorldTable()
    {
        delete cGameConfig::getInstance();
        new cGameConfig();
        cGameState* state = getGameState();
        ASSERT_NE(state, nullptr);
        loadWorldTable(state);
        runScreen(kModeSelection);
        for (int index = 0; index < getWorldTableSize(); ++index)
            expectWithinInt(state->getWorldScore(getWorldNumber(index)), "a world's score");
        // A world number of 1000000000 used as a size would give a billion scores; this bound
        // catches that.
        EXPECT_LE(state->getWorldScores().size(), 4096u) << "the scores are held to the worlds there can be";
    }

    class RunValues : public ShellTest
    {
    };

    TEST_F(RunValues, EachValueThatBrokeTheGameIsReadToASoundOutcome)
    {
        struct sRow
        {
            const char* file;
            const char* attribute;
            // Text, so that a row can hold numbers no int can: 2147483648 is one past the largest
            // int, and 4294967295 is what -1 becomes in 32 unsigned bits.
            std::vector<const char*> values;
            std::function<void()> check;
        };
        // The camera's check is runMissionStart's own.
        const std::vector<sRow> rows = {
            {"game/game.xml", "stars_to_money", {"0", "-1", "1e30"}, expectSoundRates},
            {"game/game.xml", "zoom_in_factor", {"0", "-1"}, readLayout},
            {"game/commanders.xml", "cost", {"4294967295", "-1", "2147483648"}, expectSoundSaleCosts},
            {"common/app_settings.xml", "new_friend_bonus", {"-5", "2147483648"}, expectSoundFriendBonus},
            {"game/game_configs.xml", "world_number", {"1000000000"}, expectSoundWorldTable},
        };
        const std::string folder = m_dir + "/home/quillmarch/profiles/";
        qmtest::writeFile(folder + "profiles.xml", kTesterProfiles);
        qmtest::writeFile(folder + "00000001.xml", kTesterProperties);
        ASSERT_NO_FATAL_FAILURE(startToMainMenu());
        if (cTutorialManager* tutorials = getTutorialManager())
            for (int id = 0; id < 32; ++id)
                tutorials->setEnabled(id, false);
        for (const sRow& row : rows)
        {
            const std::string path = m_app + "data/" + row.file;
            const std::string original = qmtest::readFile(path);
            const std::vector<sNumericAttribute> attributes = findNumericAttributes(original);
            const sNumericAttribute* attribute = nullptr;
            // The first attribute of that name in the list is taken; the pointer leads into
            // attributes, which must stay unchanged while the row runs.
            for (const sNumericAttribute& candidate : attributes)
                if (!attribute && candidate.name == row.attribute)
                    attribute = &candidate;
            ASSERT_NE(attribute, nullptr) << row.file << " holds no " << row.attribute;
            dropDocument(row.file, false);
            for (const char* value : row.values)
            {
                SCOPED_TRACE(std::string(row.file) + " " + row.attribute + "=" + value);
                // Each value goes into the original text, not the previously damaged one, so just
                // one number is wrong at a time.
                ASSERT_TRUE(qmtest::writeFile(path, withValue(original, *attribute, value)));
                row.check();
                expectBalancesHeld();
                dropDocument(row.file, true);
            }
            ASSERT_TRUE(qmtest::writeFile(path, original));
            // The check must also pass on the restored file, and this replaces what the damaged
            // values left: the zoom row shares game.xml with the rate row before it.
            row.check();
            dropDocument(row.file, true);
        }
    }
}
