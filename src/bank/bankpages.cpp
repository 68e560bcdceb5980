// The bank's page requests and page names; no bank exists on this platform.
#include "bank/bankpages.h"

#include "debug.h"

namespace
{
    // Passes a request made inside the shop to the installed handler and any other request to
    // showBankPage, which only traces it.
    tShopBankRequest s_shopHandler = nullptr;

    void request(int inShop, const char* page, const char* counter)
    {
        // The else branch tests inShop again, so a shop request with no handler installed is
        // dropped silently instead of being traced as an ordinary one.
        if (inShop && s_shopHandler)
            s_shopHandler(page, counter);
        else if (!inShop)
            showBankPage(page);
    }
}

const char* getCurrentBuyPageName()
{
    return "buy_page";
}

const char* getCurrentConversionPageName()
{
    return "conversion_page";
}

const char* getCurrentFreePageName()
{
    return "free_page";
}

void setShopBankRequestHandler(tShopBankRequest handler)
{
    // Null uninstalls the handler, and a later call replaces the earlier one.
    s_shopHandler = handler;
}

void showBankBuyPage(int inShop)
{
    request(inShop, getCurrentBuyPageName(), "info_coins");
}

void showBankConversionPage(int inShop)
{
    request(inShop, getCurrentConversionPageName(), "info_stars");
}

void showBankPage(const char* pageName)
{
    Engine::debugLog("(II) No bank to show the page '%s'", pageName ? pageName : "");
}
