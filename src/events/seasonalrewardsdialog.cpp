// The seasonal rewards dialog with its lines, table and items, and the notification text filler.
#include "events/seasonalrewardsdialog.h"

#include "common/shellaccess.h"
#include "common/xmlrelease.h"
#include "common/readranges.h"
#include "controls/notification.h"
#include "effects/particleeffect.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"

#include "config/stringmanager.h"
#include "debug.h"
#include "boundedconvert.h"
#include "convert.h"
#include "mathutil.h"
#include "vector2.h"
#include "xml/xml.h"

#include <cmath>
#include <limits>

namespace
{
    // Shows a season's reward in a dialog, either at its full values or counted up from zero, and
    // formats the notification text and the season timer. An open function finds the layout in the
    // season's document, builds the dialog, hands it the reward and may start the counting. From
    // then on update drives the steps, and showValues passes each state to the two lines, which
    // hide, fill and arrange their items. Both lines and reward tables use the same type numbers,
    // 0 to 7.
    void setText(guiUnion& owner, const std::string& name, const std::wstring& text)
    {
        // A layout without this child, or with another kind of widget under the name, is accepted
        // and nothing is shown.
        if (auto* widget = dynamic_cast<guiText*>(owner.getChild(name)))
            widget->setText(text);
    }

    int shownAmount(float amount)
    {
        // The bound lies below the int limit, so the conversion cannot overflow; an amount beyond
        // it is shown as 0. 12.9 is shown as 12.
        if (!std::isfinite(amount) || std::fabs(amount) >= 2.0e9f)
            return 0;
        return Engine::truncateToInt(amount);
    }

    std::wstring twoDigits(int64_t value)
    {
        // Pads but does not cut: 7 gives "07" and 123 stays "123".
        return (value < 10 ? L"0" : L"") + std::to_wstring(value);
    }

    template <typename tDialog>
    cSeasonalRewardsDialog* openDialog(const char* file, const char* layout, const sSeasonalReward& reward, bool counting)
    {
        Engine::iXML* document = getExistingXml(file);
        Engine::iXML* selector = nullptr;
        Engine::iXML* node = nullptr;
        tDialog* dialog = nullptr;
        if (document && document->getChild("survival_selector", selector) && selector && selector->getChild(layout, node) && node)
        {
            dialog = new tDialog(node);
            // Must come before startCounting, which displays the zeroed amounts that setReward
            // leaves behind.
            dialog->setReward(reward);
            if (counting)
                dialog->startCounting(true);
            dialog->m_deleteOnClose = true;
            dialog->show();
            Engine::debugLog("cSeasonalRewardsDialog: shown, %d units, counting %d", reward.count, counting ? 1 : 0);
        }
        // Released only after the dialog has been built, because node lies inside this document.
        // If the node was not found, the result is null.
        releaseXml(document);
        return dialog;
    }
}

void fillCountPlaceholder(guiObject* message, int number)
{
    auto* text = dynamic_cast<guiText*>(message);
    if (!text)
        return;
    std::wstring shown = text->getText();
    if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
        shown = strings->getString(shown);
    // Searched after the lookup, since the placeholder is in the looked-up text. Only the first
    // one is replaced, and a text without it is set as it is.
    const size_t at = shown.find(L"%d");
    if (at != std::wstring::npos)
        shown.replace(at, 2, std::to_wstring(number));
    text->setText(shown);
}

void raiseSeasonalNotice(int kind, int number)
{
    // The number travels in the request beside the callback, which puts it in the text.
    if (cNotification* notification = getNotification())
        notification->notify(sNotificationRequest{kind, nullptr, false, &fillCountPlaceholder, number});
}

std::wstring formatSeasonTimer(int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    // Each division takes the largest unit and leaves the rest: 93784 seconds are 1 day, 2 hours,
    // 3 minutes and 4 seconds, shown as "01:02:03:04".
    const int64_t days = seconds / 86400;
    seconds %= 86400;
    const int64_t hours = seconds / 3600;
    seconds %= 3600;
    const int64_t minutes = seconds / 60;
    seconds %= 60;
    return twoDigits(days) + L":" + twoDigits(hours) + L":" + twoDigits(minutes) + L":" + twoDigits(seconds);
}

// ---- items, lines and tables ----

void cSeasonalRewardItem::setCount(int count, bool plus)
{
    // The plus sign is left out for 0, even when asked for.
    setText(*this, "count", (plus && count > 0 ? L"+" : L"") + std::to_wstring(count));
}

cSeasonalRewardsLine::cSeasonalRewardsLine(int id, Engine::iXML* node) : guiUnion(id)
{
    // Loaded from this constructor because a virtual call made while the base is being built would
    // not reach this class's createChild.
    load(node);
}

void cSeasonalRewardsLine::load(Engine::iXML* node)
{
    // The union rebuilds its children: the index follows.
    m_items.clear();
    guiUnion::load(node);
    if (node)
        wstringToFloatWithin(m_delta, node->getAttribute("delta"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
}

guiObject* cSeasonalRewardsLine::createChild(Engine::iXML* node, const std::string& type)
{
    // The union's own types come first; only a "reward" it does not know becomes an item here.
    if (guiObject* child = guiUnion::createChild(node, type))
        return child;
    if (type != "reward" || !node)
        return nullptr;
    int rewardType = -1;
    // A kind compared only for equality.
    wstringToIntWithin(rewardType, node->getAttribute("type"), std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    auto* item = new cSeasonalRewardItem(getNextChildId());
    item->load(node);
    // Of two items with the same type the later one takes the entry, so setItem no longer reaches
    // the first. An item without a readable type is filed under -1.
    m_items[rewardType] = item;
    return item;
}

cSeasonalRewardItem* cSeasonalRewardsLine::getItem(int type) const
{
    auto it = m_items.find(type);
    return it == m_items.end() ? nullptr : it->second;
}

void cSeasonalRewardsLine::setItem(int type, int count, bool plus)
{
    // The layout decides which rewards can appear: a type without an item is skipped. An item that
    // exists is shown even with a count of 0.
    if (cSeasonalRewardItem* item = getItem(type))
    {
        item->setVisible(true);
        item->setCount(count, plus);
    }
}

void cSeasonalRewardsLine::hideAll()
{
    for (auto& entry : m_items)
    {
        entry.second->setVisible(false);
        entry.second->setCount(0, false);
    }
}

void cSeasonalRewardsLine::arrange()
{
    int visible = 0;
    for (auto& entry : m_items)
        if (entry.second->isVisible())
            ++visible;
    const Engine::cVector2 at = getPosition();
    // Centres the visible items on the line's position. Three items 100 apart around x = 400 start
    // at 400 - 2 * 100 * 0.5 = 300 and land on 300, 400 and 500. Hidden items take no place.
    float x = at.x - static_cast<float>(visible - 1) * m_delta * 0.5f;
    for (auto& entry : m_items)
    {
        if (!entry.second->isVisible())
            continue;
        entry.second->setPosition(Engine::cVector2(x, at.y));
        x += m_delta;
    }
}

// The base gets no node, so the children are read once, by the table's own load.
cSeasonalRewardsTable::cSeasonalRewardsTable(int id, Engine::iXML* node) : cSeasonalRewardsLine(id)
{
    load(node);
}

void cSeasonalRewardsTable::load(Engine::iXML* node)
{
    cSeasonalRewardsLine::load(node);
    if (!node)
        return;
    wstringToFloatWithin(m_deltaY, node->getAttribute("deltaY"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
    wstringToUIntWithin(m_rows, node->getAttribute("rows"), 0, readRanges::kMostMenuItems);
    wstringToUIntWithin(m_columns, node->getAttribute("columns"), 0, readRanges::kMostMenuItems);
}

void cSeasonalRewardsTable::arrange()
{
    const Engine::cVector2 at = getPosition();
    // Centres the whole grid, however many items are visible. With 3 columns 100 apart and 2 rows
    // 80 apart around (400, 300), the first cell is (300, 260) and the last (500, 340). The column
    // and row counts become float before 1 is taken away, as an unsigned 0 would wrap around.
    const float x0 = at.x - (static_cast<float>(m_columns) - 1.0f) * m_delta * 0.5f;
    float y = at.y - (static_cast<float>(m_rows) - 1.0f) * m_deltaY * 0.5f;
    float x = x0;
    unsigned column = 0;
    unsigned row = 0;
    for (auto& entry : m_items)
    {
        cSeasonalRewardItem* item = entry.second;
        if (!item->isVisible())
            continue;
        if (row >= m_rows)
        {
            // Items beyond the last row are hidden, the seventh in a grid of 3 by 2, and stay so
            // until they are made visible again.
            item->setVisible(false);
            continue;
        }
        item->setPosition(Engine::cVector2(x, y));
        x += m_delta;
        // The column is counted before the test, so with 0 columns each item still gets a row of
        // its own.
        if (++column >= m_columns)
        {
            column = 0;
            ++row;
            y += m_deltaY;
            x = x0;
        }
    }
}

// ---- the dialog ----

cSeasonalRewardsDialog::cSeasonalRewardsDialog(Engine::iXML* node, const char* countChild) : m_countChild(countChild)
{
    load(node);
    if (!node)
        return;
    // Ties each layout name to the id under which showValues later looks the line up.
    const struct
    {
        const char* name;
        int id;
    } lines[] = {{"rewardsline1", kLineMain}, {"rewardsline2", kLineSupplies}};
    for (const auto& entry : lines)
    {
        Engine::iXML* lineNode = nullptr;
        if (!node->getChild(entry.name, lineNode) || !lineNode)
            continue;
        auto* line = new cSeasonalRewardsLine(entry.id, lineNode);
        addChild(line, entry.name);
        // The items start hidden and empty; showValues brings back those the reward uses.
        line->hideAll();
        line->arrange();
    }
    Engine::iXML* particles = nullptr;
    if (node->getChild("particlesontop", particles) && particles)
        addChild(new cParticleEffect(kParticles, particles, Engine::cVector2(0.0f, 0.0f), true), "particlesontop");
}

void cSeasonalRewardsDialog::showValues(const sSeasonalReward& reward)
{
    setText(*this, m_countChild, std::to_wstring(reward.count));
    if (auto* line = dynamic_cast<cSeasonalRewardsLine*>(getChildren().getObject(kLineMain)))
    {
        // The order matters: hiding clears the previous values, setItem reveals the items, and
        // arrange counts the visible ones to centre them.
        line->hideAll();
        line->setItem(0, shownAmount(reward.amounts[0]), false);
        line->setItem(1, shownAmount(reward.amounts[1]), false);
        line->arrange();
    }
    if (auto* line = dynamic_cast<cSeasonalRewardsLine*>(getChildren().getObject(kLineSupplies)))
    {
        line->hideAll();
        // The item type is also the index into amounts, so the two numberings must stay equal.
        for (int type = 2; type < 8; ++type)
            line->setItem(type, shownAmount(reward.amounts[type]), false);
        line->arrange();
    }
}

void cSeasonalRewardsDialog::setReward(const sSeasonalReward& reward)
{
    m_target = reward;
    m_shown = reward;
    // Shows the full reward before the amounts in m_shown are zeroed. Without counting these
    // values stay on screen; with counting the zeroes are where it begins, while the unit count
    // stays full.
    showValues(reward);
    for (float& amount : m_shown.amounts)
        amount = 0.0f;
}

void cSeasonalRewardsDialog::startCounting(bool counting)
{
    m_counting = counting;
    // Draws from m_shown, so right after setReward it replaces the full amounts with zeroes.
    showValues(m_shown);
}

void cSeasonalRewardsDialog::countStep()
{
    const int left = m_shown.count;
    // The step grows by 2 whenever the units left are a multiple of 20. With 40 left and a step of
    // 1 it becomes 3: the count drops to 37 and each amount rises by three times its value per
    // unit.
    if (left % 20 == 0)
        m_stepSize += 2;
    // Caps the last step so the count ends exactly at 0: with 2 left and a step of 3, only 2 are
    // taken. Once nothing is left the step becomes 0 and later calls just redraw.
    if (m_stepSize >= left)
        m_stepSize = left;
    if (left > 0)
    {
        m_shown.count = left - m_stepSize;
        for (int i = 0; i < 8; ++i)
            m_shown.amounts[i] += m_shown.perUnit[i] * static_cast<float>(m_stepSize);
    }
    showValues(m_shown);
}

void cSeasonalRewardsDialog::refreshTimer()
{
    auto* timer = dynamic_cast<guiText*>(getChild("timer"));
    std::tm end{};
    // A season already past shows "00:00:00:00", as secondsUntil does not go below 0.
    if (timer && getSeasonEnd(end))
        timer->setText(formatSeasonTimer(secondsUntil(end)));
}

int cSeasonalRewardsDialog::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    if (clicked != 0 && clicked == getChildId("ok"))
        hide();
    if (m_counting)
    {
        // The start delay runs out first, and the steps begin on a later update.
        if (m_startDelay > 0.0f)
            m_startDelay -= dt;
        else if (m_stepTimer >= 0.0f)
        {
            m_stepTimer -= dt;
            if (m_stepTimer <= 0.0f)
            {
                // Time overrun is dropped, so a long frame still makes one step, and the pace is
                // at most about ten a second.
                m_stepTimer = 0.1f;
                countStep();
            }
        }
    }
    refreshTimer();
    // A click anywhere in the dialog answers the dialog itself.
    return clicked != 0 ? getId() : 0;
}

// Without a manager this returns false and leaves end alone, so the timer text is not touched.
bool cHalloween2014RewardsDialog::getSeasonEnd(std::tm& end) const
{
    const cHalloween2014Manager* manager = getHalloween2014Manager();
    if (manager)
        end = manager->getEndTime();
    return manager != nullptr;
}

bool cNewYear2015RewardsDialog::getSeasonEnd(std::tm& end) const
{
    const cNewYear2015Manager* manager = getNewYear2015Manager();
    // Asked again at each refresh, so the timer follows the manager when its current stage
    // changes.
    if (manager)
        end = manager->getEndTime();
    return manager != nullptr;
}

cSeasonalRewardsDialog* openHalloween2014RewardsDialog(const char* layout, const sSeasonalReward& reward, bool counting)
{
    // The same document sHalloweenReward::load takes its amounts from, here searched for the
    // dialog's layout.
    return openDialog<cHalloween2014RewardsDialog>("game/halloween2014.xml", layout, reward, counting);
}

cSeasonalRewardsDialog* openNewYear2015RewardsDialog(const char* layout, const sSeasonalReward& reward, bool counting)
{
    return openDialog<cNewYear2015RewardsDialog>("game/newyear2015.xml", layout, reward, counting);
}
