// Fuzzes the bank's readers of layouts: the bytes are the layout files of the bank and its free
// offers' rows, and the page node of the bank's pages (the conversion page with its trades, the
// two pages of packs with their offers and buy commands), driven through a few frames with a game
// state and a running mission whose state changes. Nothing may crash or hang, and no trade of a
// page built from hostile data may take currency without giving any. The bank's dialogs have
// their own target (bank_dialogs).
#include "layoutfixture.h"

#include "bank/bankdialog.h"
#include "bank/buyoffers.h"
#include "bank/conversionpage.h"
#include "bank/freepage.h"
#include "common/gamestate.h"
#include "common/pointer.h"
#include "controls/pagedslider.h"
#include "events/eventsstore.h"
#include "events/freemoneyeventinfo.h"
#include "game/game.h"
#include "gfx/gfxrenderer.h"
#include "resource/resourcemanager.h"
#include "ui/configurableguiunion.h"
#include "xml/xml.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-bank-pages");
        return s_app;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& app = appFolder();
    static const fuzzfolders::cInputFiles s_inputs(app + "data/", {"bank/bank.xml", "bank/free_page.xml"});
    s_inputs.write(data, size);
    fuzzfolders::sharedFiles(app);
    fuzzfolders::refreshRenderer();
    Engine::cResourceManager resources;
    Engine::cXML root;
    std::string error;
    root.parseText(data, size, error);
    cGameState state;
    setGameState(&state);
    {
        cGame game;
        cConvertionPage page(3, &root);
        for (int frame = 0; frame < 8; ++frame)
        {
            setRunningMission(frame % 2 ? &game : nullptr);
            game.setState(frame);
            updatePointers();
            page.update(0.1f);
            page.draw();
        }
        if (cSlider* slider = page.getSlider())
            for (guiObject* item : slider->getItems())
                if (auto* trade = dynamic_cast<cConversionUnion*>(item))
                {
                    state.setStars(5);
                    state.setCoins(5);
                    const int before = state.getStars() + state.getCoins();
                    cStarsToMoney().convert(trade->getAmount());
                    cCoinsToStars().convert(trade->getAmount());
                    if (state.getStars() < 0 || state.getCoins() < 0 || (trade->getAmount() <= 0 && state.getStars() + state.getCoins() != before))
                        std::abort();
                }
        setRunningMission(nullptr);
        cBuyPage buy(4, &root);
        cBuyHealthsPage goods(5, &root);
        for (cBankPage* offers : {static_cast<cBankPage*>(&buy), static_cast<cBankPage*>(&goods)})
        {
            offers->update(0.1f);
            offers->draw();
            if (cSlider* slider = offers->getSlider())
                for (guiObject* item : slider->getItems())
                    if (auto* offer = dynamic_cast<cConfigurableGuiUnion*>(item))
                        if (auto* handler = dynamic_cast<cBuyCommandHandler*>(offer->getCommandHandler()))
                            handler->onCommand("buy");
        }
    }
    {
        // The bank from the bytes, with free offers whose rows come from the bytes too.
        cEventsStore store;
        setEventsStore(&store);
        for (const char* name : {"daily_bonus", "weekly_bonus"})
            store.postEvent(new cFreeMoneyEventInfo(name), 0);
        store.flushPending();
        {
            cBankDialog bank;
            cFreePage free(9, &root);
            for (const char* page : {"buy_page", "conversion_page_newyear", "free_page", "buy_healths_page", ""})
            {
                bank.showPage(page);
                updatePointers();
                bank.update(0.1f);
                bank.draw();
                free.update(0.1f);
                free.draw();
            }
            bank.showPageDelayed("buy_page", true);
            bank.showNoenableDialog();
            bank.update(1.0f);
            if (cEventInfo* offer = store.findEventByName("daily_bonus"))
                offer->markDone();
            store.flushPending();
            bank.update(0.1f);
            bank.draw();
        }
        setEventsStore(nullptr);
    }
    setGameState(nullptr);
    resetPointers();
    return 0;
}
