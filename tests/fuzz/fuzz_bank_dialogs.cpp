// Fuzzes the readers of the bank's dialogs: the bytes are the layout files of the daily reward
// dialog, the add-stars message, the beginners pack and the purchase progress dialog, each driven
// through a few frames and its purchase's end with a game state. Nothing may crash or hang.
#include "layoutfixture.h"

#include "bank/addstarsdialog.h"
#include "bank/beginersdialog.h"
#include "bank/dailyrewarddialog.h"
#include "bank/transactions.h"
#include "common/gamestate.h"
#include "common/pointer.h"
#include "mainmenu/dailyreward.h"
#include "resource/resourcemanager.h"

#include <cstdint>
#include <string>

namespace
{
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-bank-dialogs");
        return s_app;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& app = appFolder();
    static const fuzzfolders::cInputFiles s_inputs(app + "data/", {"mainmenu/daily_reward_dialog.xml", "common/addstarsdialog.xml", "common/transactions_dlg.xml",
                                                                   "game/beginers_pack_dialog.xml"});
    s_inputs.write(data, size);
    fuzzfolders::sharedFiles(app);
    fuzzfolders::refreshRenderer();
    Engine::cResourceManager resources;
    cGameState state;
    setGameState(&state);
    {
        cDailyRewardManager manager;
        manager.onServerTime("2026-03-10 10:00:00");
        cDailyRewardDialog dialog(&manager);
        for (int frame = 0; frame < 4; ++frame)
        {
            updatePointers();
            dialog.update(0.1f);
            dialog.draw();
        }
        dialog.onTransactionFinished(manager.getPurchaseKey(), 0, 0);
        cAddStarsDialog stars;
        stars.setAmount(static_cast<int>(size));
        stars.show(true);
        stars.processInput(0.1f);
        stars.draw();
        stars.show(false);
        cBeginersDialog beginners;
        for (bool active : {true, false, true})
        {
            beginners.setActive(active);
            beginners.update(0.1f);
            beginners.draw();
        }
        beginners.onTransactionFinished(beginners.getPurchaseKey(), 0, 0);
        cTransactions transactions;
        transactions.showProgress("k", 2);
        transactions.processInput(0.1f);
        transactions.draw();
    }
    setGameState(nullptr);
    resetPointers();
    return 0;
}
