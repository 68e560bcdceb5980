// The profile sweep's rich profile and its uses in the running game.
#include "profilesweep.h"
#include "sweeprunners.h"

#include "common/commander.h"
#include "common/commandersstore.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "common/shellstate.h"
#include "events/seasonalmanagers.h"
#include "messagecenter/messagecenter.h"
#include "shop/collection/collectionseditview.h"
#include "ui/templatedialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>

namespace datanumbers
{
    void enrichProfile(cGameState& state)
    {
        state.setCoins(kRichCoins);
        state.setStars(kRichStars);
        state.setTrainingPoints(7);
        // The counts agree with one another: two unlocked worlds, four missions in each and eight
        // missions finished. A change to either loop's bound needs the matching counts changed
        // too.
        for (int world = 0; world < 2; ++world)
        {
            // World 0 gets 500 and world 1 gets 880.
            state.setWorldScore(world, 500 + world * 380);
            state.setInt(formatProfileKey1(17, world), 9);
            state.setInt(formatProfileKey1(kKeyWorldMissionsCount, world), 4);
            for (int mission = 0; mission < 4; ++mission)
            {
                state.setInt(formatProfileKey2(kKeyMissionStars, world, mission), 3);
                state.setInt(formatProfileKey2(kKeyMissionState, world, mission), 2);
                state.setInt(formatProfileKey2(22, world, mission), 120 + mission);
            }
            for (int kind = 0; kind < 4; ++kind)
                state.setInt(formatProfileKey3(kKeyTowerMaxSubLevel, world, kind, 0), 2);
            state.setInt(formatProfileKey3(kKeyBaseUpgradeLevel, world, 0, 0), 1);
        }
        state.setInt(getProfileKeyName(kKeyUnlockedWorlds), 2);
        state.setInt("finish_missions_count", 8);
        state.setInt(getProfileKeyName(kKeySecurityStrikeUsedCount), 2);
        state.setInt("new_packs_already_shown", 1);
        for (const char* supply : {"autorepairs", "ressurections", "securitystrikes", "godhands", "freeze", "level_up_to_max"})
            state.setInt(supply, 3);
        // The heroes: two in the deck, one in the collection, a commander in the store.
        cFriendInfo owner;
        // The id and name are set before the owner's address goes to the commander's constructor,
        // so the constructor sees them filled.
        owner.m_fuid = "3_owner";
        owner.m_name = "Friend";
        const cCommander commander(&owner);
        state.getCommandersStore().insertCommander(nullptr, commander);
        // This hero is given the commander just stored; the other two get null, so the profile
        // holds heroes of both forms.
        state.setSlotHeroTower(1, cHeroTowerProperties(2, 0.0f, 0, 1, &commander));
        state.setSlotHeroTower(2, cHeroTowerProperties(1, 0.0f, 0, 0, nullptr));
        state.insertCollectionHeroTower(0, cHeroTowerProperties(0, 0.0f, 0, 2, nullptr));
        // The seasons and the tournament.
        state.setInt("HALLOWEEN_2014_PUMPKINS_COUNT", 25);
        state.setInt("HALLOWEEN_2014_STARTED", 1);
        state.setInt("NEWYEAR_2015_GIFTS_COUNT", 10);
        state.setInt("NEWYEAR_2015_STARTED", 1);
        state.setInt("last_tournament_period_number", 3);
        state.setInt("last_tournament_type_number", 1);
        state.setInt("last_tournament_party_number", 4);
        state.setInt("last_tournament_rank_number", 5);
        state.setInt("last_tournament_mission_number", 2);
        state.setInt("friends_count", 2);
    }

    std::vector<sProfileEntry> findNumericEntries(const std::string& text)
    {
        std::vector<sProfileEntry> entries;
        // The pattern wants n, v and t in this order with one space between them; an entry written
        // otherwise is passed over. It is static so that the expression is compiled once.
        static const std::regex entry("<p n=\"([^\"]*)\" v=\"([^\"]*)\" t=\"([^\"]*)\"");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
        {
            const std::string type = (*it)[3];
            // The declared type decides, not the value's characters, so a string that happens to
            // hold digits is left out.
            if (type == "String" || type == "Bool")
                continue;
            sProfileEntry found;
            found.name = (*it)[1];
            // Positions count from the start of the whole text, not from the previous match. With
            // <p n="coins" v="4321" at the start of the text, the value runs from 16 up to 20.
            found.valueBegin = static_cast<size_t>(it->position(2));
            found.valueEnd = found.valueBegin + static_cast<size_t>(it->length(2));
            entries.push_back(found);
        }
        return entries;
    }

    std::string withEntryValue(const std::string& text, const sProfileEntry& entry, const std::string& value)
    {
        // The entry must have been found in this same text. The value goes in as it is, without
        // escaping, so it must not hold a quote or other markup.
        return text.substr(0, entry.valueBegin) + value + text.substr(entry.valueEnd);
    }

    const std::vector<std::string>& profileValues()
    {
        static const std::vector<std::string> values = {"-2147483648", "2147483647", "-1", "0", "many"};
        return values;
    }

    namespace
    {
        // A copy of both balances at one moment, which later changes in the game do not touch.
        struct sBalances
        {
            int stars = 0;
            int coins = 0;
        };

        sBalances balances()
        {
            // The state is asked for anew at each call, so no pointer is kept across the screens;
            // with no state both balances read as 0.
            const cGameState* state = getGameState();
            return state ? sBalances{state->getStars(), state->getCoins()} : sBalances{};
        }

        // Nothing but a purchase may lower a balance, and nothing here buys.
        void expectNotLowered(const sBalances& before, const char* after)
        {
            // A rise passes, since rewards may add to a balance. The checks are non-fatal, so the
            // remaining steps still run and each failure names the step after which it was seen.
            const sBalances now = balances();
            EXPECT_GE(now.stars, before.stars) << "the stars after " << after;
            EXPECT_GE(now.coins, before.coins) << "the coins after " << after;
            expectBalancesHeld();
        }
    }

    void useOpenProfile()
    {
        // Needs a profile already open; without one the assertion ends the function before any
        // screen runs.
        cGameState* state = getGameState();
        ASSERT_NE(state, nullptr);
        // The screens and dialogs up to the message centre are all compared with this first
        // reading.
        const sBalances loaded = balances();
        runScreen(kModeMainMenu);
        expectNotLowered(loaded, "the main menu");
        runScreen(kModeSelection);
        expectNotLowered(loaded, "the selection");
        runShopPages();
        expectNotLowered(loaded, "the shop's pages");
        // The dialog is owned by the condition, so it is destroyed before the balances are
        // compared; when create gives null, the step is skipped.
        if (std::unique_ptr<cTemplateDialog> collection{cCollectionsEditView::create()})
            runTemplateDialog(*collection);
        expectNotLowered(loaded, "the collection");
        {
            // The block ends the message centre's life before the check, so what its destructor
            // does is covered as well.
            cMessageCenter center;
            runTemplateDialog(center);
        }
        expectNotLowered(loaded, "the message centre");
        // Read again because the steps above may have raised a balance. If 55 stars had become 60,
        // a later fall to 57 would pass against the first reading but fails against this one.
        const sBalances beforePay = balances();
        // Either manager may be null, and then its rewards are left out.
        if (cHalloween2014Manager* halloween = getHalloween2014Manager())
            halloween->presentRewards();
        if (cNewYear2015Manager* newYear = getNewYear2015Manager())
            newYear->presentRewards();
        expectNotLowered(beforePay, "the seasons' pay");
        runMissionStart(0, 0);
        expectNotLowered(beforePay, "a battle's first second");
    }
}
