// Looking up a localised text message by file and entry name.
#include "common/textmessages.h"

#include "common/xmldocuments.h"

#include "config/stringmanager.h"
#include "debug.h"
#include "xml/xml.h"

std::wstring findTextMessage(const std::string& fileName, const std::string& entryName)
{
    Engine::iXML* document = openDataXml(fileName);
    Engine::iXML* entry = nullptr;
    if (!document || !document->getChild(entryName, entry) || !entry)
    {
        Engine::debugLog("can't find text message %s / %s ", fileName.c_str(), entryName.c_str());
        return {};
    }
    const std::wstring key = entry->getAttribute("string");
    Engine::iStringManager* strings = Engine::iStringManager::getInstance();
    return strings ? strings->getString(key) : key;
}
