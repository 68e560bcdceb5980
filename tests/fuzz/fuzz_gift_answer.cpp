// Fuzzes the message server's gift answer as the main menu reads it: whatever the bytes, the
// body keeps its length, and every paid item is a star or coin amount from 1 up within the int
// range, never more items than the list has separators plus one.
#include "mainmenu/giftmessages.h"
#include "net/httptransport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> body(data, data + size);
    Engine::sHttpResult result;
    result.httpStatus = 200;
    sGiftMessage message;
    const bool read = readGiftAnswer(result, body, message);
    if (body.size() != size)
        std::abort();
    // The raw bytes as a gift list too: the list's own reader sees any text.
    const std::string list = read ? message.gift : std::string(data, data + size);
    const std::vector<sGiftItem> items = parseGiftList(list);
    if (items.size() > static_cast<size_t>(std::count(list.begin(), list.end(), ';')) + 1)
        std::abort();
    for (const sGiftItem& item : items)
        if ((item.kind != 1 && item.kind != 2) || item.amount < 1)
            std::abort();
    return 0;
}
