// Shared helpers of the whole game: calendar texts, store-name substitution, the offline warning,
// turret angle stepping, plane geometry, and the text constants shared by the screens. Clock
// texts of seconds are in common/timetext.h; rewards in common/reward.h.
#pragma once

#include "vector2.h"

#include <cstddef>
#include <ctime>
#include <initializer_list>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

// Texts shared by the whole game.
inline constexpr const char* kPlayerText = "PLAYER";
// The profile name used when a profile is made without one.
inline constexpr const char* kDefaultUserName = "default_user";
// The mail kinds' names, which are also the names of the message-centre events they complete.
inline constexpr const char* kMailSubscribe = "subscribe";
inline constexpr const char* kMailSupport = "support";
inline constexpr const char* kMailTellAFriend = "tellafriend";
// Command names of the message-centre event dialogs' buttons.
inline constexpr const char* kAcceptButtonCommand = "accept_btn";
inline constexpr const char* kDeclineButtonCommand = "decline_btn";
inline constexpr const char* kOpenButtonCommand = "open_btn";

// --- calendar ---

// Clears the record, then reads "YYYY-MM-DD hh:mm:ss" into year, month (1-12, as written), day,
// hour, minute and second; fields the text does not supply stay 0. Each field is held within its
// calendar range, 0 (unset) included: year 0-9999, month 0-12, day 0-31, hour 0-23, minute 0-59,
// second 0-60.
void parseDateTime(const std::string& text, std::tm& out);
// One fixed-width field of a date text: the separator before it (' ' takes any blanks, even none;
// '\0' none), its most characters and its range.
struct sDateField
{
    char separator;
    size_t width;
    int min;
    int max;
    int* out;
};
// Reads the fields in order as scanf's "%<width>d" and literal separators take them, each held
// within its range; stops at the first separator or number that is not there.
void readDateFields(const std::string& text, std::initializer_list<sDateField> fields);
// "YYYY-MM-DD" of the record's year, month and day (month and day with two digits), then the
// fixed time text " 22:08:10.695759".
std::string formatDate(const std::tm& date);
// 28, 30 or 31 for months 1-12 (no leap years); any other number is traced and gives 30.
int daysInMonth(int month);
// The days of the first count months of a year without leap day; indices past 11 count 30.
int daysBeforeMonth(int count);
float floorToFloat(float value);
// The value truncated toward zero into the int range: beyond it the nearest end, NaN 0.
int truncToIntRange(double value);

// --- texts ---

// Replaces the first "App Store", else the first "AppStore", else the first "Google Play", by
// the replacement: at most one replacement.
std::string replaceStoreName(const std::string& text, const std::string& replacement);
std::wstring replaceStoreName(const std::wstring& text, const std::wstring& replacement);
// The node's "path" attribute as UTF-8; empty without a node.
std::string readPathAttribute(Engine::iXML* node);
// False while the engine reports an internet connection; otherwise shows the "no network"
// message box and answers true.
bool warnIfOffline();

// --- angles (radians) ---

// An angle difference wrapped into (-pi, pi].
float wrapAngleDifference(float difference);
// Turns angle towards target by steps of step while the difference is above one degree; true
// once within tolerance. Each pass spends tolerance of the budget; none is spent when the
// budget is 0 or less (false).
bool rotateTowardsAngle(float step, float target, float tolerance, float budget, float& angle);

// --- plane geometry ---

// Where the infinite lines AB and CD meet; parallel lines give no meaningful point (infinite or
// not-a-number coordinates).
Engine::cVector2 intersectLines(const Engine::cVector2& a, const Engine::cVector2& b, const Engine::cVector2& c,
                                const Engine::cVector2& d);
// True when segments AB and CD cross; touching, at an end point or along a line, is not crossing.
bool segmentsIntersect(const Engine::cVector2& a, const Engine::cVector2& b, const Engine::cVector2& c, const Engine::cVector2& d);
// 1, -1 or 0: the sign of the cross product (B - A) x (P - A).
int pointSideOfLine(const Engine::cVector2& a, const Engine::cVector2& b, const Engine::cVector2& p);
// The two points where the line through p, running at right angles to v, crosses the circle:
// the +root first. Empty for a tangent, a miss, or a line without x extent.
std::vector<Engine::cVector2> intersectLineCircle(const Engine::cVector2& p, const Engine::cVector2& v, float radius,
                                                  const Engine::cVector2& centre);
// (x, y) becomes (-y, x).
void rotate90(Engine::cVector2& point);
