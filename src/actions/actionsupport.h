// What the timed promotions share: reading their settings, their message-centre notice, their
// pop-up and their start report.
#pragma once

#include <string>

class cGameState;
class guiObject;
namespace Engine
{
    class iXML;
}

namespace actions
{
    // The entry's child of that name, or null.
    Engine::iXML* settings(Engine::iXML* entry, const char* child);
    // A number held within min..max; an absent, empty or unreadable attribute (or a null node)
    // leaves the value as it is.
    void readFloat(Engine::iXML* node, const char* name, float& value, float min, float max);
    void readInt(Engine::iXML* node, const char* name, int& value, int min, int max);
    void readUInt(Engine::iXML* node, const char* name, unsigned int& value, unsigned int min, unsigned int max);

    // The longest an action may wait or last, in seconds (a year).
    constexpr float kMaxActionSeconds = 366.0f * 24.0f * 3600.0f;
    // The largest bonus percent, and the most missions a count may name.
    constexpr float kMaxBonusPercent = 1000.0f;
    constexpr int kMaxMissionCount = 1000000;
    void readWord(Engine::iXML* node, const char* name, std::string& value);

    // A finish time (seconds since 1970) in the profile as the shortest decimal text that reads
    // back to the same double: a float keeps present-day instants only to 128 s.
    void writeFinishTime(cGameState& state, const char* key, double finishTime);
    // The decimal text of that key; without a readable one (or one past 1e10 s either side), the
    // older profiles' float of the same name, else the default.
    double readFinishTime(const cGameState& state, const char* key, double defaultValue);

    // Posts the simple message of that name (made when the store lacks it) as new.
    void postNotice(const char* name);
    // Takes the message of that name out of the store when it is there.
    void removeNotice(const char* name);
    // Raises the pop-up of that kind whose text the action of actionKind fills; nothing without
    // the notices.
    void notify(int notificationKind, void (*fill)(guiObject* message, int actionKind), int actionKind);
    // Reports "start_game_action" with "action_id".
    void reportStart(const char* actionId);
}
