// The buy-bot notice.
#include "shop/collection/buybotconfirmation.h"

#include "common/xmlrelease.h"
#include "debug.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"

namespace
{
    const char* const kLayout = "game/confirmation_buy_bot.xml";
}

cBuyBotConfirmation::cBuyBotConfirmation()
{
    Engine::iXML* document = getExistingXml(kLayout);
    if (!document)
    {
        Engine::debugLog("(EE) cBuyBotConfirmation, layout not found: %s", kLayout);
        return;
    }
    // The children exist only after load, so the caption is looked up afterwards. Its text is
    // copied once, and later changes to the child do not reach the copy.
    load(document);
    if (auto* caption = dynamic_cast<guiText*>(getChild("caption")))
        m_captionText = caption->getText();
}

void cBuyBotConfirmation::onLoaded()
{
    cTemplateDialog::onLoaded();
    // The handler is static, so the dialog travels as integer data stored under this event and
    // function; onClose must ask for it with the same pair.
    if (hasChild("close_btn"))
        addActionListener("close_btn", "release", &cBuyBotConfirmation::onClose, reinterpret_cast<intptr_t>(this));
}

void cBuyBotConfirmation::onClose(guiButton* button)
{
    if (auto* dialog = button ? reinterpret_cast<cBuyBotConfirmation*>(button->getData("release", &cBuyBotConfirmation::onClose)) : nullptr)
        dialog->hide();
}
