// The mission's confirmations and the not-enough-currency dialogs.
#include "game/mission/confirmations.h"

#include "common/gamestate.h"
#include "controls/dialog.h"
#include "controls/starsdialog.h"
#include "debug.h"
#include "gui/guimanager.h"
#include "gui/guiobject.h"
#include "ui/guibuttonex.h"

// Both ways of opening end in show, which replaces the current dialog and stores the two actions.
// The button callbacks only note the chosen action in m_fired; processInput acts on it after the
// dialog's own input call has returned. That way a button press does not destroy the dialog while
// its code is still running.
cConfirmation::cConfirmation() = default;

cConfirmation::~cConfirmation() = default;

const char* cConfirmation::notEnoughLayout(int currency)
{
    switch (currency)
    {
    case kMoney:
        return "game/confirmation_nomoney.xml";
    case kStars:
        return "game/confirmation_nostars.xml";
    case kCoins:
        return "game/confirmation_nocoins.xml";
    default:
        return nullptr;
    }
}

void cConfirmation::open(const char* layoutFile, tAction yes, tAction no)
{
    show(std::make_unique<cDialog>(layoutFile), std::move(yes), std::move(no));
}

void cConfirmation::openNotEnough(int currency, int amount, tAction yes, tAction no)
{
    const char* layout = notEnoughLayout(currency);
    if (!layout)
    {
        // Returns before show, so a confirmation that is already open stays open.
        Engine::debugLog("(WW) cConfirmation: no dialog for currency %d", currency);
        return;
    }
    const cGameState* state = getGameState();
    // Only coins use the coin balance; battle money and stars both show the player's stars, or 0
    // without a game state.
    const int balance = !state ? 0 : currency == kCoins ? state->getCoins() : state->getStars();
    auto dialog = std::make_unique<cStarsDialog>(layout, amount, balance);
    if (currency != kMoney)
    {
        if (guiButtonEx* pay = dialog->getLeftButton())
            pay->setEnabled(false);
        // Besides the disabled button, the action itself is dropped, so a left-button callback
        // would close the dialog and run nothing.
        yes = nullptr;
    }
    show(std::move(dialog), std::move(yes), std::move(no));
}

void cConfirmation::show(std::unique_ptr<cDialog> dialog, tAction yes, tAction no)
{
    close();
    m_dialog = std::move(dialog);
    m_yes = std::move(yes);
    m_no = std::move(no);
    // The dialog keeps a raw pointer to this object, which therefore must not move while the
    // dialog is open.
    m_dialog->setLeftCallback(&cConfirmation::onYes, this);
    m_dialog->setRightCallback(&cConfirmation::onNo, this);
    m_dialog->show(true);
}

void cConfirmation::close()
{
    if (m_dialog)
        m_dialog->show(false);
    m_dialog.reset();
    m_fired = nullptr;
}

void cConfirmation::onYes(void* self)
{
    static_cast<cConfirmation*>(self)->m_fired = &static_cast<cConfirmation*>(self)->m_yes;
}

void cConfirmation::onNo(void* self)
{
    static_cast<cConfirmation*>(self)->m_fired = &static_cast<cConfirmation*>(self)->m_no;
}

bool cConfirmation::processInput(float dt)
{
    if (!m_dialog)
        return false;
    m_fired = nullptr;
    // Input that triggered neither callback leaves the dialog open and returns false.
    if (!m_dialog->processInput(dt) || !m_fired)
        return false;
    // Moved out first, because m_fired points at m_yes or m_no, which are cleared next. The local
    // copy also lets the action open another confirmation, which overwrites both members, without
    // destroying the function being run.
    tAction action = std::move(*m_fired);
    m_yes = nullptr;
    m_no = nullptr;
    close();
    if (action)
        action();
    return true;
}

void cConfirmation::draw()
{
    if (m_dialog)
        m_dialog->draw();
}
