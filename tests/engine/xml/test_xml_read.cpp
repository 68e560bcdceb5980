// Reading the XML text form: tree shape, child order, text, attributes, typed readers, errors.
#include "xml/xml.h"

#include "bytefile.h"
#include "debug.h"
#include "enginestring.h"
#include "textencoding.h"
#include "dxcolor.h"
#include "vector2.h"

#include "xmltestkit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>

using namespace Engine;

namespace
{
    using xmltest::child;
    using xmltest::fromText;

    // Lists the children as getChildAt() numbers them, each name followed by its n attribute and a
    // space, as in "a1 a2 b1 ". An element without n gives its bare name.
    std::string namesInOrder(iXML& element)
    {
        std::string names;
        iXML* c = nullptr;
        std::string name;
        // The call returns false at the first index past the last child, which ends the loop.
        for (unsigned i = 0; element.getChildAt(i, c, &name); ++i)
            names += name + (c->getAttributeByName("n").empty() ? "" : wideToUtf8(c->getAttributeByName("n"))) + " ";
        return names;
    }
}

TEST(XmlRead, RootFillsTheDocumentAndItsNameIsDropped)
{
    auto doc = fromText("<a x=\"1\"><b/><b y=\"2\"/></a>");
    EXPECT_TRUE(getErrorString().empty());
    EXPECT_EQ(doc->getAttributeByName("x"), L"1");
    EXPECT_EQ(doc->getAttributeCount(), 1);
    ASSERT_EQ(doc->getChildCount(), 2);
    // The root element becomes the document itself, so it is not found as a child.
    EXPECT_EQ(doc->countChildren("a"), 0);
    XMLList bs;
    EXPECT_EQ(doc->getChildren("b", bs), 2);
    EXPECT_TRUE(bs.front()->getAttributeByName("y").empty());
    EXPECT_EQ(bs.back()->getAttributeByName("y"), L"2");
    EXPECT_EQ(doc->getName(), "");
}

TEST(XmlRead, ChildrenGoByNameThenDocumentOrder)
{
    auto doc = fromText("<r><b n='1'/><a n='1'/><c/><a n='2'/><b n='2'/><a n='3'/></r>");
    // Read as b1 a1 c a2 b2 a3: names are sorted, and within a name the document order stays.
    EXPECT_EQ(namesInOrder(*doc), "a1 a2 a3 b1 b2 c ");
    cXML* first = child(*doc, "a");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getAttributeByName("n"), L"1");

    // The out pointer starts at a known value to show that a failed lookup leaves it as it was.
    // Index 6 is the first one past the six children.
    iXML* untouched = doc.get();
    EXPECT_FALSE(doc->getChildAt(6, untouched, nullptr));
    EXPECT_EQ(untouched, doc.get());
    EXPECT_FALSE(doc->getChild("missing", untouched));
    EXPECT_EQ(untouched, doc.get());

    // Children added later go after those of the same name.
    doc->addChild("a")->getAttributes()["n"] = L"4";
    EXPECT_EQ(namesInOrder(*doc), "a1 a2 a3 a4 b1 b2 c ");
}

TEST(XmlRead, FilteredChildrenAndDescendants)
{
    // Three u elements stand directly under the root, one is inside the first of them and one
    // inside v, five in all.
    auto doc = fromText("<r><u k='1' t='x'><u k='1'/></u><u k='2' t='x'/><u t='x'/><v><u k='1'/></v></r>");
    XMLList matched;
    // All the pairs have to match. The second u differs in k and the third has no k, which leaves
    // the first, known by its one child.
    doc->getChildrenByAttributes("u", {{"k", L"1"}, {"t", L"x"}}, matched);
    ASSERT_EQ(matched.size(), 1u);
    EXPECT_EQ(static_cast<cXML*>(matched.front())->getChildCount(), 1);
    matched.clear();
    // An empty filter accepts every direct child of the name, but not the two deeper ones.
    doc->getChildrenByAttributes("u", {}, matched);
    EXPECT_EQ(matched.size(), 3u);

    XMLList all;
    all.push_back(nullptr); // the count includes what the list held before
    // The five u elements at any depth and the null put in before make 6.
    EXPECT_EQ(doc->getDescendants("u", all), 6);
}

TEST(XmlRead, TextKeepsWhitespaceAndJoinsPiecesAroundChildren)
{
    // The line break and two spaces before b, then the line break after it, joined into one text.
    EXPECT_EQ(fromText("<a>\n  <b/>\n</a>")->getWString(), L"\n  \n");
    EXPECT_EQ(fromText("<a>1<b/>2</a>")->getWString(), L"12");
    // CDATA is taken literally, the references are resolved, and the comment adds nothing.
    EXPECT_EQ(fromText("<a><![CDATA[<x>]]> &amp; &#233;<!-- c --></a>")->getWString(), L"<x> & \u00e9");
    EXPECT_EQ(fromText("<a v='&lt;&quot;\u00e9'/>")->getAttributeByName("v"), L"<\"\u00e9");
    // getString() gives the text as UTF-8, so the euro sign comes back as its three bytes.
    EXPECT_EQ(fromText("<a>\xE2\x82\xAC</a>")->getString(), "\xE2\x82\xAC");
    // U+FEFF inside a document is a character like any other, also at the start of a piece.
    auto marked = fromText("<a v='\xEF\xBB\xBF\xEF\xBB\xBFx'>\xEF\xBB\xBF&lt;\xEF\xBB\xBFy<b/>\xEF\xBB\xBF</a>");
    EXPECT_EQ(marked->getAttributeByName("v"), L"\uFEFF\uFEFFx");
    EXPECT_EQ(marked->getWString(), L"\uFEFF<\uFEFFy\uFEFF");
    EXPECT_EQ(marked->getString(), "\xEF\xBB\xBF<\xEF\xBB\xBFy\xEF\xBB\xBF");
}

TEST(XmlRead, MissingAttributesReadAsEmptyText)
{
    auto one = fromText("<a x='1'/>");
    auto two = fromText("<b/>");
    EXPECT_TRUE(one->getAttributeByName("nope").empty());
    EXPECT_TRUE(two->getAttribute("other").empty());
    // A null name reads like a missing one.
    EXPECT_TRUE(two->getAttribute(nullptr).empty());
    // Index 1 is one past the only attribute, which gives the end iterator.
    EXPECT_EQ(one->getAttributeAt(1), one->getAttributes().cend());
    EXPECT_EQ(one->getAttributeAt(0)->first, "x");
}

TEST(XmlRead, SeveralValuesInOneWalkMatchLookingEachUp)
{
    // Wide values, names sharing first bytes and prefixes, and names before, between and after
    // those the element holds.
    auto doc = fromText("<r a=\"1\" ab=\"x y\" abc=\"\xc3\xa9\xe2\x82\xac\" b_c=\"\" m=\"-2\" z=\"last\"/>");
    // In ascending order, like the table itself. Eight of the thirteen entries are ones the
    // element lacks, including the empty name.
    const std::string_view names[] = {"", "a", "aa", "ab", "abc", "abcd", "b", "b_c", "c", "m", "y", "z", "zz"};
    std::wstring values[std::size(names)];
    for (std::wstring& value : values)
        value = L"stale";
    doc->getAttributes().values(names, std::size(names), values);
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(values[i], doc->getAttributes().value(names[i])) << names[i];
    EXPECT_EQ(values[4], L"\u00e9\u20ac");
    // Fewer names than attributes, and an element without any.
    doc->getAttributes().values(names + 11, 1, values);
    EXPECT_EQ(values[0], L"last");
    auto empty = fromText("<r/>");
    // The two places still hold "last" and "1" from the walks above, so they also show that an
    // element without attributes clears them.
    empty->getAttributes().values(names, 2, values);
    EXPECT_TRUE(values[0].empty() && values[1].empty());
}

TEST(XmlRead, TypedReadersGiveZeroForEmptyOrUnreadableText)
{
    auto doc = fromText("<r><i> 12</i><e></e><w>abc</w><f>1.5e2</f><h>0x1f</h><v>3,4</v>"
                        "<c>4294967295</c><b>2</b><big>-9000000000</big></r>");
    int i = -1;
    EXPECT_TRUE(doc->getChildInt("i", i, -100, 100));
    EXPECT_EQ(i, 12);
    // The child exists, so the answer is true, and its empty text replaces the 12 from before with
    // 0.
    EXPECT_TRUE(doc->getChildInt("e", i, -100, 100));
    EXPECT_EQ(i, 0);
    // A value other than 0, to show that the unreadable text really writes its zero.
    i = 7;
    EXPECT_TRUE(doc->getChildInt("w", i, -100, 100));
    EXPECT_EQ(i, 0);
    // False is what tells a missing child from one whose text reads as zero.
    EXPECT_FALSE(doc->getChildInt("none", i, -100, 100));
    EXPECT_EQ(i, 0);

    float f = 0;
    EXPECT_TRUE(doc->getChildFloat("f", f, 0.0f, 1000.0f));
    EXPECT_FLOAT_EQ(f, 150.0f);
    uint32_t hex = 0;
    EXPECT_TRUE(doc->getChildULong("h", hex, 0u, 100u));
    // The 0x prefix is understood: 1 * 16 + 15 = 31.
    EXPECT_EQ(hex, 31u);
    cVector2 v;
    EXPECT_TRUE(doc->getChildVector2("v", v, -10.0f, 10.0f));
    EXPECT_FLOAT_EQ(v.x, 3.0f);
    EXPECT_FLOAT_EQ(v.y, 4.0f);
    DXColor colour;
    EXPECT_TRUE(doc->getChildColor("c", colour));
    EXPECT_EQ(colour.toArgb(), 0xFFFFFFFFu);
    bool b = false;
    EXPECT_TRUE(doc->getChildBool("b", b));
    // "2" counts as true; the text need not be 1.
    EXPECT_TRUE(b);
    // Too large for 32 bits, so the value has to be read in full width.
    int64_t big = 0;
    EXPECT_TRUE(doc->getChildLongLong("big", big, INT64_MIN, 0));
    EXPECT_EQ(big, -9000000000LL);

    // A number past the range asked is held at its end; an unreadable one gives the zero value
    // held the same way.
    EXPECT_TRUE(doc->getChildInt("i", i, 20, 30));
    EXPECT_EQ(i, 20);
    // "abc" reads as 0, which the range 5..30 then lifts to 5.
    EXPECT_TRUE(doc->getChildInt("w", i, 5, 30));
    EXPECT_EQ(i, 5);
    EXPECT_TRUE(doc->getChildFloat("f", f, 0.0f, 100.0f));
    EXPECT_FLOAT_EQ(f, 100.0f);
    EXPECT_TRUE(doc->getChildULong("h", hex, 0u, 16u));
    EXPECT_EQ(hex, 16u);
    // Each component is held to the range by itself: 3 becomes 3.5 and 4 stays.
    EXPECT_TRUE(doc->getChildVector2("v", v, 3.5f, 10.0f));
    EXPECT_FLOAT_EQ(v.x, 3.5f);
    EXPECT_FLOAT_EQ(v.y, 4.0f);
    EXPECT_TRUE(doc->getChildLongLong("big", big, -1000, 1000));
    EXPECT_EQ(big, -1000);

    std::string word;
    EXPECT_TRUE(doc->getChildString("w", word));
    EXPECT_EQ(word, "abc");
}

TEST(XmlRead, EmptyInputIsAnEmptyDocument)
{
    // Even a parse of no text at all has to reset the error text.
    getErrorString() = "stale";
    auto doc = fromText("");
    EXPECT_TRUE(getErrorString().empty());
    EXPECT_EQ(doc->getChildCount(), 0);

    // A file object without bytes is accepted as an empty document, unlike a null one, which is
    // refused.
    qmtest::cByteFile empty;
    cXML fromFile(&empty, "empty.xml");
    EXPECT_EQ(fromFile.getName(), "empty.xml");
    EXPECT_EQ(fromFile.getChildCount(), 0);
}

TEST(XmlRead, MalformedTextKeepsWhatWasReadAndSetsTheErrorText)
{
    // 32 characters long. The first 16 end right after the opening tag of c, so c is kept without
    // its text, and d is never reached.
    const std::string whole = "<a x='1'><b/><c>text</c><d/></a>";
    struct sCase
    {
        std::string text;
        const char* error;
        const char* kept; // besides "b": a child read up to the fault
        const char* lost; // a child past the fault, never read
    } cases[] = {
        {"<a x='1'><b/>\n<c></a>", "mismatched tag line 2 char ", "c", nullptr},
        {"<a x='1'><b/></a><z/>", "junk after document element line 1 char 17", nullptr, "z"},
        // A complete document cut in half: the end of the input is an error, not a smaller tree.
        {whole.substr(0, whole.size() / 2), "no element found line 1 char 16", "c", "d"},
    };
    for (const sCase& c : cases)
    {
        // Names the text in the output, as the checks below are the same for all cases.
        SCOPED_TRACE(c.text);
        auto doc = fromText(c.text);
        // What came before the fault stays: the root's attribute and the child b.
        EXPECT_EQ(doc->getAttributeByName("x"), L"1");
        EXPECT_EQ(doc->countChildren("b"), 1);
        if (c.kept)
        {
            EXPECT_EQ(doc->countChildren(c.kept), 1);
        }
        if (c.lost)
        {
            EXPECT_EQ(doc->countChildren(c.lost), 0);
        }
        EXPECT_NE(getErrorString().find(c.error), std::string::npos) << getErrorString();
        // Read from a file, the same text is refused outright.
        qmtest::cByteFile file(c.text);
        // Reading through an open file throws where parsing the text only sets the error and keeps
        // the part read.
        EXPECT_THROW(cXML(&file, "bad.xml"), cString<char>);
    }
}

TEST(XmlRead, ParseErrorFromAnOpenFileIsThrown)
{
    qmtest::cByteFile file("<a><b></a>");
    try
    {
        cXML doc(&file, "bad.xml");
        FAIL() << "no exception";
    }
    catch (const cString<char>& error)
    {
        // The exception carries the same text that is left as the last error.
        EXPECT_EQ(error, getErrorString());
        // Counted from 0: the closing tag starts at 6 and the name in it at 8.
        EXPECT_NE(error.find("mismatched tag line 1 char 8"), std::string::npos) << error;
    }
    EXPECT_THROW(cXML(nullptr, "null.xml"), cString<char>);
    EXPECT_EQ(getErrorString(), "file object is null");
}

TEST(XmlRead, NestingBeyondTheLimitIsRefused)
{
    std::string deep;
    // One level too many, and no closing tags: the message has to be about the depth and not about
    // the input ending early.
    for (int i = 0; i < cXML::kMaxDepth + 1; ++i)
        deep += "<e>";
    auto doc = fromText(deep);
    EXPECT_NE(getErrorString().find("nesting deeper than"), std::string::npos) << getErrorString();

    std::string fits;
    // Exactly the limit, with the root counted as the first level, is still accepted.
    for (int i = 0; i < cXML::kMaxDepth; ++i)
        fits += "<e>";
    for (int i = 0; i < cXML::kMaxDepth; ++i)
        fits += "</e>";
    fromText(fits);
    EXPECT_TRUE(getErrorString().empty()) << getErrorString();
}

TEST(XmlRead, BinaryMarkerChoosesTheFormOnlyForFiles)
{
    // '>' followed by an element without attributes, children or text.
    const std::string binary = ">" + std::string(12, '\0');
    qmtest::cByteFile file(binary);
    cXML doc(&file, "b.xml");
    EXPECT_EQ(doc.getChildCount(), 0);

    // The same bytes given as text are parsed as XML, where a document cannot begin with '>'.
    auto text = fromText(binary);
    EXPECT_FALSE(getErrorString().empty());
}

TEST(XmlRead, AttributeValuesKeepEveryCharacterAndChangeInPlace)
{
    // Values are held one byte a character when they can be, wide otherwise: each kind must
    // come back exactly, through lookups, iteration and copies.
    const std::wstring values[] = {L"", L"plain", L"\u00e9t\u00e9 \u00ff", L"\u20ac 5", L"\U0001F600",
                                   std::wstring(1, wchar_t(0xD800)) + L"x", std::wstring(40, L'\u0100')};
    cXML doc;
    cXML* element = doc.addChild("e");
    int n = 0;
    // Gives the keys k0 to k6. With one digit each, name order equals the order of the list, which
    // the loop below relies on to pair a key with its value; a k10 would sort before k2.
    for (const std::wstring& value : values)
        element->getAttributes()["k" + std::to_string(n++)] = value;
    EXPECT_EQ(element->getAttributeCount(), n);
    n = 0;
    for (const auto& [key, value] : element->getAttributesTable())
    {
        EXPECT_EQ(key, "k" + std::to_string(n));
        EXPECT_EQ(value, values[n]) << key;
        EXPECT_EQ(element->getAttribute(key.c_str()), values[n]) << key;
        ++n;
    }
    // An entry stays one pair while its iterator stands still.
    auto it = element->attributesBegin();
    EXPECT_EQ(std::string(it->first.begin(), it->first.end()), "k0");

    XMLAttributes& table = element->getAttributes();
    // insert_or_assign() replaces a value that is there, while emplace() refuses and leaves it, so
    // "changed" has to survive the next line.
    table.insert_or_assign("k1", L"changed");
    EXPECT_FALSE(table.emplace("k1", L"ignored"));
    // The result is the number of entries removed, so a second try gives 0.
    EXPECT_EQ(table.erase("k0"), 1u);
    EXPECT_EQ(table.erase("k0"), 0u);
    EXPECT_EQ(element->getAttribute("k1"), L"changed");
    EXPECT_EQ(table.count("k0"), 0u);

    // A table assigned to an element replaces its attributes; the element keeps its name and
    // its place among its siblings.
    doc.addChild("a");
    doc.addChild("z");
    // A copy of its own, taken after the changes: k0 is gone and k1 is "changed".
    XMLAttributes kept = table;
    cXML* other = doc.addChild("m");
    other->getAttributes()["old"] = L"1";
    other->getAttributes() = kept;
    // The reference was taken before a, z and m were added, so adding siblings must not move the
    // table of e.
    EXPECT_EQ(other->getAttributesTable(), table);
    EXPECT_TRUE(other->getAttribute("old").empty());
    // The same pointer as before: the assignment changed the element in place.
    EXPECT_EQ(child(doc, "m"), other);
    EXPECT_EQ(namesInOrder(doc), "a e m z ");
}

TEST(XmlRead, ManyChildrenOutOfOrderKeepNameThenDocumentOrder)
{
    // Alternating names: every second child arrives before those already read.
    std::string text = "<r>";
    // Read as b0 a0 b1 a1 and so on, and expected back as a0 to a1999 followed by b0 to b1999.
    for (int i = 0; i < 2000; ++i)
        text += "<b n='" + std::to_string(i) + "'/><a n='" + std::to_string(i) + "'/>";
    text += "</r>";
    auto doc = fromText(text);
    ASSERT_EQ(doc->getChildCount(), 4000);
    iXML* c = nullptr;
    std::string name;
    for (unsigned i = 0; i < 4000; ++i)
    {
        ASSERT_TRUE(doc->getChildAt(i, c, &name));
        EXPECT_EQ(name, i < 2000 ? "a" : "b");
        // The number starts again with the second name: index 2500 is the b with n='500'.
        EXPECT_EQ(c->getAttribute("n"), std::to_wstring(i % 2000));
    }
    EXPECT_EQ(doc->countChildren("a"), 2000);
    EXPECT_EQ(child(*doc, "b")->getAttribute("n"), L"0");
}

TEST(XmlRead, ReadAttributesAreStoredAsTheSameSetOneByOne)
{
    // Short attribute lists are placed straight from the parser, others through the general
    // path: both must give the same table, byte for byte, in name order.
    using tList = std::vector<std::pair<std::string, std::string>>;
    // The longest name that still counts as short; the case that uses it adds one more letter to
    // get past that.
    const std::string longName(127, 'n');
    tList many;
    // Counts down from k16 to k0: seventeen attributes, one more than sixteen, in an order that
    // has to be turned round. By name k10 to k16 belong between k1 and k2.
    for (int i = 17; i-- > 0;)
        many.emplace_back("k" + std::to_string(i), std::to_string(i));
    const struct
    {
        const char* what;
        std::string element;
        tList attributes;
    } cases[] = {
        {"none", "e", {}},
        {"reversed", "e", {{"type", "tank"}, {"speed", "1.25"}, {"health", "100"}, {"path", "p3"}}},
        {"one name begins another", "e", {{"abc", "1"}, {"a", "2"}, {"ab", "3"}, {"abcdefghi", "4"}, {"abcdefgh", "5"}, {"abcdefg", "6"}, {"abcdf", "7"}}},
        {"equal first eight bytes", "e", {{"attribute_b", "1"}, {"attribute", "2"}, {"attribute_a", "3"}}},
        {"longest short name and beyond", "e", {{longName, "1"}, {longName + "n", "2"}, {"a", "3"}}},
        {"values at the short limit", "e", {{"b", std::string(63, 'v')}, {"a", std::string(64, 'w')}}},
        {"more than sixteen", "e", many},
        {"non-ASCII and escaped", "e", {{"b", "Caf\xC3\xA9"}, {"a", "&amp;&lt;"}, {"c", "\xE2\x82\xAC"}}},
        {"long element name", std::string(200, 'e'), {{"b", "1"}, {"a", "2"}}},
        // Lists that begin like the reversed one: a read places a list like one it placed
        // before without sorting it again, and must see where the two differ.
        {"same names, other values", "e", {{"type", "plane"}, {"speed", "3"}, {"health", "7"}, {"path", "p1"}}},
        {"same names, fewer", "e", {{"type", "tank"}, {"speed", "1.25"}}},
        {"same names, one more", "e", {{"type", "tank"}, {"speed", "1"}, {"health", "2"}, {"path", "p"}, {"aaa", "0"}}},
        {"same names, other order", "e", {{"type", "tank"}, {"health", "1"}, {"speed", "2"}, {"path", "p"}}},
        {"same names, a long value", "e", {{"type", "tank"}, {"speed", std::string(64, 's')}, {"health", "1"}, {"path", "p"}}},
        {"same names, a non-ASCII value", "e", {{"type", "tank"}, {"speed", "1"}, {"health", "\xC3\xA9"}, {"path", "p"}}},
        {"same names, an empty value", "e", {{"type", ""}, {"speed", "1"}, {"health", "2"}, {"path", ""}}},
        {"same names, other element", "f", {{"type", "tank"}, {"speed", "1.25"}, {"health", "100"}, {"path", "p3"}}},
    };
    // Writes the attributes in the order of the list and the values as they stand, so escapes in
    // the table reach the parser as escapes.
    const auto elementText = [](const auto& c) {
        std::string text = "<" + c.element;
        for (const auto& [name, value] : c.attributes)
            text += " " + name + "=\"" + value + "\"";
        return text + "/>";
    };
    // Each list alone in a document, then all of them twice in one document.
    std::string together = "<r>";
    // Each element gets a holder named after its round and case, such as c0_3, since most cases
    // share the element name "e". The second round meets every list again after all the others.
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(cases); ++i)
            together += "<c" + std::to_string(round) + "_" + std::to_string(i) + ">" + elementText(cases[i]) +
                        "</c" + std::to_string(round) + "_" + std::to_string(i) + ">";
    together += "</r>";
    auto all = fromText(together);
    // Three passes over the 17 cases: first each in its own document, then round 0 and round 1 of
    // the joint one. For example i = 20 gives 20 / 17 - 1 = 0 and 20 % 17 = 3, the holder c0_3.
    for (size_t i = 0; i < 3 * std::size(cases); ++i)
    {
        const auto& c = cases[i % std::size(cases)];
        // Declared outside the branches, because read points into this document and is used until
        // the end of the pass.
        std::unique_ptr<cXML> doc;
        cXML* read = nullptr;
        if (i < std::size(cases))
        {
            doc = fromText("<r>" + elementText(c) + "</r>");
            read = child(*doc, c.element);
        }
        else if (cXML* holder = child(*all, "c" + std::to_string(i / std::size(cases) - 1) + "_" +
                                                std::to_string(i % std::size(cases))))
            read = child(*holder, c.element);
        // Also catches a missing holder, which leaves read null.
        ASSERT_NE(read, nullptr) << c.what;

        cXML expected;
        // The table to compare with is built by assigning one attribute at a time, without the
        // parser.
        cXML* set = expected.addChild(c.element);
        for (const auto& [name, value] : c.attributes)
        {
            // The parser resolves the references in this one value, so the expected side needs the
            // plain characters.
            std::string plain = value == "&amp;&lt;" ? "&<" : value;
            set->getAttributes().insert_or_assign(name, decodeUtf8(plain.data(), plain.size()));
        }
        EXPECT_EQ(read->getAttributesTable(), set->getAttributesTable()) << c.what;
        EXPECT_EQ(read->getAttributeCount(), static_cast<int>(c.attributes.size())) << c.what;
        std::string previous;
        for (auto it = read->attributesBegin(); it != read->getAttributesTable().end(); ++it)
        {
            // Strictly less: the names must rise from entry to entry, which rules out a wrong
            // order as well as a name stored twice.
            EXPECT_LT(previous, it->first) << c.what;
            previous = it->first;
        }
    }
}
