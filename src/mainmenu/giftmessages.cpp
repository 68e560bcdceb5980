// Reading the gift answer and its list of items.
#include "mainmenu/giftmessages.h"

#include "debug.h"
#include "net/json.h"
#include "recordstream.h"
#include "services/jsonmembers.h"

#include <climits>

bool readGiftAnswer(const Engine::sHttpResult& result, std::vector<uint8_t>& body, sGiftMessage& message)
{
    rapidjson::Document document;
    if (!Engine::parseJsonResponse(result, body, document) || !document.IsObject())
        return false;
    const rapidjson::Value* node = zbk::json::findMember(document, "messages");
    if (!node || !node->IsObject() || !zbk::json::readString(*node, "msg", message.text))
        return false;
    message.gift.clear();
    zbk::json::readString(*node, "gift", message.gift);
    return true;
}

std::vector<sGiftItem> parseGiftList(const std::string& list)
{
    std::vector<sGiftItem> items;
    size_t start = 0;
    while (start <= list.size())
    {
        size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string item = list.substr(start, end - start);
        start = end + 1;
        if (item.size() < 2)
            continue;
        const char letter = item.back();
        const int kind = letter == 'S' ? 1 : letter == 'M' ? 2 : 0;
        // Only plain digits: a sign, a blank, more than the number, or a number beyond 1..the int's
        // end (the balance it is added to is held there) is not an amount.
        cRecordStream in(item.substr(0, item.size() - 1));
        int amount = 0;
        if (kind == 0 || item[0] < '0' || item[0] > '9' || !streamToIntWithin(in, amount, 1, INT_MAX, eOutOfRange::kRefuse) ||
            in.peek() != std::char_traits<char>::eof())
        {
            Engine::debugLog("(WW) Gift: the item \"%s\" is skipped", item.c_str());
            continue;
        }
        items.push_back(sGiftItem{kind, amount});
    }
    return items;
}
