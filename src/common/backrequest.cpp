// The back-request flag and the character handler that sets it.
#include "common/backrequest.h"

bool backPressed = false;

void onCharTyped(uint32_t character, void*)
{
    backPressed = character == 14 || character == 27;
}
