// The text writer's layout, escaping that reads back unchanged, and the debug dump.
#include "xml/xml.h"

#include "bytefile.h"
#include "debug.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;

namespace
{
    // Runs the writer into an in-memory file and returns the bytes it received. With the default
    // depth 0 the result is a whole document, declaration included.
    std::string textOf(cXML& tree, int depth = 0, const std::string& name = "root")
    {
        qmtest::cByteFile file;
        tree.writeNode(&file, depth, name);
        return file.bytes();
    }

    // Parse failures are looked for in the engine's error string, and the text is printed with
    // them. The expectation does not stop the test, so the document is returned even then.
    std::unique_ptr<cXML> reread(const std::string& text)
    {
        auto doc = std::make_unique<cXML>(text.data(), text.size());
        EXPECT_TRUE(getErrorString().empty()) << getErrorString() << "\n" << text;
        return doc;
    }
}

TEST(XmlWrite, LayoutIndentsByFourSpacesAndSortsAttributes)
{
    cXML doc;
    doc.getAttributes()["a"] = L"1";
    doc.addChild("x");
    cXML* y = doc.addChild("y");
    // Set b before a, so the a, b order expected below cannot come from insertion order.
    y->getAttributes()["b"] = L"2";
    y->getAttributes()["a"] = L"3";
    y->addChild("z");
    EXPECT_EQ(textOf(doc),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<root a=\"1\">\n"
              "    <x/>\n"
              "    <y a=\"3\" b=\"2\">\n"
              "        <z/>\n"
              "    </y>\n"
              "</root>\n");

    cXML empty;
    EXPECT_EQ(textOf(empty), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root/>\n");
    // Below depth 0 the caller has written the opening already.
    EXPECT_EQ(textOf(*y, 1, "y"), " a=\"3\" b=\"2\">\n        <z/>\n    </y>\n");
}

TEST(XmlWrite, EscapedValuesAndLeafTextReadBackUnchanged)
{
    const std::wstring hostile = L"<a & \"b\" 'c' > \u00e9\U0001F600";
    // XML reads a raw tab or line break in an attribute value as a space, so this checks that
    // whitespace survives the round trip.
    const std::wstring spaced = L"tab\there\nline\r\nend";
    cXML doc;
    doc.getAttributes()["v"] = hostile;
    doc.getAttributes()["w"] = spaced;
    cXML* leaf = doc.addChild("leaf");
    // The 8 is the length of the literal. The parsed root's name x is not kept: the element is
    // still found as "leaf" below, with the text "t".
    leaf->parseText("<x>t</x>", 8, getErrorString());
    leaf->clearChildren();
    cXML* same = doc.addChild("same");
    same->getAttributes()["v"] = hostile;
    // Leaf text comes from a read: the only way to give an element text.
    const std::string withText = "<q>" + std::string("&lt;tag&gt; &amp; &#13;\n  kept") + "</q>";
    cXML* texted = doc.addChild("texted");
    texted->parseText(withText.data(), withText.size(), getErrorString());

    const std::string text = textOf(doc);
    auto back = reread(text);
    EXPECT_EQ(back->getAttributeByName("v"), hostile);
    EXPECT_EQ(back->getAttributeByName("w"), spaced);
    iXML* found = nullptr;
    // Asserted because found is still null if the lookup fails, and the next line dereferences it.
    ASSERT_TRUE(back->getChild("texted", found));
    EXPECT_EQ(found->getWString(), L"<tag> & \r\n  kept");
    ASSERT_TRUE(back->getChild("same", found));
    EXPECT_EQ(found->getAttributeByName("v"), hostile);
    ASSERT_TRUE(back->getChild("leaf", found));
    EXPECT_EQ(found->getWString(), L"t");
}

TEST(XmlWrite, EqualNamesKeepInsertionOrder)
{
    cXML doc;
    // Neither ascending nor descending, so sorting by value in either direction would change the
    // final "312".
    for (const wchar_t* n : {L"3", L"1", L"2"})
        doc.addChild("e")->getAttributes()["n"] = n;
    auto back = reread(textOf(doc));
    XMLList es;
    ASSERT_EQ(back->getChildren("e", es), 3);
    std::wstring order;
    for (iXML* e : es)
        order += e->getAttributeByName("n");
    EXPECT_EQ(order, L"312");
}
