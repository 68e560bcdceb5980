// Rewards: paying stars or coins and raising their notice.
#include "common/reward.h"

#include "common/gamestate.h"
#include "common/notices.h"

#include "debug.h"

namespace
{
    constexpr int kStarsNotice = 53;
    constexpr int kCoinsNotice = 54;
}

// The amount is paid into the game state before the notices are looked up, so a missing notice
// object or a false showNotification suppresses only the message, not the reward.
void addReward(int kind, int amount, bool showNotification)
{
    if (amount <= 0)
        return;
    int notice = 0;
    if (kind == 1)
    {
        cGameState::addStars(amount);
        notice = kStarsNotice;
    }
    else if (kind == 2)
    {
        cGameState::addCoins(amount);
        notice = kCoinsNotice;
    }
    else
    {
        // Leaving here means the notice number is never still 0 when it is raised below.
        Engine::debugLog("(WW) addReward: unknown reward kind %d", kind);
        return;
    }
    iNotices* notices = getNotices();
    if (notices && showNotification)
        notices->notifyAmount(notice, amount);
}

std::wstring formatRewardText(const std::wstring& text, int amount)
{
    const std::wstring number = std::to_wstring(amount);
    const size_t at = text.find(L"%d");
    if (at == std::wstring::npos)
        return number;
    std::wstring result = text;
    // The 2 is the length of "%d": for "+%d" and 50 the match is at 1 and the result is "+50".
    result.replace(at, 2, number);
    return result;
}
