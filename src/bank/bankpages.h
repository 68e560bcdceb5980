// Requests to open the bank on one of its pages. There is no bank on this platform, so they do
// nothing; the callers still ask at the moments the bank would open.
#pragma once

// Opens the bank on its buy page (nothing here).
void showBankBuyPage(int reserved = 0);
// Opens the bank on its conversion page (nothing here).
void showBankConversionPage(int reserved = 0);
// Opens the bank on the page of that name ("buy_page", "conversion_page", "buy_healths_page",
// "free_page"); nothing here.
void showBankPage(const char* pageName);
