/*
 * Keeps one function pointer for each question about the timed promotions and forwards calls to
 * it, so code here can ask without depending on the library that knows the answers. Each setter
 * replaces the previous pointer, and null uninstalls it, which brings back the neutral answer.
 */
#include "common/bonusactionsaccess.h"

namespace
{
    BonusPercentSource s_source = nullptr;
    BonusActiveSource s_activeSource = nullptr;
    BonusActionsRestorer s_restorer = nullptr;
    BattleMoneyMultiplierSource s_moneyMultiplier = nullptr;
}

void setBonusPercentSource(BonusPercentSource source)
{
    s_source = source;
}

bool hasBonusActions()
{
    return s_source != nullptr;
}

float getActiveBonusPercent(int kind)
{
    return s_source ? s_source(kind) : 0.0f;
}

void setBonusActiveSource(BonusActiveSource source)
{
    s_activeSource = source;
}

bool isBonusActionActive(int kind)
{
    return s_activeSource && s_activeSource(kind);
}

void setBattleMoneyMultiplierSource(BattleMoneyMultiplierSource source)
{
    s_moneyMultiplier = source;
}

float getBattleMoneyMultiplier()
{
    // The neutral answer is 1, not 0, because the result is used as a factor.
    return s_moneyMultiplier ? s_moneyMultiplier() : 1.0f;
}

void setBonusActionsRestorer(BonusActionsRestorer restorer)
{
    s_restorer = restorer;
}

void restoreBonusActions()
{
    if (s_restorer)
        s_restorer();
}
