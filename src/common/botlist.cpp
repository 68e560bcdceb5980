// Reading the bot records.
#include "common/botlist.h"

#include "common/operation.h"
#include "common/operationsregistry.h"
#include "common/xmldocuments.h"

#include "convert.h"
#include "textencoding.h"
#include "xml/xml.h"

sBotInfo::sBotInfo(Engine::iXML* element)
{
    // A null element leaves the record with its initial values.
    if (!element)
        return;
    wstringToString(id, element->getAttribute("id"));
    name = Engine::wideToUtf8(element->getAttribute("name"));
    wstringToString(email, element->getAttribute("email"));
    Engine::iXML* pictureUrl = nullptr;
    // The picture sits in a child element of its own and is optional; without that child the field
    // is left alone.
    if (element->getChild("picture_url", pictureUrl) && pictureUrl)
        wstringToString(picture, pictureUrl->getAttribute("texture"));
}

cBotList::cBotList()
{
    Engine::iXML* document = openDataXml("common/bots.xml");
    if (!document)
        return;
    Engine::iXML* bot = nullptr;
    // Every child of the document becomes a record, whatever its element name, until getChildAt
    // finds no more.
    for (unsigned i = 0; document->getChildAt(i, bot, nullptr); ++i)
        m_bots.emplace_back(bot);
    // Released only after the loop, because the records are read from elements of this document.
    releaseXml(document);
}

bool relayBotsListResult(int status, const std::vector<sBotInfo>& bots, int requestId)
{
    cOperationsRegistry* registry = getOperationsRegistry();
    if (requestId == 0 || !registry)
        return false;
    // The operation is looked up by id when the answer arrives, so one that has gone in the
    // meantime, or that does not take bot lists, makes the result false.
    auto* receiver = dynamic_cast<iBotsListReceiver*>(registry->findPendingOperation(requestId));
    if (!receiver)
        return false;
    // A failed request is delivered too, with false as its first argument; the return value tells
    // only that a receiver was found.
    receiver->onBotsList(status == 0, bots);
    return true;
}
