// The developer balance commands.
#include "bank/balancecommands.h"

#include "bank/bankdialog.h"
#include "common/gamestate.h"
#include "common/reward.h"
#include "common/shellservices.h"
#include "common/shellstate.h"
#include "ui/simple_dialog.h"

#include <climits>

namespace
{
    constexpr int kCoins = 2;

    void addStars(int delta)
    {
        cGameState* state = getGameState();
        if (!state)
            return;
        // Summed in 64 bits so the int cannot overflow. With 2147483000 stars, adding 20000 gives
        // 2147503000, which is over INT_MAX and is held at 2147483647.
        const long long sum = static_cast<long long>(state->getStars()) + delta;
        state->setStars(static_cast<int>(sum > INT_MAX ? INT_MAX : sum));
    }

    void showTestDialog()
    {
        auto* dialog = new cSimpleDialog("game/test_dialog.xml");
        // No one else holds the dialog yet, so one that failed to load is deleted here. A loaded
        // one is left to delete itself on closing, as no pointer to it is kept.
        if (!dialog->isLoaded())
        {
            delete dialog;
            return;
        }
        dialog->m_deleteOnClose = true;
        dialog->show();
    }

    void openNotEnabledAds()
    {
        // The bank of the process shows its not-enabled notice; the game builds none.
        if (cBankDialog* bank = getBankDialog())
            bank->showNoenableDialog();
    }

    void startFirstLevel()
    {
        cGameState* state = getGameState();
        if (!state)
            return;
        // World and mission are set before the switch, so the mission mode is entered with both
        // already at 0.
        state->setCurrentWorld(0);
        state->setCurrentMission(0);
        switchAppMode(kModeMission, true);
    }
}

const std::vector<std::pair<std::string, tBalanceCommand>>& getBalanceCommands()
{
    // Built at the first call and kept for the whole run, so the returned reference stays valid.
    // The lambdas capture nothing, which lets them convert to the plain function pointers of
    // tBalanceCommand.
    static const std::vector<std::pair<std::string, tBalanceCommand>> s_commands = {
        {"add_20000_stars", [] { addStars(20000); }},
        {"add_100_stars", [] { addStars(100); }},
        {"remove_100_stars", [] { addStars(-100); }},
        {"remove_all_stars", [] {
             if (cGameState* state = getGameState())
                 state->setStars(0);
         }},
        {"add_200_coins", [] { addReward(kCoins, 200, true); }},
        {"test_dialog", showTestDialog},
        {"open_notenabled_ads", openNotEnabledAds},
        {"start_1_level", startFirstLevel},
    };
    return s_commands;
}

bool runBalanceCommand(const std::string& name)
{
    for (const auto& command : getBalanceCommands())
        if (command.first == name)
        {
            command.second();
            // True means that the name was found, not that a balance changed: "add_100_stars"
            // without a game state does nothing and still answers true.
            return true;
        }
    return false;
}
