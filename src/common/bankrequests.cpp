// The bank's page names and the requests to open it.
#include "common/bankrequests.h"

#include "common/shellservices.h"

#include "debug.h"

namespace
{
    // Four pages per season, so an index is season times 4 plus page: 6 is 1 * 4 + 2,
    // "free_page_halloween". The order of the rows and of the pages within a row must stay in
    // step.
    const char* const kPageNames[kBankPageNameCount] = {
        "buy_page",           "conversion_page",           "free_page",           "buy_healths_page",
        "buy_page_halloween", "conversion_page_halloween", "free_page_halloween", "buy_healths_page_halloween",
        "buy_page_newyear",   "conversion_page_newyear",   "free_page_newyear",   "buy_healths_page_newyear"};

    std::string s_currentBuy = "buy_page";
    std::string s_currentConversion = "conversion_page";

    tShopBankRequest s_shopHandler = nullptr;
    sBankHooks s_hooks;

    void request(int inShop, const char* page, const char* counter)
    {
        // A shop request with no handler installed is dropped; it does not fall back to opening
        // the bank directly.
        if (inShop && s_shopHandler)
            s_shopHandler(page, counter);
        else if (!inShop)
            showBankPage(page);
    }
}

const char* getBankPageName(int index)
{
    // An index outside 0 to 11 gives an empty string rather than null, so the result can be used
    // as text unchecked.
    return index >= 0 && index < kBankPageNameCount ? kPageNames[index] : "";
}

const char* getCurrentBuyPageName()
{
    // Points into the stored string, so the pointer holds only until setCurrentBuyPageName is next
    // called.
    return s_currentBuy.c_str();
}

const char* getCurrentConversionPageName()
{
    return s_currentConversion.c_str();
}

const char* getCurrentFreePageName()
{
    return "free_page";
}

const char* getCurrentBuyHealthsPageName()
{
    return "buy_healths_page";
}

void setCurrentBuyPageName(const std::string& name)
{
    s_currentBuy = name;
}

void setCurrentConversionPageName(const std::string& name)
{
    s_currentConversion = name;
}

void setShopBankRequestHandler(tShopBankRequest handler)
{
    s_shopHandler = handler;
}

void setBankHooks(const sBankHooks& hooks)
{
    s_hooks = hooks;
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
    // Copied before the hook runs: the name may point into s_currentBuy or s_currentConversion,
    // which the bank rewrites while showing a page. A null name becomes an empty one.
    const std::string page = pageName ? pageName : "";
    cBankDialog* bank = getBankDialog();
    if (!bank || !s_hooks.showPage)
    {
        Engine::debugLog("(II) No bank to show the page '%s'", page.c_str());
        return;
    }
    s_hooks.showPage(bank, page);
}

int countBankNewFreeOffers()
{
    cBankDialog* bank = getBankDialog();
    return bank && s_hooks.countNewFreeOffers ? s_hooks.countNewFreeOffers(bank) : 0;
}
