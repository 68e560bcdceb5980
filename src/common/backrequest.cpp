// The back-request flag, the frame's typed characters and the character handler that sets them.
#include "common/backrequest.h"

bool backPressed = false;
std::set<uint16_t> typedChars;

void onCharTyped(uint32_t character, void*)
{
    typedChars.insert(static_cast<uint16_t>(character));
    backPressed = character == 14 || character == 27;
}

bool wasCharTyped(uint16_t character)
{
    return typedChars.count(character) != 0;
}
