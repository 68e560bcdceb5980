// Query texts: every name and value percent-encoded, so none can add a parameter.
#include "net/query.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Query, PercentEncodesAllButUnreservedCharacters)
{
    // Bytes are encoded, not characters: the two bytes of one accented letter give two triplets,
    // and a zero byte is kept.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a&b=c?d#e/f+g%h", "a%26b%3Dc%3Fd%23e%2Ff%2Bg%25h"},
        {"\xC3\xA9", "%C3%A9"},
        {std::string("\0\r\n", 3), "%00%0D%0A"},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(percentEncode(text), encoded) << text;
}

TEST(Query, JoinsEncodedPairs)
{
    // The ampersand and equals sign inside a value are encoded, and an empty value keeps its
    // equals sign.
    EXPECT_EQ(buildQuery({}), "");
    EXPECT_EQ(buildQuery({{"user", "a&admin=1"}, {"n a", ""}}), "user=a%26admin%3D1&n%20a=");
}
