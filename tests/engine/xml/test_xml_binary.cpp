// The binary form: a written tree reads back the same, and damaged data is refused with the
// last-error text set instead of being read past its end.
#include "xml/xml.h"

#include "bytefile.h"
#include "debug.h"
#include "enginestring.h"
#include "textencoding.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;

namespace
{
    // Every attribute, child name and text of two trees, compared in iteration order.
    void expectSameTree(const cXML& expected, const cXML& actual, const std::string& path = "/")
    {
        EXPECT_EQ(expected.getAttributesTable(), actual.getAttributesTable()) << path;
        EXPECT_EQ(expected.getText(), actual.getText()) << path;
        // Has to end the call on a difference: the loop below tests only the expected side for its
        // end and would step past the other one.
        ASSERT_EQ(expected.getChildrenTable().size(), actual.getChildrenTable().size()) << path;
        auto e = expected.getChildrenTable().begin();
        auto a = actual.getChildrenTable().begin();
        for (; e != expected.getChildrenTable().end(); ++e, ++a)
        {
            ASSERT_EQ(e->first, a->first) << path;
            expectSameTree(e->second, a->second, path + e->first + "/");
        }
    }

    std::unique_ptr<cXML> sampleTree()
    {
        // Holds what the form must carry: a character beyond 16 bits, an empty value, an element
        // with nothing in it, siblings of one name split by another, and text with line breaks and
        // an escaped ampersand.
        const std::string text =
            "<r a='1' z='\u00e9\xF0\x9F\x98\x80'>top"
            "<b n='1'><deep>x</deep></b><a/><b n='2' empty=''/>"
            "<c>\n  line &amp; more\n</c></r>";
        return std::make_unique<cXML>(text.data(), text.size());
    }

    std::string binaryOf(cXML& tree)
    {
        qmtest::cByteFile file;
        EXPECT_TRUE(tree.writeBinary(&file, true));
        return file.bytes();
    }
}

TEST(XmlBinary, WrittenTreeReadsBackTheSame)
{
    auto tree = sampleTree();
    const std::string bytes = binaryOf(*tree);
    ASSERT_EQ(bytes[0], '>');

    qmtest::cByteFile file(bytes);
    cXML copy(&file, "copy.xml");
    EXPECT_TRUE(getErrorString().empty()) << getErrorString();
    expectSameTree(*tree, copy);

    // The return value is the number of bytes used, so equality with the size shows that nothing
    // was left over.
    cXML direct;
    EXPECT_EQ(direct.readBinary(bytes.data(), bytes.size(), true), bytes.size());
    expectSameTree(*tree, direct);
    // Without the marker the element starts at once.
    cXML unmarked;
    EXPECT_EQ(unmarked.readBinary(bytes.data() + 1, bytes.size() - 1, false), bytes.size() - 1);
}

TEST(XmlBinary, FirstAttributeOfANameWinsAndEmptyTextKeepsTheOld)
{
    // One attribute "k" twice, no children, no text.
    std::string bytes(">");
    // Appends the four bytes of a count as they lie in memory, the layout the reader takes its
    // counts in.
    auto u32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    u32(2);
    for (char value : {'1', '2'})
    {
        u32(1);
        bytes += 'k';
        u32(1);
        bytes += value;
        // A value is counted in 16-bit units, low byte first, so '1' takes two bytes here while
        // the name took one.
        bytes += '\0';
    }
    // No children, then no text units. The whole is 1 + 4 + 2 * 11 + 8 = 35 bytes.
    u32(0);
    u32(0);
    cXML element;
    element.parseText("<x>kept</x>", 11, getErrorString());
    ASSERT_EQ(element.readBinary(bytes.data(), bytes.size(), true), bytes.size());
    EXPECT_EQ(element.getAttributeByName("k"), L"1");
    EXPECT_EQ(element.getWString(), L"kept");
}

TEST(XmlBinary, EveryTruncationIsRefusedWithTheErrorText)
{
    auto tree = sampleTree();
    const std::string bytes = binaryOf(*tree);
    // Starts at 1 because the marker has to be there for the binary form to be chosen; a file of
    // no bytes is an empty document and not an error.
    for (size_t length = 1; length < bytes.size(); ++length)
    {
        // Cleared for each cut, so that the message found below comes from this one.
        getErrorString().clear();
        qmtest::cByteFile file(bytes.substr(0, length));
        EXPECT_THROW(cXML(&file, "cut.xml"), cString<char>) << length;
        EXPECT_NE(getErrorString().find("binary XML is damaged"), std::string::npos) << length;
    }
}

TEST(XmlBinary, HugeCountsAndLengthsAreRefusedBeforeAnyRead)
{
    struct sCase
    {
        const char* what;
        std::string bytes;
    };
    auto le = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    const std::string zero = le(0);
    // Each count asks for more than the bytes behind it. 0x80000000 value units are 2^32 bytes,
    // which is 0 in 32-bit arithmetic, and 3 text units need 6 bytes where 2 are left.
    const sCase cases[] = {
        {"attribute count", ">" + le(0xFFFFFFFFu) + zero + zero},
        {"name length", ">" + le(1) + le(0x7FFFFFFFu) + zero + zero + zero},
        {"value units", ">" + le(1) + zero + le(0x80000000u) + zero + zero},
        {"child count", ">" + zero + le(100000) + zero},
        {"text units", ">" + zero + zero + le(3) + "ab"},
        {"child name", ">" + zero + le(1) + le(50) + zero + zero + zero},
    };
    for (const sCase& c : cases)
    {
        getErrorString().clear();
        cXML element;
        // 0 means refused; a successful read counts at least the marker.
        EXPECT_EQ(element.readBinary(c.bytes.data(), c.bytes.size(), true), 0u) << c.what;
        EXPECT_NE(getErrorString().find("binary XML is damaged"), std::string::npos) << c.what;
    }
}

TEST(XmlBinary, NestingBeyondTheLimitIsRefused)
{
    // Each level: no attributes, one child named "e", then the child.
    auto le = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    std::string bytes = ">";
    // The data is complete at every level, so the depth is the one reason left to refuse it.
    const int levels = cXML::kMaxDepth + 5;
    for (int i = 0; i < levels; ++i)
        bytes += le(0) + le(1) + le(1) + "e";
    // The innermost element: no attributes, no children, no text.
    bytes += le(0) + le(0) + le(0);
    // An element's text count comes after its children, so the enclosing levels are closed here,
    // one count each.
    for (int i = 0; i < levels; ++i)
        bytes += le(0);
    cXML element;
    EXPECT_EQ(element.readBinary(bytes.data(), bytes.size(), true), 0u);
    EXPECT_NE(getErrorString().find("nesting deeper"), std::string::npos) << getErrorString();
}
