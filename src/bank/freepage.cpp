// The bank's free offers page and its sorting.
#include "bank/freepage.h"

#include "common/gamestate.h"
#include "common/notices.h"
#include "common/tutorialmanager.h"
#include "events/actionforevent.h"
#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "events/freemoneyeventinfo.h"
#include "mainmenu/achievements.h"
#include "ui/configurableguiunion.h"

#include "debug.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace
{
    // Keeps the bank's list of free offers in step with the events store. The page registers as a
    // handler, and onEvent turns what it hears into rows added, refreshed or removed, with the
    // event's id as the row's child name. A row leads back to its event through its command
    // handler, which is how the sorting, the count of new offers and the marking as seen reach it.
    // The compositor reorders the slider's own list before the grid is laid out.
    constexpr int kBankTutorial = 10;

    sFreeOfferActions s_offerActions;

    // The event an item stands for, through its command handler; null when either is gone.
    cEventInfo* eventOf(guiObject* item)
    {
        auto* row = dynamic_cast<cConfigurableGuiUnion*>(item);
        auto* action = row ? dynamic_cast<cActionForEvent*>(row->getCommandHandler()) : nullptr;
        cEventsStore* store = getEventsStore();
        return action && store ? store->findEventById(action->m_eventId) : nullptr;
    }

    // A free-money event with one of these action names gets no row: onEvent returns before it
    // builds one. The match is exact, including case.
    bool isRefusedAction(const std::string& name)
    {
        return name == "tapjoy" || name == "sponsorpay" || name == "mopub";
    }

    // Gives 0 for a null event, for one that is not an achievement and when there are no notices,
    // so layout can call it for any item.
    int progressOf(const cEventInfo* event)
    {
        const auto* achievement = dynamic_cast<const cAchievementEventInfo*>(event);
        const iNotices* notices = getNotices();
        return achievement && notices ? notices->getAchievementProgress(achievement->m_kind) : 0;
    }
}

void cFreePageSliderCompositor::layout(cSlider* slider)
{
    if (!slider)
        return;
    std::list<guiObject*>& items = slider->getItems();
    // The sort values are read once per item, so the comparisons need no casts and no store
    // lookups.
    struct sKey
    {
        guiObject* item;
        int type;
        int progress;
        int priority;
    };
    std::vector<sKey> keys;
    for (guiObject* item : items)
    {
        const cEventInfo* event = eventOf(item);
        auto* row = dynamic_cast<cConfigurableGuiUnion*>(item);
        // An item without an event gets the highest type and so falls behind the others in the
        // first sort; an item of another class gets priority 0.
        keys.push_back({item, event ? event->getEventType() : INT_MAX, progressOf(event), row ? row->getPriority() : 0});
    }
    // Only achievements are compared by progress, so 80 comes before 30. Other items of equal type
    // keep the order they had in the list.
    std::stable_sort(keys.begin(), keys.end(), [](const sKey& a, const sKey& b) {
        if (a.type != b.type)
            return a.type < b.type;
        return a.type == kEventAchievement && a.progress > b.progress;
    });
    // The second pass makes priority the main key and, being stable, keeps the first pass's order
    // among equals: an achievement of priority 5 goes before free money of priority 0. Swapping
    // the passes would let the type win instead.
    std::stable_sort(keys.begin(), keys.end(), [](const sKey& a, const sKey& b) { return a.priority > b.priority; });
    // This is the slider's own list, so the new order stays there. The pointers are held in keys
    // meanwhile, and no item is deleted.
    items.clear();
    for (const sKey& key : keys)
        items.push_back(key.item);
    cSliderCompositor::layout(slider);
}

// Rows that already exist are not revisited: a free-money row made before this call stays without
// a handler.
void setFreeOfferActions(const sFreeOfferActions& actions)
{
    s_offerActions = actions;
}

cFreePage::cFreePage(int id, Engine::iXML* node) : cBankPage(id)
{
    setSlider(node, "supply_slider", new cSlider(new cFreePageSliderCompositor()));
    // Registered only after the slider is set, because onEvent drops whatever arrives while there
    // is no slider, and the stored events are listed during this call.
    if (cEventsStore* store = getEventsStore())
        store->addHandler(this);
}

cFreePage::~cFreePage()
{
    if (cEventsStore* store = getEventsStore())
        store->removeHandler(this);
}

int cFreePage::update(float dt)
{
    if (isVisible() && getSlider())
    {
        cEventsStore* store = getEventsStore();
        for (guiObject* item : getSlider()->getItems())
        {
            cEventInfo* event = eventOf(item);
            if (!event || event->m_isOld || !store)
                continue;
            // Marked before posting, so that the next update skips the event and it is posted
            // once, not on each frame.
            event->m_isOld = true;
            store->postEvent(event, 1);
        }
    }
    return cBankPage::update(dt);
}

int cFreePage::countNewFreeOffers()
{
    if (!getSlider())
        return 0;
    int count = 0;
    for (guiObject* item : getSlider()->getItems())
        if (const cEventInfo* event = eventOf(item); event && !event->m_isOld)
            ++count;
    return count;
}

void cFreePage::onEvent(cEventInfo* event, int state)
{
    if (!getSlider() || !event)
        return;
    // Removal needs only the id, so it is handled before the type is looked at and works for
    // events of any type.
    if (state == 2 || state == 3)
    {
        removeItem(event->m_id);
        return;
    }
    // The id as text is the name addItem files the row under and removeItem looks for: event 57
    // has the child "57".
    const std::string name = std::to_string(event->m_id);
    guiObject* existing = getChild(name);
    if (event->getEventType() == kEventAchievement)
    {
        auto* achievement = dynamic_cast<cAchievementEventInfo*>(event);
        if (!achievement)
            return;
        // A change only refreshes a row that is already there and never adds one. The arranging is
        // needed because progress is one of the sort values.
        if (state == 1)
        {
            auto* row = dynamic_cast<cConfigurableGuiUnion*>(existing);
            if (auto* handler = row ? dynamic_cast<cAchievementCommandHandler*>(row->getCommandHandler()) : nullptr)
                handler->fill(*achievement);
            requestArrange();
            return;
        }
        // A repeated add for a listed event stops here, so no event gets two rows.
        if (existing || achievement->isDone() || achievement->m_amount == 0)
            return;
        Engine::iXML* layout = achievement->getNotificationNode("free_page");
        if (!layout)
            return;
        auto* row = new cConfigurableGuiUnion(getNextChildId(), nullptr, new cGuiFactoryForAchievements());
        const Engine::cVector2& cell = getSlider()->getCellStep();
        row->setSize(cell.x, cell.y);
        row->load(layout);
        row->setCommandHandler(new cAchievementCommandHandler(row, *achievement));
        addItem(row, event->m_id);
    }
    else if (event->getEventType() == kEventFreeMoney)
    {
        auto* money = dynamic_cast<cFreeMoneyEventInfo*>(event);
        if (!money)
            return;
        if (state == 1)
        {
            auto* row = dynamic_cast<cConfigurableGuiUnion*>(existing);
            auto* action = row ? dynamic_cast<cActionForEvent*>(row->getCommandHandler()) : nullptr;
            // No new arranging is asked for, unlike with achievements, since the amount plays no
            // part in the order.
            if (action && s_offerActions.updateAmount)
                s_offerActions.updateAmount(action);
            return;
        }
        if (existing || money->isDone() || isRefusedAction(money->getActionName()))
            return;
        Engine::iXML* layout = money->findConfigNode("free_page");
        // Tested before the tutorial is enabled and the row is made, so an offer that can't be
        // shown changes nothing.
        if (!layout || money->m_rewardType == 0)
            return;
        if (cTutorialManager* tutorials = getTutorialManager())
            tutorials->setEnabled(kBankTutorial, true);
        auto* row = new cConfigurableGuiUnion(getNextChildId(), nullptr, nullptr);
        row->load(layout);
        // The row is added even without a handler, but eventOf then finds no event for it: it is
        // not counted as new and its type sorts last.
        if (cActionForEvent* action = s_offerActions.make ? s_offerActions.make(*money) : nullptr)
            row->setCommandHandler(action);
        addItem(row, event->m_id);
    }
}

// Files the row with both the slider and the page's children, since removeItem needs it in both.
// The caller must have checked that there is a slider, as onEvent does.
void cFreePage::addItem(guiObject* item, int32_t eventId)
{
    getSlider()->addItem(item);
    addChild(item, std::to_string(eventId));
    requestArrange();
    if (guiObject* none = getChild("no_free"))
        none->setVisible(getSlider()->getItems().empty());
}

void cFreePage::removeItem(int32_t eventId)
{
    const int childId = getChildId(std::to_string(eventId));
    if (childId != 0)
    {
        // The row leaves the children and the slider before it is deleted, so neither is left with
        // a dangling pointer.
        guiObject* item = removeChild(childId);
        getSlider()->removeItem(item);
        delete item;
        showNoFree();
    }
    requestArrange();
}

// Can only show the element; hiding it again is left to addItem.
void cFreePage::showNoFree()
{
    if (guiObject* none = getChild("no_free"); none && getSlider()->getItems().empty())
        none->setVisible(true);
}
