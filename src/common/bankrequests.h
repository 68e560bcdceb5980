// Requests to open the bank on one of its pages, and the names of the bank's pages. The bank
// dialog lives above this library: it installs its side of the requests (sBankHooks) when one is
// built. No bank is made in the game, so a request from the shop only makes the shop's counter
// glow (see sDelayedBankPage) and any other request is traced.
#pragma once

#include <string>

class cBankDialog;

// The twelve page names: the four pages ("buy_page", "conversion_page", "free_page",
// "buy_healths_page"), then their "_halloween" and their "_newyear" variants. Each is the type
// of a page node in the bank's layout and the name of the page child.
constexpr int kBankPageNameCount = 12;
const char* getBankPageName(int index);

// The bank's current pages: initially "buy_page", "conversion_page", "free_page",
// "buy_healths_page". The bank rewrites the buy and conversion entries with the seasonal variant
// in force each time it shows a page; the entries outlive the bank.
const char* getCurrentBuyPageName();
const char* getCurrentConversionPageName();
const char* getCurrentFreePageName();
const char* getCurrentBuyHealthsPageName();
void setCurrentBuyPageName(const std::string& name);
void setCurrentConversionPageName(const std::string& name);

// Who handles a request made from inside the shop: the page's name and the name of the shop's
// counter that glows meanwhile ("info_coins" or "info_stars"). The shop installs it.
using tShopBankRequest = void (*)(const char* pageName, const char* counterName);
void setShopBankRequestHandler(tShopBankRequest handler);

// What the bank dialog answers for the code below it.
struct sBankHooks
{
    void (*showPage)(cBankDialog* bank, const std::string& pageName) = nullptr;
    int (*countNewFreeOffers)(cBankDialog* bank) = nullptr;
};
void setBankHooks(const sBankHooks& hooks);

// The bank on its buy page; inShop (non-zero) delays it behind the shop's coin counter.
void showBankBuyPage(int inShop = 0);
// The bank on its conversion page; inShop delays it behind the shop's star counter.
void showBankConversionPage(int inShop = 0);
// Opens the bank (getBankDialog) on the page of that name; without a bank only a trace line.
void showBankPage(const char* pageName);
// The free offers the player has not seen, counted by the bank's free page while that page is
// not the visible one; 0 without a bank.
int countBankNewFreeOffers();
