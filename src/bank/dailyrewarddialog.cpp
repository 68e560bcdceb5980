// The daily reward dialog.
#include "bank/dailyrewarddialog.h"

#include "common/adpopup.h"
#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "common/shellservices.h"
#include "common/xmlrelease.h"
#include "effects/emitters/explodingmanager.h"
#include "gui/guimanager.h"
#include "mainmenu/dailyreward.h"
#include "ui/guilistadv.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "textencoding.h"
#include "xml/xml.h"
#include "mathutil.h"

#include <cmath>

namespace
{
    // Shows the daily rewards as a list of rows and runs the collecting of today's. The
    // constructor loads the layout, builds the rows, scrolls to today and sets the bonus icons,
    // with the manager's day number deciding which row is today's. A click on "btn_collect" pays
    // through the manager and starts the timers. From then on update only counts them down, marks
    // the row and finally closes the dialog.
    const char* const kLayout = "mainmenu/daily_reward_dialog.xml";
    const char* const kBonusKey = "daily_permanent_bonus_buy";
    // A row's id is this number plus its index, so row 3 has id 103. buildRows gives out the ids
    // and getRow searches by them, so both must use the same base.
    constexpr int kFirstRowId = 100;

    cTemplateDialog* openDialog(cDailyRewardManager& manager)
    {
        return new cDailyRewardDialog(&manager);
    }

    void setIcon(guiUnion* row, const char* name, bool shown)
    {
        // A null row and a missing icon are both ignored, so callers may pass the result of getRow
        // untested.
        if (guiObject* icon = row ? row->getChild(name) : nullptr)
        {
            icon->setVisible(shown);
            icon->setEnabled(shown);
        }
    }
}

void cDailyRewardDialog::install()
{
    cDailyRewardManager::setDialogOpener(openDialog);
}

cDailyRewardDialog::cDailyRewardDialog(cDailyRewardManager* manager) : m_manager(manager)
{
    Engine::iXML* document = getExistingXml(kLayout);
    if (document)
    {
        load(document);
        wstringToFloatWithin(m_closeDelay, document->getAttribute("close_delay"), 0.0f, kMaxLayoutSeconds);
        wstringToFloatWithin(m_effectTime, document->getAttribute("effect_time"), 0.0f, kMaxLayoutSeconds);
        m_collectEffect = Engine::wideToUtf8(document->getAttribute("appear_effect"));
        buildRows(document);
        scrollToToday();
        releaseXml(document);
    }
    if (m_manager)
        addPurchaseKey(m_manager->getPurchaseKey());
    refreshBonusIcons(false);
}

cDailyRewardDialog::~cDailyRewardDialog() = default;

int cDailyRewardDialog::today() const
{
    // Without a manager the first row counts as today's.
    return m_manager ? m_manager->getDayPackNumber() : 0;
}

guiUnion* cDailyRewardDialog::getRow(int index) const
{
    return m_list ? dynamic_cast<guiUnion*>(m_list->findItem(kFirstRowId + index)) : nullptr;
}

void cDailyRewardDialog::buildRows(Engine::iXML* document)
{
    Engine::iXML* listNode = nullptr;
    if (!document->getChild("list_adv", listNode) || !listNode)
        return;
    m_list = new guiListAdv(getNextChildId(), listNode);
    addChild(m_list, "list");
    Engine::iXML* rows = nullptr;
    if (!document->getChild("reward_list", rows) || !rows)
        return;
    // With today at 2, rows 0 and 1 keep their collected mark, the rows from 2 on lose it, and row
    // 2 alone shows "ico_today".
    const int current = today();
    Engine::iXML* node = nullptr;
    for (unsigned i = 0; rows->getChildAt(i, node, nullptr) && node; ++i)
    {
        auto* row = new guiUnion(kFirstRowId + static_cast<int>(i));
        row->load(node);
        m_list->addItem(row);
        // Rows before today keep their collected mark as the layout draws it; today's mark is on
        // today's row alone (images of a layout cannot start hidden).
        if (static_cast<int>(i) >= current)
            setIcon(row, "ico_completed", false);
        setIcon(row, "ico_today", static_cast<int>(i) == current);
    }
}

void cDailyRewardDialog::scrollToToday()
{
    // An empty list must leave here, or the clamp below would give -1, which the cast to uint16_t
    // turns into 65535.
    if (!m_list || m_list->getItemCount() == 0)
        return;
    const int current = today();
    const unsigned pitch = m_list->getPitch();
    int target = current;
    // A template without an item size centres nothing: the list goes to today's row itself.
    if (pitch > 0)
    {
        const auto& clip = m_list->getClipRect();
        // The absolute value gives the same height whichever of the two edges has the larger
        // coordinate.
        const unsigned height = static_cast<unsigned>(Engine::truncateToInt(std::fabs(clip.bottom - clip.top)));
        // Rounds up, so a partly visible row counts: a height of 250 and a pitch of 100 give (250
        // + 99) / 100 = 3 rows. Half of that is 1, so with today at 4 the target is row 5.
        const unsigned visible = (height + pitch - 1) / pitch;
        target = current + static_cast<int>(visible / 2);
    }
    // Near the end of the list the target would lie past the last row: with 7 rows, today at 6 and
    // 3 visible, 7 is brought back to 6.
    if (target >= static_cast<int>(m_list->getItemCount()))
        target = static_cast<int>(m_list->getItemCount()) - 1;
    m_list->scrollToItem(static_cast<uint16_t>(target));
}

void cDailyRewardDialog::refreshBonusIcons(bool collected)
{
    cGameState* state = getGameState();
    if (!m_list || !m_manager || !state)
        return;
    const bool owned = state->getInt(kBonusKey, 0) != 0;
    // Once the bonus is owned, its purchase widgets are disabled as well as hidden, and nothing
    // here brings them back.
    if (owned)
        for (const char* name : {"buy_bonus_btn", "buy_bonus"})
            if (guiObject* child = getChild(name))
            {
                child->setVisible(false);
                child->setEnabled(false);
            }
    // On a click update calls this method before collectReward, so the multiplier is refreshed
    // before the reward is paid.
    m_manager->refreshMultiplier();
    // Collecting moves the first marked row on by one: with the bonus owned and today at 2, the
    // icon shows from row 2 before collecting and from row 3 after it. Without the bonus no row
    // shows it.
    const int current = today();
    for (int i = 0; i < static_cast<int>(m_list->getItemCount()); ++i)
        if (guiUnion* row = getRow(i))
            if (guiObject* icon = row->getChild("ico_bonus"))
                icon->setVisible(owned && (collected ? i > current : i >= current));
}

void cDailyRewardDialog::startCollectEffect()
{
    // A missing row or effects manager costs only the effect; the timers below start anyway, so
    // the dialog still closes.
    if (guiUnion* row = getRow(today()))
        if (cExplodingManager* exploding = getExplodingManager())
        {
            Engine::cVector2 at = row->getPosition();
            at += row->getOffset();
            exploding->explode(m_collectEffect.c_str(), &at, true);
        }
    // A non-null close timer is what marks the dialog as collecting, both for update and for
    // isCollecting.
    m_closeTimer = std::make_unique<cCountDown>(m_closeDelay);
    m_closeTimer->restart();
    if (m_effectTime > 0.0f)
    {
        m_effectTimer = std::make_unique<cCountDown>(m_effectTime);
        m_effectTimer->restart();
    }
}

int cDailyRewardDialog::update(float dt)
{
    // While this timer runs the base update is not reached, so a second click on "btn_collect"
    // cannot pay the reward again.
    if (m_closeTimer)
    {
        // The effect timer is dropped once it has run out, so the mark is set a single time. It is
        // checked before the close timer so that both may end in the same frame.
        if (m_effectTimer && m_effectTimer->update(dt))
        {
            setIcon(getRow(today()), "ico_completed", true);
            m_effectTimer.reset();
        }
        if (!m_closeTimer->update(dt))
            return 0;
        // Finished: the dialog leaves the screen (and is deleted when it asked to be).
        m_closeTimer.reset();
        // Nothing may follow this but the return, since closing can delete the dialog.
        close();
        return 1;
    }
    const int clicked = cTemplateDialog::update(dt);
    if (clicked != 0 && getChildName(clicked) == "btn_collect")
    {
        refreshBonusIcons(true);
        if (m_manager)
        {
            scrollToToday();
            m_manager->collectReward();
        }
        startCollectEffect();
        hide();
    }
    return 0;
}

void cDailyRewardDialog::draw()
{
    cTemplateDialog::draw();
    if (cExplodingManager* exploding = getExplodingManager())
        exploding->drawExplosions();
}

void cDailyRewardDialog::show()
{
    cTemplateDialog::show();
    setBannerShown(false);
}

void cDailyRewardDialog::close()
{
    cTemplateDialog::close();
    setBannerShown(true);
}

bool cDailyRewardDialog::onTransactionFinished(const std::string& purchaseKey, int status, int)
{
    cGameState* state = getGameState();
    if (!state || !m_manager)
        return false;
    clearAdPopupState();
    setBannerShown(false);
    // Both tests are needed: the success of another product must not grant the bonus, and neither
    // must a failed purchase of this one.
    if (status == 0 && purchaseKey == m_manager->getPurchaseKey())
    {
        // The flag has to be written before the refresh below, which reads it back from the game
        // state to decide on the icons. Saving at once keeps the purchase from waiting for a later
        // save.
        state->setInt(kBonusKey, 1);
        state->save();
    }
    if (status == 0)
        refreshBonusIcons(false);
    return true;
}
