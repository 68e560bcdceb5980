// The shared helpers: calendar texts, store names, the offline warning through the message-box
// hook, angle stepping and plane geometry.
#include "progressfixture.h"

#include "common/messagebox.h"
#include "common/textmessages.h"
#include "common/utils.h"

#include "config/stringmanager.h"
#include "engine/engine.h"
#include "xml/xml.h"

#include <cmath>

using progresstest::ProgressTest;

namespace
{
    // The literal is rounded to float, so the check for exactly pi below means this float value.
    constexpr float kPi = 3.14159265358979f;

    TEST(CalendarTexts, ParseFormatAndMonthLengths)
    {
        // The record does not follow the usual std::tm convention: tm_year holds the full year and
        // tm_mon runs from 1, so it must not be handed to functions such as mktime() unconverted.
        std::tm date{};
        parseDateTime("2014-12-30 05:06:07", date);
        EXPECT_EQ(date.tm_year, 2014);
        EXPECT_EQ(date.tm_mon, 12);
        EXPECT_EQ(date.tm_mday, 30);
        EXPECT_EQ(date.tm_hour, 5);
        EXPECT_EQ(date.tm_min, 6);
        EXPECT_EQ(date.tm_sec, 7);
        // The same record is reused without clearing, so the day and time left from the first text
        // would show if parsing did not reset them.
        parseDateTime("2015-01", date);
        EXPECT_EQ(date.tm_year, 2015);
        EXPECT_EQ(date.tm_mon, 1);
        EXPECT_EQ(date.tm_mday + date.tm_hour + date.tm_min + date.tm_sec, 0) << "fields not written stay 0";
        // Damaged fields are held within their calendar ranges (0, unset, included); the fields
        // are as wide as before, so what follows a four-digit year stops the reading.
        const std::pair<const char*, std::vector<int>> damaged[] = {
            {"2014-13-40 25:61:99", {2014, 12, 31, 23, 59, 60}},
            {"2014--1-05 -3:-4:-5", {2014, 0, 5, 0, 0, 0}},
            {"99999-01-01", {9999, 0, 0, 0, 0, 0}},
            {"-999-1-2", {0, 1, 2, 0, 0, 0}},
        };
        // In "-999-1-2" the sign takes one of the four year characters, the year is held at 0, and
        // reading goes on to month 1 and day 2. In "99999-01-01" the fifth 9 stands where a dash
        // is needed, so month and day stay 0.
        for (const auto& [text, fields] : damaged)
        {
            parseDateTime(text, date);
            EXPECT_EQ((std::vector<int>{date.tm_year, date.tm_mon, date.tm_mday, date.tm_hour, date.tm_min, date.tm_sec}), fields)
                << text;
        }
        // No text sets the weekday, so a 3 left here would show that only the parsed fields were
        // cleared.
        date.tm_wday = 3;
        parseDateTime("", date);
        EXPECT_EQ(date.tm_year + date.tm_mon + date.tm_wday, 0) << "an empty text clears the record";

        date.tm_year = 2014;
        date.tm_mday = 5;
        for (auto [month, text] : {std::pair{9, "2014-09-05 22:08:10.695759"}, std::pair{10, "2014-10-05 22:08:10.695759"}})
        {
            // The record's hours, minutes and seconds are 0 here, yet the expected text has a
            // clock part: formatDate() takes only the date from the record. Months 9 and 10 check
            // the padding to two digits.
            date.tm_mon = month;
            EXPECT_EQ(formatDate(date), text);
        }

        // No year is passed, so February has 28 days in every year. Months count from 1 here, and
        // any number outside 1 to 12 gives 30.
        const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        for (int month = 1; month <= 12; ++month)
            EXPECT_EQ(daysInMonth(month), lengths[month - 1]) << month;
        EXPECT_EQ(daysInMonth(0), 30);
        EXPECT_EQ(daysInMonth(13), 30);
        EXPECT_EQ(daysBeforeMonth(0), 0);
        // Unlike daysInMonth(), this counts months from 0: index 2 is March, with 31 + 28 = 59
        // days before it. Index 14 gives 365 + 30 + 30 = 425.
        EXPECT_EQ(daysBeforeMonth(2), 59);
        EXPECT_EQ(daysBeforeMonth(12), 365);
        EXPECT_EQ(daysBeforeMonth(14), 425) << "indices past 11 count 30";
        // Rounds down, not towards zero: a plain cast to int would give -1.
        EXPECT_EQ(floorToFloat(-1.5f), -2.0f);
    }

    TEST(StoreNames, OnlyTheFirstKnownNameIsReplaced)
    {
        struct sCase { const char* text; const char* result; };
        // The names are tried in a fixed order, not by their place in the text: in "AppStore, App
        // Store" the later "App Store" is replaced. Only the first occurrence of the name found
        // changes, and the other names stay.
        for (const sCase& c : {sCase{"Buy in the App Store or Google Play", "Buy in the Shop or Google Play"},
                               sCase{"AppStore, App Store", "AppStore, Shop"},
                               sCase{"AppStore and AppStore", "Shop and AppStore"},
                               sCase{"Google Play Google Play", "Shop Google Play"},
                               sCase{"no store here", "no store here"}})
            EXPECT_EQ(replaceStoreName(std::string(c.text), std::string("Shop")), c.result) << c.text;
        EXPECT_EQ(replaceStoreName(std::wstring(L"the App Store"), std::wstring(L"shop")), L"the shop");
    }

    TEST(Angles, WrappedDifferencesAndTurning)
    {
        EXPECT_FLOAT_EQ(wrapAngleDifference(kPi), kPi) << "exactly pi stays";
        // A full turn is taken off above pi: 1.5 pi becomes -0.5 pi, and 2.5 pi becomes 0.5 pi.
        EXPECT_NEAR(wrapAngleDifference(1.5f * kPi), -0.5f * kPi, 1e-5f);
        EXPECT_NEAR(wrapAngleDifference(-0.5f * kPi), -0.5f * kPi, 1e-5f);
        EXPECT_NEAR(wrapAngleDifference(2.5f * kPi), 0.5f * kPi, 1e-5f);
        EXPECT_FLOAT_EQ(wrapAngleDifference(0.0f), 0.0f);

        struct sCase { float step, target, tolerance, budget, start; bool reached; float end; };
        // Each pass turns by the step and takes the tolerance from the budget, so 0.5 at 0.05 a
        // pass allows ten passes. These arrive at 1.0, but the budget is gone before arrival is
        // seen, hence false. A degree is about 0.0175 radians, which is why a target of 0.01 needs
        // no step.
        for (const sCase& c : {
                 sCase{0.1f, 1.0f, 0.05f, 0.0f, 0.0f, false, 0.0f},   // no budget: nothing turns
                 sCase{0.1f, 1.0f, 0.05f, 0.5f, 0.0f, false, 1.0f},   // ten passes of 0.1 before the budget ends
                 sCase{0.1f, 0.3f, 0.05f, 1.0f, 0.0f, true, 0.3f},    // 0.0, 0.1, 0.2 turn; at 0.3 within a degree
                 sCase{0.1f, -0.3f, 0.05f, 1.0f, 0.0f, true, -0.3f},  // the other way
                 sCase{0.1f, 0.01f, 0.05f, 1.0f, 0.0f, true, 0.0f},   // within a degree: no step
                 sCase{0.1f, 1.0f, 0.0f, 100.0f, 0.0f, false, 0.1f},  // no tolerance spends nothing: one pass
                 sCase{0.01f, 1.0f, 1e-9f, 1e9f, 0.0f, false, 1.0f},  // a huge budget of passes too fine to arrive still ends
             })
        {
            // The angle is changed in place, so every case works on its own copy of the start.
            float angle = c.start;
            EXPECT_EQ(rotateTowardsAngle(c.step, c.target, c.tolerance, c.budget, angle), c.reached) << c.target << " " << c.budget;
            // The margin is a little more than one degree, as turning may stop that far from the
            // target.
            EXPECT_NEAR(angle, c.end, 0.02f) << c.target << " " << c.budget;
        }
    }

    TEST(PlaneGeometry, CrossingsSidesAndCircles)
    {
        using Engine::cVector2;
        struct sCase { cVector2 a, b, c, d; bool crosses; };
        // Only a crossing strictly inside both segments counts. In the last case the lines meet at
        // (1.5, 1.5), past the first segment's end at (1, 1).
        for (const sCase& s : {sCase{{0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
                               sCase{{0, 0}, {2, 0}, {2, 0}, {3, 5}, false},   // meeting at an end point
                               sCase{{0, 0}, {2, 0}, {1, 0}, {1, 3}, false},   // touching the segment
                               sCase{{0, 0}, {2, 0}, {0, 1}, {2, 1}, false},   // parallel
                               sCase{{0, 0}, {1, 1}, {3, 0}, {0, 3}, false}})  // the lines cross beyond B
            EXPECT_EQ(segmentsIntersect(s.a, s.b, s.c, s.d), s.crosses) << s.c.x << "," << s.c.y;

        const cVector2 meet = intersectLines({0, 0}, {2, 2}, {0, 2}, {2, 0});
        EXPECT_FLOAT_EQ(meet.x, 1.0f);
        EXPECT_FLOAT_EQ(meet.y, 1.0f);
        // The third point is tested against the line from the first to the second: 1 on its left,
        // -1 on its right. Points on the line give 0 even beyond the segment, as (5, 0) does.
        EXPECT_EQ(pointSideOfLine({0, 0}, {1, 0}, {0, 1}), 1);
        EXPECT_EQ(pointSideOfLine({0, 0}, {1, 0}, {0, -1}), -1);
        EXPECT_EQ(pointSideOfLine({0, 0}, {1, 0}, {5, 0}), 0);

        // v = (-1, 1) gives the direction (-1, -1): the diagonal through the origin.
        const std::vector<cVector2> points = intersectLineCircle({0, 0}, {-1, 1}, std::sqrt(2.0f), {0, 0});
        // The second argument is at right angles to the line, not along it. On the diagonal, a
        // radius of root 2 puts the crossings at (1, 1) and (-1, -1). The size is asserted before
        // the points are indexed.
        ASSERT_EQ(points.size(), 2u);
        EXPECT_NEAR(points[0].x, 1.0f, 1e-5f) << "the + root first";
        EXPECT_NEAR(points[0].y, 1.0f, 1e-5f);
        EXPECT_NEAR(points[1].x, -1.0f, 1e-5f);
        // Turned a quarter, (1, 0) gives a vertical line through the centre. The result is empty
        // although such a line crosses the circle, so an empty list does not always mean a miss.
        EXPECT_TRUE(intersectLineCircle({0, 0}, {1, 0}, 5.0f, {0, 0}).empty()) << "a vertical line has no slope";
        EXPECT_TRUE(intersectLineCircle({0, 5}, {0, 1}, 1.0f, {0, 0}).empty()) << "a miss";
        EXPECT_TRUE(intersectLineCircle({0, 1}, {0, 1}, 1.0f, {0, 0}).empty()) << "tangent";

        cVector2 point(2, 3);
        // Turns the vector in place, from (x, y) to (-y, x).
        rotate90(point);
        EXPECT_FLOAT_EQ(point.x, -3.0f);
        EXPECT_FLOAT_EQ(point.y, 2.0f);
    }

    // An engine that only answers the internet test.
    class cOfflineEngine : public Engine::iEngine
    {
    public:
        Engine::iWindow* getWindowHandle() const override { return nullptr; }
        void* getInstanceHandle() const override { return nullptr; }
        bool isInternetConnected() override { return m_online; }
        // Starts offline; the test switches it to get both answers from one engine.
        bool m_online = false;
    };

    // recordBox() is installed by its address and carries no data of its own, so the texts are
    // kept at file level. They outlive a test and must be cleared before use.
    std::vector<std::string> s_boxes;
    void recordBox(const std::string& text) { s_boxes.push_back(text); }
}

TEST_F(ProgressTest, OfflineWarningShowsTheNoNetworkTextThroughTheHook)
{
    dataFile("common/messages.xml", qmtest::readFile(qmtest::sourcePath("../data/common/messages.xml")));
    // The bytes c3 a4 are one letter in UTF-8, which shows whether the text survives the way
    // through wide strings. This is the only translation given, so the other message looked up
    // below falls back to its key.
    dataFile("sys/strings.xml", "<Strings><s><text>MESSAGE_NO_NETWORK</text><translation>Ingen s\xc3\xa4ndning</translation></s></Strings>");
    startServices();
    Engine::cStringManager strings;
    // The engine is not passed to warnIfOffline(), yet the answer follows m_online: constructing
    // it is enough to make it the one asked.
    cOfflineEngine engine;
    s_boxes.clear();
    setMessageBoxHook(&recordBox);

    EXPECT_TRUE(warnIfOffline());
    engine.m_online = true;
    EXPECT_FALSE(warnIfOffline());
    // Two calls but one box: the online call must show nothing.
    ASSERT_EQ(s_boxes.size(), 1u);
    EXPECT_EQ(s_boxes[0], "Ingen s\xc3\xa4ndning") << "the translated text, as UTF-8";

    EXPECT_EQ(findTextMessage("common/messages.xml", "starsevent2"), L"MESSAGE_STARS_EVENT_2") << "no translation: the key";
    // An unknown message name and a missing file both give an empty text, not an error.
    EXPECT_EQ(findTextMessage("common/messages.xml", "nothing"), L"");
    EXPECT_EQ(findTextMessage("common/missing.xml", "starsevent2"), L"");

    // The hook outlives the test unless it is removed. The box count staying at 1 shows that the
    // last warning no longer reaches recordBox().
    setMessageBoxHook(nullptr);
    engine.m_online = false;
    EXPECT_TRUE(warnIfOffline()) << "without a notice the text only goes to the trace";
    EXPECT_EQ(s_boxes.size(), 1u);

    const std::string element = "<a path=\"Maps/W\xc3\xa4st.xml\"/>";
    auto node = std::make_unique<Engine::cXML>(element.data(), element.size());
    EXPECT_EQ(readPathAttribute(node.get()), "Maps/W\xc3\xa4st.xml");
    // A null node is accepted and gives an empty path.
    EXPECT_EQ(readPathAttribute(nullptr), "");
}
