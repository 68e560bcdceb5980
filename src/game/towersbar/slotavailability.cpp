// The slot-availability notice.
#include "game/towersbar/slotavailability.h"

#include "common/xmlrelease.h"
#include "convert.h"
#include "debug.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"

namespace
{
    // Loads a dialog layout, keeps a pointer to its level text and writes a level number there
    // before showing.
    const char* const kLayout = "game/slot_availability_view.xml";
}

cSlotAvailability::cSlotAvailability()
{
    Engine::iXML* document = getExistingXml(kLayout);
    if (!document)
    {
        Engine::debugLog("(EE) cSlotAvailability, layout not found: %s", kLayout);
        return;
    }
    load(document);
    // Null when the child is missing or not a text; showLevel then skips the number.
    m_levelText = dynamic_cast<guiText*>(getChild("level_txt"));
}

void cSlotAvailability::onLoaded()
{
    cTemplateDialog::onLoaded();
    if (hasChild("close_btn"))
        addActionListener("close_btn", "release", &cSlotAvailability::onClose, reinterpret_cast<intptr_t>(this));
}

void cSlotAvailability::onClose(guiButton* button)
{
    // The dialog travels as the listener's data, since a static handler has no object; a null
    // button does nothing.
    if (auto* dialog = button ? reinterpret_cast<cSlotAvailability*>(button->getData("release", &cSlotAvailability::onClose)) : nullptr)
        dialog->hide();
}

void cSlotAvailability::showLevel(int level)
{
    if (m_levelText)
        m_levelText->setText(intToWString(level));
    show();
}
