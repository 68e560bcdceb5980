// Friends messages' handlers and the record's choice of them.
#include "events/actions/friendseventactions.h"

#include "common/analytics.h"
#include "common/appsettings.h"
#include "common/gamestate.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "friends/someservice.h"
#include "gui/guibutton.h"
#include "messagecenter/messagecenter.h"
#include "shop/herotowerscollectionpage.h"

namespace
{
    constexpr int kNewSkillTutorial = 17;

}

void cFriendsAskForActionEvent::onCommand(const std::string& name)
{
    // Without an owner the handler is not attached to a row and ignores its commands.
    if (!m_union)
        return;
    if (name == "accept_btn")
    {
        // The answer needs the service, but the taking does not: without a service the record is
        // still closed.
        if (cSomeService* service = cSomeService::getInstance())
            service->respondToAskForTrainingPoints(m_data);
        execute();
    }
    else if (name == "decline_btn")
    {
        execute();
    }
}

// The two functions given to payAndTake mirror each other: 4 points become 5, and a failed save
// brings back 4. payAndTake also returns true when it took the event without a game state and paid
// nothing, so the state is checked again before the point is tracked.
void cFriendsResponseOnAskForActionEvent::onCommand(const std::string& name)
{
    if (!m_union || name != "accept_btn")
        return;
    // A point once: an answer taken already pays nothing again.
    if (payAndTake([](cGameState& state) { state.setTrainingPoints(state.getTrainingPoints() + 1); },
                   [](cGameState& state) { state.setTrainingPoints(state.getTrainingPoints() - 1); }) &&
        getGameState())
        trackReceiveTrainingPoints();
}

void cFriendsNewFriendAppearedActionEvent::onCommand(const std::string& name)
{
    if (!m_union || name != "accept_btn")
        return;
    // The bonus once: a newcomer taken already pays nothing again.
    int before = 0;
    // The undo runs only after the payment, when the save failed, so the balance it restores has
    // been recorded by then.
    payAndTake(
        [&](cGameState& state) {
            // The old balance is kept because the addition can be cut at the int's end. From
            // 2147483600, a bonus of 100 stops at 2147483647; subtracting 100 would give
            // 2147483547, not the balance before.
            before = state.getStars();
            // Added in 64 bits and held at the int's end (the bonus is read within 0..1e6).
            state.addCurrency(1, static_cast<int>(getAppSettings().newFriendBonus));
        },
        [&](cGameState& state) { state.setStars(before); });
}

void cWatchNewSkillActionEvent::attach(cConfigurableGuiUnion* owner, bool alreadyRegistered)
{
    // The button is looked up through the owner, so the base attach goes first.
    cFriendsEventAction::attach(owner, alreadyRegistered);
    const cTutorialManager* tutorials = getTutorialManager();
    guiButton* button = dynamic_cast<guiButton*>(findChild("open_btn"));
    // The glow is only switched on here; onCommand switches it off.
    if (button && tutorials && !tutorials->isDone(kNewSkillTutorial))
        button->setGlow(true);
}

// The record is taken as the last step. A missing button, message centre or tutorial manager
// returns earlier and leaves it open, so the command can be given again.
void cWatchNewSkillActionEvent::onCommand(const std::string& name)
{
    if (!m_union || name != "open_btn")
        return;
    guiButton* button = dynamic_cast<guiButton*>(findChild("open_btn"));
    if (!button)
        return;
    button->setGlow(false);
    if (!getMessageCenter())
        return;
    openHeroManagementView(m_data.m_sender.m_fuid);
    cTutorialManager* tutorials = getTutorialManager();
    if (!tutorials)
        return;
    tutorials->createTutorial(kNewSkillTutorial);
    cTutorial* hint = tutorials->getTutorial(kNewSkillTutorial);
    // Only step 1 moves on to 2, so a hint that is already further along is not set back.
    if (hint && hint->getStep() == 1)
        hint->setStep(2);
    if (cHeroTowersCollectionPage* page = cHeroTowersCollectionPage::getInstance())
        page->refreshLists();
    execute();
}

cActionForEvent* cFriendsEventInfo::createAction()
{
    getMessageLayout();
    const std::string& action = getActionName();
    cActionForEvent* handler = nullptr;
    if (action == "friends_ask_for")
        handler = new cFriendsAskForActionEvent(m_data);
    else if (action == "friends_response_ask_for")
        handler = new cFriendsResponseOnAskForActionEvent(m_data);
    else if (action == "friends_new_friend_appeared")
        handler = new cFriendsNewFriendAppearedActionEvent(m_data);
    else if (action == "watch_new_skill_event")
        handler = new cWatchNewSkillActionEvent(m_data);
    else
        handler = new cActionForEvent();
    // Set once for whichever handler was chosen, since each finds its record by this id. An
    // unknown action name gets the plain handler, which takes the record on any command.
    handler->m_eventId = m_id;
    return handler;
}
