// The add-stars message.
#include "bank/addstarsdialog.h"

#include "common/placeholders.h"
#include "common/xmlrelease.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"

#include "debug.h"
#include "xml/xml.h"

namespace
{
    const char* const kLayout = "common/addstarsdialog.xml";
    constexpr int kTextId = 100;
}

void cAddStarsDialog::load()
{
    // A second show(true) without a hide between keeps the widgets and only rewrites the text.
    if (m_layoutRead)
        return;
    Engine::iXML* document = getExistingXml(kLayout);
    Engine::iXML* text = nullptr;
    if (!document || !document->getChild("text", text) || !text)
    {
        // m_layoutRead stays false on this path, which is how show learns of the failure.
        Engine::debugLog("(EE) cAddStarsDialog: \"%s\" is missing or has no text", kLayout);
        releaseXml(document);
        return;
    }
    cDialog::load(document);
    m_text = new guiText(kTextId, text);
    // The unfilled text is kept apart because setText overwrites the widget's. A later amount is
    // filled into this copy, where "%d" still stands.
    m_format = m_text->getText();
    addObject(m_text);
    m_layoutRead = true;
    releaseXml(document);
}

void cAddStarsDialog::unload()
{
    m_gui->deactivateAll();
    // The widgets go with the old manager, so the pointers to them are cleared below and the next
    // load starts afresh.
    m_gui = std::make_unique<guiManager>();
    m_text = nullptr;
    m_leftButton = nullptr;
    m_rightButton = nullptr;
    m_loaded = false;
    m_layoutRead = false;
}

void cAddStarsDialog::show(bool shown)
{
    if (!shown)
    {
        cDialog::show(false);
        if (m_layoutRead)
            unload();
        return;
    }
    load();
    if (!m_layoutRead)
    {
        // Nothing to show without the layout.
        cDialog::show(false);
        return;
    }
    cDialog::show(true);
    // The layout's text is data: only its first "%d" is filled, nothing else of it is a format.
    m_text->setText(fillDecimalPlaceholders(m_format, {m_amount}));
}

bool cAddStarsDialog::processInput(float dt)
{
    // The result is looked at only when the base reports input; a result other than 1 does not
    // hide the dialog here.
    if (!cDialog::processInput(dt) || getResult() != 1)
        return false;
    show(false);
    return true;
}
