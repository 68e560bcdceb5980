// JSON answers: what the check accepts and refuses (error answers, scalars, broken and hostile
// texts), the body kept at its length with strings unescaped in place, and numbers the same in
// a comma-decimal locale.
#include "net/json.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace
{
    // Each parse gets its own copy because parsing writes into the body; the text stays as it was
    // for comparing sizes.
    std::vector<uint8_t> bytesOf(const std::string& text)
    {
        return std::vector<uint8_t>(text.begin(), text.end());
    }

    // A depth of 2 gives [[]]. The text is well formed at any depth above zero, so only the depth
    // can be the reason for a refusal.
    std::string nested(int depth)
    {
        return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
    }
}

TEST(JsonAnswer, RefusesErrorAnswersScalarsAndBrokenTexts)
{
    // A top-level errorCode refuses the object whatever its value, even null. The two texts with
    // an explicit length of 11 hold a zero byte, which a plain literal would end at. 5e308 is
    // above the largest double, about 1.8e308.
    const std::vector<std::string> refused = {
        "{\"errorCode\":1}", "{\"errorCode\":null}", "{\"a\":1,\"errorCode\":\"x\"}",
        "", "   ", "1", "\"text\"", "null",
        "{\"a\":", "[1,2] x", "[1,2][3]",
        std::string("[1]\0garbage", 11), std::string("{\"a\":\"x\0y\"}", 11),
        nested(kJsonMaxDepth + 1), std::string(100000, '{'), "[5e308]", "{\"a\":[-1e999]}",
    };
    for (const std::string& text : refused)
    {
        SCOPED_TRACE(text.substr(0, 40));
        std::vector<uint8_t> body = bytesOf(text);
        rapidjson::Document document;
        EXPECT_FALSE(parseJsonResponse(body, document));
        EXPECT_EQ(body.size(), text.size());
    }
}

TEST(JsonAnswer, AcceptsObjectsAndArrays)
{
    // These sit just inside the limits: errorCode counts only at the top level and with its exact
    // case, brackets inside strings add no depth, and kJsonMaxDepth itself is still allowed.
    const std::vector<std::string> accepted = {
        "[1,2]", " {\"a\":[true,null]} \n", "[{\"errorCode\":1}]", "{\"nested\":{\"errorCode\":1}}",
        "{\"ErrorCode\":1}", nested(kJsonMaxDepth), "[\"[[[[\", \"\\\"[\"]", "[1.7976931348623157e308]",
    };
    for (const std::string& text : accepted)
    {
        SCOPED_TRACE(text.substr(0, 40));
        std::vector<uint8_t> body = bytesOf(text);
        rapidjson::Document document;
        EXPECT_TRUE(parseJsonResponse(body, document));
        EXPECT_TRUE(document.IsObject() || document.IsArray());
        EXPECT_EQ(body.size(), text.size());
    }

    std::vector<uint8_t> body = bytesOf("[1,2]");
    rapidjson::Document document;
    ASSERT_TRUE(parseJsonResponse(body, document));
    ASSERT_EQ(document.Size(), 2u);
    EXPECT_EQ(document[1].GetInt(), 2);
}

TEST(JsonAnswer, StringsAreUnescapedInsideTheBody)
{
    // The escape takes six characters and its UTF-8 form two bytes, so the shorter result fits
    // where the text stood.
    const std::string text = "{\"name\":\"caf\\u00e9!\"}";
    std::vector<uint8_t> body = bytesOf(text);
    rapidjson::Document document;
    ASSERT_TRUE(parseJsonResponse(body, document));
    EXPECT_EQ(body.size(), text.size());
    const rapidjson::Value& name = document["name"];
    EXPECT_EQ(std::string(name.GetString(), name.GetStringLength()), "caf\xC3\xA9!");
    // The string points into the body and owns nothing, so the body must outlive the document and
    // not be resized.
    const auto* first = reinterpret_cast<const char*>(body.data());
    EXPECT_GE(name.GetString(), first);
    EXPECT_LT(name.GetString(), first + body.size());
}

TEST(JsonAnswer, FailedTransferIsRefusedWhateverItsBody)
{
    struct sCase
    {
        sHttpResult result;
        bool accepted;
    };
    // The body is valid in all four cases, so the result alone decides: by its status, its
    // transport error or its offline flag.
    sHttpResult ok;
    ok.httpStatus = 200;
    sHttpResult serverError = ok;
    serverError.httpStatus = 500;
    sHttpResult cut = ok;
    cut.transportError = 18; // partial file
    sHttpResult offline;
    offline.offline = true;
    for (const sCase& c : std::vector<sCase>{{ok, true}, {serverError, false}, {cut, false}, {offline, false}})
    {
        SCOPED_TRACE(c.result.httpStatus);
        std::vector<uint8_t> body = bytesOf("{\"score\":3}");
        rapidjson::Document document;
        EXPECT_EQ(parseJsonResponse(c.result, body, document), c.accepted);
    }
}

TEST(JsonAnswer, NumbersAreReadAndWrittenTheSameUnderACommaLocale)
{
    qmtest::cCommaDecimalLocale comma;
    std::vector<uint8_t> body = bytesOf("{\"a\":0.5,\"b\":[1,\"x\",-2.25e3],\"c\":{}}");
    rapidjson::Document document;
    ASSERT_TRUE(parseJsonResponse(body, document));
    EXPECT_DOUBLE_EQ(document["a"].GetDouble(), 0.5);
    std::string text;
    // The value read as -2.25e3 is a double and is written with a decimal, -2250.0, while the 1
    // stays an integer.
    EXPECT_EQ(jsonToString(text, document), "{\"a\":0.5,\"b\":[1,\"x\",-2250.0],\"c\":{}}");
}
