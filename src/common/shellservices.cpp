// The shell's small services.
#include "common/shellservices.h"

#include "common/bonusactionsaccess.h"

#include "common/analytics.h"
#include "common/gamestate.h"
#include "config/settings.h"
#include "engine/reportsystem.h"

#include <algorithm>
#include <vector>

namespace
{
    // The list does not own its listeners: each must be removed before it is deleted.
    std::vector<iAppListener*> s_listeners;
    cBankDialog* s_bank = nullptr;
}

const std::string& getPaymentGroup()
{
    // Kept for the rest of the run, so a later change of the setting is not seen until the next
    // start.
    static std::string s_group;
    if (!s_group.empty())
        return s_group;
    Engine::iSettings* settings = Engine::iSettings::getInstance();
    // An empty stored value is treated like an absent one. Without settings the default "B" is
    // still cached, but not written anywhere.
    if (!settings || !settings->getString("payments", "group", s_group) || s_group.empty())
    {
        s_group.assign(1, 'B');
        if (settings)
            settings->setString("payments", "group", s_group);
    }
    return s_group;
}

bool hasBoughtCurrency()
{
    const cGameState* state = getGameState();
    // One count above 0 is enough, whichever currency it belongs to.
    return state && (state->getInt("buy_stars_count", 0) > 0 || state->getInt("buy_coins_count", 0) > 0);
}

void reportVerifiedPayment(const std::string& packageId)
{
    const cGameState* state = getGameState();
    // Without a game state both counts are reported as "0" and the event is still sent.
    const std::string missions = std::to_string(state ? state->getInt("finish_missions_count", 0) : 0);
    const std::string purchases = std::to_string(state ? state->getInt("purchase_count", 0) : 0);
    // The suffix is the same for any percent above 0: "pack" becomes "pack_Bonus30".
    const std::string package = getActiveBonusPercent(1) > 0.0f ? packageId + "_Bonus30" : packageId;
    const std::string place = getWhereIs();
    if (Engine::iReportSystem* report = Engine::getReportSystem())
        report->logEventWithParams("verified_payment", "package_id", package.c_str(), "mission_count", missions.c_str(),
                                   "whereis", place.c_str(), "count", purchases.c_str(), static_cast<const char*>(nullptr));
}

void reportFacebookLogin()
{
    if (Engine::iReportSystem* report = Engine::getReportSystem())
        report->logEvent("login_facebook", 0);
}

void reportFacebookPost(bool posted)
{
    if (!posted)
        return;
    if (Engine::iReportSystem* report = Engine::getReportSystem())
        report->logEvent("post_facebook", 0);
}

cBankDialog* getBankDialog()
{
    return s_bank;
}

void setBankDialog(cBankDialog* bank)
{
    s_bank = bank;
}

void addAppListener(iAppListener* listener)
{
    // Null and an object already in the list are ignored, so nobody is called twice in one
    // broadcast.
    if (listener && std::find(s_listeners.begin(), s_listeners.end(), listener) == s_listeners.end())
        s_listeners.push_back(listener);
}

void removeAppListener(iAppListener* listener)
{
    s_listeners.erase(std::remove(s_listeners.begin(), s_listeners.end(), listener), s_listeners.end());
}

void broadcastFirstNotification()
{
    // Loops over a copy, so a listener may add or remove entries from inside its call without
    // invalidating the iteration. One added meanwhile waits for the next broadcast; one removed
    // meanwhile is still called in this one, so it must not be deleted before the loop ends.
    for (iAppListener* listener : std::vector<iAppListener*>(s_listeners))
        listener->firstNotification();
}

void broadcastSecondNotification()
{
    // A copy here for the same reason as in the first broadcast.
    for (iAppListener* listener : std::vector<iAppListener*>(s_listeners))
        listener->secondNotification();
}

bool isUpdateCompensationDue()
{
    return false;
}

bool isDeveloperButtonAllowed()
{
    return false;
}

bool isSiblingProductInstalled(int)
{
    return false;
}

void onProfileSwitched()
{
}

void setBannerShown(bool)
{
}
