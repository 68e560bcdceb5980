// The mail button's message file and kind.
#include "controls/mailbutton.h"

#include "textencoding.h"
#include "xml/xml.h"

// Builds an extended button and adds the file name its layout gives for a mail action; the kind is
// set only by the caller.
cMailButton::cMailButton(int id, Engine::iXML* node, int mailKind) : guiButtonEx(id, node), m_mailKind(mailKind)
{
    cMailButton::load(node);
}

cMailButton::cMailButton(int id, Engine::iXML* node, const char* childName, int mailKind)
    : guiButtonEx(id, node, childName), m_mailKind(mailKind)
{
    Engine::iXML* child = nullptr;
    if (node && childName && node->getChild(childName, child))
        cMailButton::load(child);
}

cMailButton::~cMailButton() = default;

// Names guiButton, so any press handling guiButtonEx adds is passed over.
bool cMailButton::setPressed(bool down)
{
    return guiButton::setPressed(down);
}

// Calling it again refreshes only the message file, as the base's load is not called.
void cMailButton::load(Engine::iXML* node)
{
    Engine::iXML* message = nullptr;
    if (node && node->getChild("message", message))
        m_messageFile = Engine::wideToUtf8(message->getAttribute("message_file"));
}
