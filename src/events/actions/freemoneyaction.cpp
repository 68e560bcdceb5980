// Free-money row handlers, and the record's choice of its row's handler.
#include "events/actions/freemoneyaction.h"

#include "common/analytics.h"
#include "common/gamestate.h"
#include "common/mopubmanager.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "common/utils.h"
#include "events/eventsstore.h"
#include "events/freemoneyeventinfo.h"
#include "gui/guitext.h"
#include "ui/configurableguiunion.h"

#include "config/settings.h"
#include "debug.h"
#include "platform/platform.h"

namespace
{
    constexpr int kBankTutorial = 10;
    constexpr wchar_t kStarGlyph = 169;
    constexpr wchar_t kCoinGlyph = 174;
    const char* const kGet = "get";

    // Accepts null, so callers can pass the result of findChild directly for rows that lack the
    // child.
    void showChild(guiObject* child, bool shown)
    {
        if (child)
            child->setVisible(shown);
    }
}

void cFreeMoneyAction::refresh(float dt)
{
    // The base refresh comes first because it updates m_checked, which the next two lines read. An
    // event that is gone reads as done, so its button and amount are hidden.
    cActionForEvent::refresh(dt);
    showChild(findChild(kGet), !m_checked);
    showChild(findChild("amount"), !m_checked);
}

void cFreeMoneyAction::attach(cConfigurableGuiUnion* owner, bool alreadyRegistered)
{
    // updateAmount looks its control up through the owner, so attaching comes first.
    cActionForEvent::attach(owner, alreadyRegistered);
    updateAmount();
}

// Only moves the hint on and does not take the event. The offers' own handlers call this first and
// then decide whether to call execute.
void cFreeMoneyAction::onCommand(const std::string& name)
{
    if (name != kGet)
        return;
    cTutorialManager* tutorials = getTutorialManager();
    if (!tutorials)
        return;
    if (cTutorial* hint = tutorials->getTutorial(kBankTutorial))
        hint->setStep(3);
    // Done is set even when the hint object does not exist and there was no step to move.
    tutorials->setDone(kBankTutorial, true);
}

void cFreeMoneyAction::updateAmount()
{
    auto* event = dynamic_cast<cFreeMoneyEventInfo*>(findEvent());
    auto* amount = dynamic_cast<guiText*>(findChild("amount"));
    // The cast gives null both for a missing event and for one of another class. In these cases,
    // and for a record that pays nothing, the text of the layout stays.
    if (!event || !amount || event->m_rewardType == 0 || event->getAmount() == 0)
        return;
    // Type 1 gets the star glyph and any other nonzero type the coin glyph. A record of type 1 and
    // amount 50 reads as the star glyph, a space and "50".
    std::wstring text(1, event->m_rewardType == 1 ? kStarGlyph : kCoinGlyph);
    text += L" " + std::to_wstring(event->getAmount());
    amount->setText(text);
}

void cMoPubAction::refresh(float dt)
{
    cFreeMoneyAction::refresh(dt);
    guiObject* get = findChild(kGet);
    // The base decides whether the button is visible, this line whether it can be pressed. Without
    // a video manager the enabled state is left alone.
    if (cMopubManager* videos = cMopubManager::getInstance(); get && videos)
        get->setEnabled(videos->isVideoReady());
}

void cMoPubAction::onCommand(const std::string& name)
{
    // The name is tested first, so a command other than "get" never brings up the offline message.
    if (name != kGet || warnIfOffline())
        return;
    cFreeMoneyAction::onCommand(name);
    Engine::debugLog("--- MoPubAction ---");
    if (cMopubManager* videos = cMopubManager::getInstance())
    {
        showVideoAndReward();
        videos->refresh();
    }
}

void cMoPubAction::showVideoAndReward()
{
    cMopubManager* videos = cMopubManager::getInstance();
    if (!videos)
        return;
    // The reward depends on showVideo returning true, while endShow below runs in either case.
    if (videos->showVideo("1"))
    {
        trackVideoAdsPlayed("MoPubAction");
        Engine::debugLog("---Video Ads Played on cMoPubAction");
        videos->giveReward();
    }
    videos->endShow();
}

void cMoreOurGamesAction::onCommand(const std::string& name)
{
    if (name != kGet)
        return;
    cFreeMoneyAction::onCommand(name);
    Engine::debugLog("--- More our games ---");
    reportTap("MoreOurGames");
    std::string url;
    if (Engine::iSettings* settings = Engine::iSettings::getInstance())
        settings->getString("network", "more_games_url", url);
    // The address stays empty without settings or without the entry. The browser is then not
    // opened, but the record is still taken below.
    if (!url.empty())
        Engine::platform::openUrlInBrowser(url);
    execute();
}

void cRateMeAction::onCommand(const std::string& name)
{
    if (name != kGet)
        return;
    cFreeMoneyAction::onCommand(name);
    // On a record that is done already this changes nothing, yet the tap is still reported.
    execute();
    Engine::debugLog("--- RateMe ---");
    reportTap("RateMe");
}

void cSubscribeAction::onCommand(const std::string& name)
{
    if (name != kGet)
        return;
    cFreeMoneyAction::onCommand(name);
    Engine::debugLog("--- Subscribe ---");
    reportTap("Subscribe");
    execute();
}

void cTellAFriendAction::onCommand(const std::string& name)
{
    // m_checked is the flag as the last refresh saw it; execute asks the record itself once more
    // before taking it.
    if (name != kGet || m_checked)
        return;
    cFreeMoneyAction::onCommand(name);
    Engine::debugLog("--- TellAFriend ---");
    reportTap("TellAFriend");
    execute();
}

void cWatchPromoAction::onCommand(const std::string& name)
{
    if (name != kGet)
        return;
    cFreeMoneyAction::onCommand(name);
    Engine::debugLog("--- WatchPromo ---");
    execute();
    reportTap("WatchPromo");
}

cActionForEvent* cFreeMoneyEventInfo::createAction() const
{
    // The rows that have a handler, searched from the last.
    struct sRow
    {
        const char* name;
        cActionForEvent* (*create)();
    };
    // The casts give both lambdas the base pointer as return type, as the function pointer in sRow
    // requires.
    static const sRow kRows[] = {
        {"watchpromo", [] { return static_cast<cActionForEvent*>(new cWatchPromoAction()); }},
        {"moreourgames", [] { return static_cast<cActionForEvent*>(new cMoreOurGamesAction()); }},
    };
    // The test lowers i before the body uses it, so two rows are visited as 1 and 0 and the
    // unsigned index never wraps inside the loop. A name without a row ends in null, which callers
    // must expect.
    for (size_t i = std::size(kRows); i-- > 0;)
    {
        if (m_uniqueName != kRows[i].name)
            continue;
        cActionForEvent* action = kRows[i].create();
        // The handler finds its record through this id alone, so it must be set before the handler
        // is used.
        action->m_eventId = m_id;
        return action;
    }
    return nullptr;
}
