// Text lookup in the message files.
#include "common/textmessages.h"

#include "common/xmlrelease.h"
#include "config/stringmanager.h"
#include "debug.h"
#include "xml/xml.h"

// Finds an entry in an XML message file and passes its "string" attribute through the string
// manager, or returns it raw when there is no manager. A failed lookup gives an empty text, which
// callers can test to use their own wording.
std::wstring findTextMessage(const std::string& file, const std::string& entry)
{
    Engine::iXML* document = getExistingXml(file.c_str());
    Engine::iXML* child = nullptr;
    if (!document || !document->getChild(entry, child) || !child)
    {
        Engine::debugLog("can't find text message %s / %s ", file.c_str(), entry.c_str());
        return std::wstring();
    }
    const std::wstring text = child->getAttribute("string");
    if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
        return strings->getString(text);
    return text;
}
