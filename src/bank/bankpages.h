// Requests to open the bank on one of its pages, and the names of the bank's current pages.
// There is no bank on this platform: a request from the shop only makes the shop's counter glow
// (see sDelayedBankPage); any other request is traced.
#pragma once

// The bank's current pages: "buy_page", "conversion_page", "free_page".
const char* getCurrentBuyPageName();
const char* getCurrentConversionPageName();
const char* getCurrentFreePageName();

// Who handles a request made from inside the shop: the page's name and the name of the shop's
// counter that glows meanwhile ("info_coins" or "info_stars"). The shop installs it.
using tShopBankRequest = void (*)(const char* pageName, const char* counterName);
void setShopBankRequestHandler(tShopBankRequest handler);

// The bank on its buy page; inShop (non-zero) delays it behind the shop's coin counter.
void showBankBuyPage(int inShop = 0);
// The bank on its conversion page; inShop delays it behind the shop's star counter.
void showBankConversionPage(int inShop = 0);
// Opens the bank on the page of that name ("buy_page", "conversion_page", "buy_healths_page",
// "free_page"); without a bank only a trace line.
void showBankPage(const char* pageName);
