// The message server's gift answer: its message text and gift list, and the items of the list
// ("100S;500M": stars and coins) that are paid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
    struct sHttpResult;
}

// One paid item of a gift list: kind 1 stars, 2 coins.
struct sGiftItem
{
    int kind = 0;
    int amount = 0;

    bool operator==(const sGiftItem& other) const { return kind == other.kind && amount == other.amount; }
};

// The message of an answer: "messages"."msg" and "messages"."gift" (empty when absent).
struct sGiftMessage
{
    std::string text;
    std::string gift;
};

// Reads the answer of a transfer; false (nothing to show) for a failed transfer, a body that is
// not JSON, an error answer ("errorCode"), or one without "messages" or its text "msg".
bool readGiftAnswer(const Engine::sHttpResult& result, std::vector<uint8_t>& body, sGiftMessage& message);

// The valid items of a gift list in their order. Items are separated by ";"; each is a decimal
// amount followed by its kind letter ("S" stars, "M" coins). An item with another letter, an
// amount that is not a plain number, below 1, or beyond the int range is skipped.
std::vector<sGiftItem> parseGiftList(const std::string& list);
