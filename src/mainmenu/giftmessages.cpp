// Reading the gift answer and its list of items.
#include "mainmenu/giftmessages.h"

#include "debug.h"
#include "net/json.h"
#include "services/jsonmembers.h"

#include <charconv>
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
        // Only plain digits: a sign, a blank or a number beyond the int range is not an amount.
        long long amount = 0;
        const char* first = item.data();
        const char* last = item.data() + item.size() - 1;
        const auto parsed = std::from_chars(first, last, amount);
        if (kind == 0 || *first < '0' || *first > '9' || parsed.ec != std::errc() || parsed.ptr != last || amount < 1 || amount > INT_MAX)
        {
            Engine::debugLog("(WW) Gift: the item \"%s\" is skipped", item.c_str());
            continue;
        }
        items.push_back(sGiftItem{kind, static_cast<int>(amount)});
    }
    return items;
}
