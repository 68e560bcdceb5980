// The achievements dialog, its rows' command handler and their widget factory.
#include "mainmenu/achievements.h"

#include "common/appsettings.h"
#include "common/xmlrelease.h"
#include "controls/radialprogressbar.h"
#include "effects/particleeffect.h"
#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "ui/configurableguiunion.h"
#include "ui/guilist.h"

#include "convert.h"
#include "debug.h"
#include "xml/xml.h"

#include <algorithm>

namespace
{
    const char* const kLayout = "mainmenu/achievements.xml";
    constexpr int kListId = 0;
    constexpr int kTextId = 1;
    constexpr int kParticlesId = 1000;
    // The currency signs of the reward font: a star for stars, a coin for coins.
    constexpr wchar_t kStarSign = 0x00A9;
    constexpr wchar_t kCoinSign = 0x00AE;

    // A row layout may leave out any of these widgets; a missing one is skipped.
    void setVisible(cConfigurableGuiUnion& row, const char* name, bool visible)
    {
        if (guiObject* widget = row.getChild(name))
            widget->setVisible(visible);
    }

    // Null for a null row, a row without a handler or one with a handler of another type.
    cAchievementCommandHandler* handlerOf(cConfigurableGuiUnion* row)
    {
        return row ? dynamic_cast<cAchievementCommandHandler*>(row->getCommandHandler()) : nullptr;
    }
}

cAchievements::cAchievements() : cDialog(kLayout)
{
    // Without the layout m_list stays null, and onEvent then adds no rows.
    if (Engine::iXML* document = findLayout(kLayout))
    {
        Engine::iXML* child = nullptr;
        if (document->getChild("list", child) && child)
        {
            m_list = new guiList(kListId, child);
            addObject(m_list);
        }
        if (document->getChild("text", child) && child)
            addObject(new guiText(kTextId, document, "text"));
        if (document->getChild("particlesontop", child) && child)
            addObject(new cParticleEffect(kParticlesId, child, Engine::cVector2(), true));
        releaseXml(document);
    }
    // Registered only now because the store reports its achievements during this call, and onEvent
    // needs m_list to put their rows in.
    if (cEventsStore* store = getEventsStore())
        store->addHandler(this);
    // The rows exist by now, so they can be counted; the number serves only the log.
    int collectable = 0;
    for (cConfigurableGuiUnion* row : m_rows)
        if (guiObject* get = row->getChild("get"); get && get->isVisible() && get->isEnabled())
            ++collectable;
    Engine::debugLog("cAchievements: %d rows, %d to collect", static_cast<int>(m_rows.size()), collectable);
}

cAchievements::~cAchievements()
{
    // Unregistering comes first, so that no event reaches a dialog that is being taken apart. The
    // vector is only emptied, as the rows are not its own.
    if (cEventsStore* store = getEventsStore())
        store->removeHandler(this);
    m_rows.clear();
}

cConfigurableGuiUnion* cAchievements::findRow(int kind) const
{
    for (cConfigurableGuiUnion* row : m_rows)
        if (cAchievementCommandHandler* handler = handlerOf(row); handler && handler->m_achievementKind == kind)
            return row;
    return nullptr;
}

void cAchievements::onEvent(cEventInfo* event, int state)
{
    // Both the class and the event type must fit; other events of the store are ignored.
    auto* achievement = dynamic_cast<cAchievementEventInfo*>(event);
    if (!achievement || event->getEventType() != kEventAchievement)
        return;
    cConfigurableGuiUnion* row = findRow(achievement->m_kind);
    if (state == 3)
    {
        if (!row)
            return;
        // The row came out of m_rows, so find cannot miss. It leaves the vector before the list
        // gives it up, so no stale pointer stays behind for findRow.
        m_rows.erase(std::find(m_rows.begin(), m_rows.end(), row));
        if (m_list)
            m_list->removeItem(row);
        return;
    }
    if (row)
    {
        // Changed, or new again: the row shows it as it is now.
        handlerOf(row)->fill(*achievement);
        return;
    }
    // Only state 0 may create a row. A change to an achievement without a row, or one that has no
    // "menu_notifications" layout, ends here.
    Engine::iXML* layout = state == 0 ? achievement->getNotificationNode("menu_notifications") : nullptr;
    if (!layout || !m_list)
        return;
    row = new cConfigurableGuiUnion(static_cast<int>(m_rows.size()) + 1, nullptr, new cGuiFactoryForAchievements());
    // The widgets must be loaded before the handler is made, because its constructor fills them by
    // name. The handler is not stored here: it attaches itself to the row, and handlerOf finds it
    // there.
    row->load(layout);
    new cAchievementCommandHandler(row, *achievement);
    m_rows.push_back(row);
    m_list->addItem(row);
}

cAchievementCommandHandler::cAchievementCommandHandler(cConfigurableGuiUnion* row, const cAchievementEventInfo& event)
{
    // Attaching sets m_union, without which fill returns at once.
    attach(row, false);
    fill(event);
}

void cAchievementCommandHandler::fill(const cAchievementEventInfo& event)
{
    Engine::iXML* item = event.getNotificationNode();
    if (!item || !m_union)
        return;
    // findRow compares this kind, so later events for the same achievement refill this row instead
    // of adding another.
    m_achievementKind = event.m_kind;
    m_eventId = event.m_id;
    cConfigurableGuiUnion& row = *m_union;
    const int progress = event.m_progress;
    const int threshold = static_cast<int>(getAppSettings().achievementComplete);
    const bool complete = progress >= threshold;
    // False once the reward is taken, which hides the "get" button for good.
    const bool hasReward = event.m_amount != 0 && !event.isDone();
    bool showProgress = false;
    wstringToBool(showProgress, item->getAttribute("show_progress"));

    if (auto* amount = dynamic_cast<guiText*>(row.getChild("amount")))
    {
        // Type 1 with an amount of 50 gives the star sign, a space and 50. Other types than 1 and
        // 2 get no sign, only the space and the number.
        std::wstring text;
        if (event.m_rewardType == 1)
            text += kStarSign;
        else if (event.m_rewardType == 2)
            text += kCoinSign;
        amount->setText(text + L" " + std::to_wstring(event.m_amount));
    }
    if (guiObject* get = row.getChild("get"))
    {
        // An incomplete achievement shows a disabled button if the row has an "amount" widget and
        // no button otherwise; a complete one with its reward waiting shows it enabled.
        const bool enabled = complete && hasReward;
        get->setEnabled(enabled);
        get->setVisible(hasReward && (enabled || row.hasChild("amount")));
    }
    // Without "show_progress" the bar is left as the layout made it. With a threshold of 100 and a
    // progress of 40 it is set to 0.4; at 100 it is hidden.
    if (auto* bar = dynamic_cast<cRadialProgressBar*>(row.getChild("progress")); bar && showProgress)
    {
        // A threshold of 0 makes every achievement complete: the bar is hidden and never divides.
        if (!complete)
            bar->setProgress(static_cast<float>(progress) / static_cast<float>(threshold));
        bar->setVisible(!complete);
    }
    // The three conditions exclude each other, so exactly one state applies: progress 40 of 100
    // shows the second icon with "show_progress" and the third without.
    setVisible(row, "complited_icon", complete);
    setVisible(row, "not_complited_with_progress", !complete && showProgress);
    setVisible(row, "not_complited", !complete && !showProgress);
    if (auto* percent = dynamic_cast<guiText*>(row.getChild("percent_text")))
    {
        // The raw progress is written, not its share of the threshold.
        percent->setText(std::to_wstring(progress));
        percent->setVisible(!complete && showProgress);
    }
}

void cAchievementCommandHandler::onCommand(const std::string& name)
{
    // execute runs only for "get", and the message is written only when it succeeds.
    if (name == "get" && execute())
        Engine::debugLog("cAchievements: the reward of achievement %d is taken", static_cast<int>(m_achievementKind));
}

guiObject* cGuiFactoryForAchievements::create(int id, Engine::iXML* node, const std::string& type)
{
    // The common widgets come first; "progress" is tried only when the base factory makes nothing,
    // and null tells the caller that the type is unknown.
    if (guiObject* widget = cGuiFactoryForUnion::create(id, node, type))
        return widget;
    if (type == "progress")
        return new cRadialProgressBar(id, node);
    return nullptr;
}
