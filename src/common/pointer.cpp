// Per-frame pointer state of the shell, asked from the input device.
#include "common/pointer.h"

#include "input/input.h"

#include <map>

namespace
{
    struct sTrackedPointer
    {
        bool down = false;
        bool changed = false;
    };

    bool s_blocked[10] = {};
    std::map<int, sTrackedPointer> s_tracked;

    // Keeps every n inside the ten flags: -1 and 12 both land on the last one, 9.
    int blockIndex(int n) { return n < 0 ? 9 : (n >= 9 ? 9 : n); }

    bool queryInput(int n, Engine::cVector2* position)
    {
        auto* input = dynamic_cast<Engine::cInput*>(Engine::iInput::getInstance());
        return input && input->queryPointer(n, position);
    }
}

bool isPointerDown(int n, Engine::cVector2* position)
{
    const bool down = queryInput(n, position);
    // A pointer first seen here counts as changed until the next updatePointers; one first seen by
    // isPointerChanged does not. Later calls in the frame leave the entry alone.
    if (s_tracked.find(n) == s_tracked.end())
        s_tracked[n] = {down, true};
    return down;
}

bool getPointerPosition(Engine::cVector2& position)
{
    auto* input = dynamic_cast<Engine::cInput*>(Engine::iInput::getInstance());
    return input && input->getPointerPosition(position);
}

bool isPointerDownUnblocked(int n, Engine::cVector2* position)
{
    return isPointerDown(n, position) && !isPointerBlocked(n);
}

void blockPointer(int n)
{
    s_blocked[blockIndex(n)] = true;
}

bool isPointerBlocked(int n)
{
    return s_blocked[blockIndex(n)];
}

bool isPointerChanged(int n)
{
    auto it = s_tracked.find(n);
    if (it != s_tracked.end())
        return it->second.changed;
    // A blocked pointer is recorded as up, so if it is still held at the next updatePointers it is
    // reported as changed then.
    const bool down = queryInput(n, nullptr) && !isPointerBlocked(n);
    s_tracked[n] = {down, false};
    return false;
}

bool isPrimaryPointerDown()
{
    auto* input = dynamic_cast<Engine::cInput*>(Engine::iInput::getInstance());
    return input && input->hasPendingClick();
}

void updatePointers()
{
    // Blocks last from one call to the next, so a block set before this call in a frame is lost.
    for (bool& flag : s_blocked)
        flag = false;
    for (auto& [n, state] : s_tracked)
    {
        const bool down = queryInput(n, nullptr);
        // Compared before the stored state is overwritten, or no change would ever show. Block
        // flags play no part here.
        state.changed = down != state.down;
        state.down = down;
    }
}

void resetPointers()
{
    for (bool& flag : s_blocked)
        flag = false;
    s_tracked.clear();
}
