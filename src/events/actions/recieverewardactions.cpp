// Reward message row handlers, and the reward records' choice of them.
#include "events/actions/recieverewardactions.h"

#include "common/gamestate.h"
#include "common/notices.h"
#include "events/recievestarseventinfo.h"
#include "events/seasonalmanagers.h"
#include "events/seasonalrewardeventinfo.h"
#include "gui/guitext.h"

namespace
{
    constexpr int kStarsReceivedNotice = 53;

    // Accepts the concrete handler and returns it as the base type, with the record's id set so
    // that findEvent can reach the record.
    template <typename tAction>
    cActionForEvent* createFor(int32_t eventId, tAction* action)
    {
        action->m_eventId = eventId;
        return action;
    }
}

void cRecieveStarsAction::attach(cConfigurableGuiUnion* owner, bool alreadyRegistered)
{
    cActionForEvent::attach(owner, alreadyRegistered);
    auto* description = dynamic_cast<guiText*>(findChild("description"));
    // Without the record or the description the row stays as laid out, sender icon included.
    if (!findEvent() || !description)
        return;
    if (guiObject* icon = findChild("sender_icon"))
        icon->setVisible(false);
    // Replaces the "%d" in the layout's own text, so "Take %d stars" with 25 would read "Take 25
    // stars".
    formatRewardText(description, m_stars);
}

void cRecieveStarsAction::onCommand(const std::string& name)
{
    // Paid only with the gift taken now: a gift already taken or gone pays nothing again.
    if (name != "getstars")
        return;
    // Filled by the payment and read by the undo, which restores this balance instead of
    // subtracting the gift.
    int before = 0;
    const bool taken = payAndTake(
        [&](cGameState& state) {
            before = state.getStars();
            state.addCurrency(1, m_stars);
        },
        [&](cGameState& state) { state.setStars(before); });
    // A gift paid earlier or a failed save ends here, with no notice and no reported tap.
    if (!taken)
        return;
    if (iNotices* notices = getNotices())
        notices->notifyAmount(kStarsReceivedNotice, m_stars);
    reportTap("RecieveStars");
}

void cRecieveHalloweenRewardsAction::attach(cConfigurableGuiUnion* owner, bool alreadyRegistered)
{
    cActionForEvent::attach(owner, alreadyRegistered);
    if (guiObject* icon = findChild("sender_icon"))
        icon->setVisible(false);
}

// Reacts to any command name. The result of execute is not looked at: whether rewards are
// presented depends on the manager being in state 2, not on the record having been open. They are
// shown only when presentRewards reports success.
void cRecieveHalloweenRewardsAction::onCommand(const std::string&)
{
    execute();
    if (cHalloween2014Manager* manager = getHalloween2014Manager(); manager && manager->getEventState() == 2)
        if (manager->presentRewards())
            manager->showPaidRewards();
    reportTap("recieve_halloween_rewards");
}

void cRecieveNewYear2015RewardsAction::attach(cConfigurableGuiUnion* owner, bool alreadyRegistered)
{
    // Attaching comes first because the icon is found through the owner.
    cActionForEvent::attach(owner, alreadyRegistered);
    if (guiObject* icon = findChild("sender_icon"))
        icon->setVisible(false);
}

void cRecieveNewYear2015RewardsAction::onCommand(const std::string&)
{
    execute();
    // Same condition as for Halloween, but no separate call shows the rewards afterwards. The tap
    // is reported even without a manager or in another state.
    if (cNewYear2015Manager* manager = getNewYear2015Manager(); manager && manager->getEventState() == 2)
        manager->presentRewards();
    reportTap("recieve_newyear_2015_rewards");
}

cActionForEvent* cRecieveStarsEventInfo::createAction() const
{
    // The handler gets its own copy of the amount, so paying does not read it from the record
    // again.
    return createFor(m_id, new cRecieveStarsAction(m_stars));
}

cActionForEvent* cRecieveHalloweenEventInfo::createAction() const
{
    return createFor(m_id, new cRecieveHalloweenRewardsAction());
}

cActionForEvent* cRecieveNewYear2015EventInfo::createAction() const
{
    return createFor(m_id, new cRecieveNewYear2015RewardsAction());
}
