// The bank's page requests: no bank exists on this platform.
#include "bank/bankpages.h"

void showBankBuyPage(int)
{
}

void showBankConversionPage(int)
{
}

void showBankPage(const char*)
{
}
