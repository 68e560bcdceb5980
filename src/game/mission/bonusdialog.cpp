// The bonus confirmation.
#include "game/mission/bonusdialog.h"

#include "common/xmlrelease.h"
#include "gui/guimanager.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

cBonusDialog::cBonusDialog()
{
    Engine::iXML* layout = findLayout("game/confirmation_bonus.xml");
    if (!layout)
        return;
    load(layout);
    Engine::iXML* element = nullptr;
    if (layout->getChild("btnbonusaction", element))
        m_gui->add(new guiButtonEx(kBonusAction, layout, "btnbonusaction"));
    m_gui->setOffset(m_position);
    releaseXml(layout);
}

cBonusDialog::~cBonusDialog() = default;

void cBonusDialog::show(bool shown)
{
    m_shown = shown;
}

bool cBonusDialog::processInput(float dt)
{
    // Only the bonus button takes the bonus: the back key, which the base answers as its first
    // button, closes the dialog without it.
    const tCallback action = m_leftCallback;
    m_leftCallback = nullptr;
    const bool pressed = cDialog::processInput(dt);
    m_leftCallback = action;
    if (!pressed)
        return false;
    if (m_result == kBonusAction && m_leftCallback)
        m_leftCallback(m_leftData);
    m_shown = false;
    return true;
}
