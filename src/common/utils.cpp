// Shared helpers: calendar texts, store names, the offline warning, angles and plane geometry.
#include "common/utils.h"

#include "common/messagebox.h"
#include "common/textmessages.h"

#include "boundedconvert.h"
#include "debug.h"
#include "engine/engine.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <cmath>
#include <limits>
#include <cstdio>

namespace
{
    // Angles in this part of the code are radians; kTurn is a full circle, and kOneDegree is about
    // 0.01745.
    constexpr float kPi = 3.14159265358979f;
    constexpr float kTurn = 2.0f * kPi;
    constexpr float kOneDegree = kPi / 180.0f;
    // The turning loop stops after this many passes whatever its budget, so a tiny tolerance
    // with a large budget cannot hold the frame.
    constexpr int kMaxTurnPasses = 4096;

    // The names are tried in array order, not by where they stand in the text: in "Google Play or
    // App Store" it is "App Store" that is replaced. A text with none of them comes back
    // unchanged.
    template <typename Text>
    Text replaceFirstStoreName(const Text& text, const Text& replacement, const Text (&names)[3])
    {
        for (const Text& name : names)
        {
            const size_t at = text.find(name);
            if (at == Text::npos)
                continue;
            Text result = text;
            result.replace(at, name.size(), replacement);
            return result;
        }
        return text;
    }

    // The sign tells on which side of the line from a to b the point p lies, and 0 means on it.
    // For a (0, 0), b (2, 0) and p (1, 1) the result is 2 * 1 - 0 * 1 = 2.
    float cross(const Engine::cVector2& a, const Engine::cVector2& b, const Engine::cVector2& p)
    {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    }
}

// --- calendar ---

void parseDateTime(const std::string& text, std::tm& out)
{
    out = std::tm{};
    if (text.empty())
        return;
    // The fields start at 0 because reading may stop early: "2024-05" gives year 2024 and month 5,
    // and the rest stay 0.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    readDateFields(text, {{'\0', 4, 0, 9999, &year},
                          {'-', 2, 0, 12, &month},
                          {'-', 2, 0, 31, &day},
                          {' ', 2, 0, 23, &hour},
                          {':', 2, 0, 59, &minute},
                          {':', 2, 0, 60, &second}});
    // The record holds the year and month as written, not the years since 1900 and months from 0
    // that the C library expects. It cannot go to mktime or strftime without conversion;
    // formatDate reads it in this same form.
    out.tm_year = year;
    out.tm_mon = month;
    out.tm_mday = day;
    out.tm_hour = hour;
    out.tm_min = minute;
    out.tm_sec = second;
}

// The position runs on from field to field. When reading stops, the outputs of the later fields
// are left untouched, so the caller must set them beforehand.
void readDateFields(const std::string& text, std::initializer_list<sDateField> fields)
{
    size_t at = 0;
    for (const sDateField& field : fields)
    {
        // A blank separator is taken by the field's own skipping of blanks.
        if (field.separator != '\0' && field.separator != ' ')
        {
            if (at >= text.size() || text[at] != field.separator)
                return;
            ++at;
        }
        if (!stringFieldToIntWithin(*field.out, text, at, field.width, field.min, field.max))
            return;
    }
}

std::string formatDate(const std::tm& date)
{
    char text[64];
    // The record's own hour, minute and second are not used. Even three ints of 11 characters
    // each, with the fixed text, fit in the 64 bytes.
    std::snprintf(text, sizeof(text), "%d-%02d-%02d 22:08:10.695759", date.tm_year, date.tm_mon, date.tm_mday);
    return text;
}

int daysInMonth(int month)
{
    switch (month)
    {
    case 2:
        return 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    default:
        Engine::debugLog("(WW) daysInMonth: no month %d", month);
        return 30;
    }
}

// Indices run from 0 while daysInMonth counts months from 1, hence the + 1. A count of 2 gives 31
// + 28 = 59; 0 or less gives 0.
int daysBeforeMonth(int count)
{
    int days = 0;
    for (int index = 0; index < count; ++index)
    {
        if (index > 11)
        {
            Engine::debugLog("(WW) daysBeforeMonth: no month index %d", index);
            days += 30;
        }
        else
            days += daysInMonth(index + 1);
    }
    return days;
}

float floorToFloat(float value)
{
    return std::floor(value);
}

int truncToIntRange(double value)
{
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    // Casting a double outside the int range is undefined, so both ends are answered before the
    // cast.
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// --- texts ---

std::string replaceStoreName(const std::string& text, const std::string& replacement)
{
    static const std::string names[3] = {"App Store", "AppStore", "Google Play"};
    return replaceFirstStoreName(text, replacement, names);
}

std::wstring replaceStoreName(const std::wstring& text, const std::wstring& replacement)
{
    static const std::wstring names[3] = {L"App Store", L"AppStore", L"Google Play"};
    return replaceFirstStoreName(text, replacement, names);
}

std::string readPathAttribute(Engine::iXML* node)
{
    if (!node)
        return {};
    return Engine::wideToUtf8(node->getAttribute("path"));
}

bool warnIfOffline()
{
    Engine::iEngine* engine = Engine::iEngine::getInstance();
    // A missing engine counts as offline, so the message is shown then too.
    if (engine && engine->isInternetConnected())
        return false;
    showMessageBox(Engine::wideToUtf8(findTextMessage("common/messages.xml", "networkisnotawailable")));
    return true;
}

// --- angles ---

float wrapAngleDifference(float difference)
{
    // Taking off whole turns with floor brings negative values into 0 to kTurn as well; what lies
    // above pi then drops by one turn. So 4.0 becomes about -2.28, and -4.0 becomes about 2.28.
    difference -= std::floor(difference / kTurn) * kTurn;
    if (difference > kPi)
        difference -= kTurn;
    return difference;
}

bool rotateTowardsAngle(float step, float target, float tolerance, float budget, float& angle)
{
    // Written as a negation so that a NaN budget is refused as well.
    if (!(budget > 0.0f))
        return false;
    float spent = 0.0f;
    // The budget limits the passes: with tolerance 0.1 and budget 0.25 the spending goes 0.1, 0.2,
    // 0.3, so at most three passes run.
    for (int pass = 0; pass < kMaxTurnPasses; ++pass)
    {
        const float difference = wrapAngleDifference(target - angle);
        // The wrapped difference picks the shorter way round. Within one degree the angle is left
        // alone.
        if (std::fabs(difference) > kOneDegree)
            angle += difference >= 0.0f ? step : -step;
        if (std::fabs(difference) < tolerance)
            return true;
        spent += tolerance;
        // A tolerance of 0 or less spends nothing: one pass only.
        if (!(spent < budget) || !(tolerance > 0.0f))
            break;
    }
    return false;
}

// --- plane geometry ---

Engine::cVector2 intersectLines(const Engine::cVector2& a, const Engine::cVector2& b, const Engine::cVector2& c,
                                const Engine::cVector2& d)
{
    // The determinant of the two directions is 0 for parallel lines, and it is not checked before
    // the division. For A (0, 0), B (2, 2), C (0, 2), D (2, 0) it is -8, first is 0 and second is
    // -4, which gives the point (1, 1).
    const float determinant = (a.x - b.x) * (c.y - d.y) - (a.y - b.y) * (c.x - d.x);
    const float first = a.x * b.y - a.y * b.x;
    const float second = c.x * d.y - c.y * d.x;
    return Engine::cVector2((first * (c.x - d.x) - (a.x - b.x) * second) / determinant,
                            (first * (c.y - d.y) - (a.y - b.y) * second) / determinant);
}

bool segmentsIntersect(const Engine::cVector2& a, const Engine::cVector2& b, const Engine::cVector2& c, const Engine::cVector2& d)
{
    const float c1 = cross(a, b, c);
    const float c2 = cross(a, b, d);
    const float c3 = cross(c, d, a);
    const float c4 = cross(c, d, b);
    // Each segment's ends must lie strictly on opposite sides of the other's line. One half alone
    // is not enough: (5, -1) to (5, 1) straddles the line through (0, 0) and (1, 0), yet misses
    // that segment.
    return ((c1 > 0.0f && c2 < 0.0f) || (c1 < 0.0f && c2 > 0.0f)) && ((c3 > 0.0f && c4 < 0.0f) || (c3 < 0.0f && c4 > 0.0f));
}

int pointSideOfLine(const Engine::cVector2& a, const Engine::cVector2& b, const Engine::cVector2& p)
{
    const float value = cross(a, b, p);
    // The comparison with 0 is exact, without tolerance, so a point very near the line may still
    // give 1 or -1.
    return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0);
}

std::vector<Engine::cVector2> intersectLineCircle(const Engine::cVector2& p, const Engine::cVector2& v, float radius,
                                                  const Engine::cVector2& centre)
{
    // The line's direction is v turned by a right angle; it is written as y = slope * x + offset.
    const float dx = -v.y;
    const float dy = v.x;
    // A vertical line has no slope, and the division below would be by 0.
    if (dx == 0.0f)
        return {};
    const float slope = dy / dx;
    const float offset = p.y - slope * p.x;
    const float shifted = offset - centre.y;
    // Putting the line into the circle's equation gives a * x * x + b * x + c = 0. With p (0, 3),
    // v (0, 1), radius 5 and centre (0, 0), c is -16 and the discriminant 64, so the points are
    // (4, 3) and (-4, 3). The term a is at least 1, so dividing by 2 * a is never a division by 0.
    const float a = 1.0f + slope * slope;
    const float b = 2.0f * (slope * shifted - centre.x);
    const float c = centre.x * centre.x + shifted * shifted - radius * radius;
    const float discriminant = b * b - 4.0f * a * c;
    if (!(discriminant > 0.0f))
        return {};
    const float root = std::sqrt(discriminant);
    const float x1 = (-b + root) / (2.0f * a);
    const float x2 = (-b - root) / (2.0f * a);
    return {Engine::cVector2(x1, slope * x1 + offset), Engine::cVector2(x2, slope * x2 + offset)};
}

void rotate90(Engine::cVector2& point)
{
    // The old x is kept because point.x is overwritten before y needs it: (3, 1) becomes (-1, 3).
    const float x = point.x;
    point.x = -point.y;
    point.y = x;
}
