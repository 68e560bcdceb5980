// The template mechanism inside one document and through copyFrom: merging into copied
// children, removal, path splitting, and the refusals that keep a copy finite.
#include "xml/xml.h"

#include "debug.h"

#include "xmltestkit.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;

namespace
{
    using xmltest::child;
    using xmltest::fromText;

    std::wstring attributesOf(iXML& element)
    {
        std::wstring all;
        for (auto it = element.attributesBegin(); it != element.getAttributes().cend(); ++it)
            all += std::wstring(it->first.begin(), it->first.end()) + L"=" + it->second + L";";
        return all;
    }
}

TEST(XmlTemplates, CopyMergesRunsIntoTheTemplatesChildren)
{
    auto doc = fromText("<r>"
                        "<t a='1'><item n='1'/><item n='2'/><other/></t>"
                        "<w copy='t' b='2'><item m='5'/><item/><item n='3'/><item n='4'/><extra/></w>"
                        "</r>");
    cXML* w = child(*doc, "w");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(attributesOf(*w), L"a=1;b=2;");
    XMLList items;
    ASSERT_EQ(w->getChildren("item", items), 4);
    auto it = items.begin();
    EXPECT_EQ(attributesOf(**it++), L"m=5;n=1;");
    EXPECT_EQ(attributesOf(**it++), L"n=2;");
    EXPECT_EQ(attributesOf(**it++), L"n=3;");
    EXPECT_EQ(attributesOf(**it++), L"n=4;");
    // The items that go on after the template's run stay before the template's other child.
    std::string order;
    for (unsigned i = 0; i < static_cast<unsigned>(w->getChildCount()); ++i)
    {
        iXML* at = nullptr;
        std::string name;
        ASSERT_TRUE(w->getChildAt(i, at, &name));
        order += name + (name == "item" ? static_cast<cXML*>(at)->getAttribute("n") == L"4" ? "4" : "" : "") + ";";
    }
    EXPECT_EQ(order, "extra;item;item;item;item4;other;");
    EXPECT_EQ(w->countChildren("other"), 1);
    EXPECT_EQ(w->countChildren("extra"), 1);
    EXPECT_TRUE(w->isCopied());
    // The template itself is untouched.
    EXPECT_EQ(child(*doc, "t")->countChildren("item"), 2);
}

TEST(XmlTemplates, RemoveDropsEveryChildOfTheNameOrIsSkipped)
{
    auto doc = fromText("<r><t><item n='1'/><item n='2'/><keep/></t>"
                        "<w copy='t'><item remove='no matter'/><x remove=''><y/></x><item n='9'/></w></r>");
    cXML* w = child(*doc, "w");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->countChildren("x"), 0);
    EXPECT_EQ(w->countChildren("keep"), 1);
    // The removal ends the run, so the next item is a new one.
    XMLList items;
    ASSERT_EQ(w->getChildren("item", items), 1);
    EXPECT_EQ(attributesOf(*items.front()), L"n=9;");
}

TEST(XmlTemplates, CopyFindsTheFirstOfANameWhileItsLevelIsStillOpen)
{
    // The open root's children arrive out of order; the path still names the first 'a' read.
    auto doc = fromText("<r><b/><a v='1'/><b/><a v='2'/><c copy='a'/><d><a v='3'/><e copy='/a'/></d></r>");
    EXPECT_EQ(child(*doc, "c")->getAttributeByName("v"), L"1");
    EXPECT_EQ(child(*child(*doc, "d"), "e")->getAttributeByName("v"), L"1");
    EXPECT_EQ(xmltest::child(*doc, "a")->getAttributeByName("v"), L"1");
}

TEST(XmlTemplates, PathsSplitAtBothSeparatorsAndMissingPathsCopyNothing)
{
    auto doc = fromText("<r><a><b><c v='deep'><d/></c></b></a>"
                        "<x copy='a\\b//c'/><y copy='/a/missing' own='1'><z/></y></r>");
    cXML* x = child(*doc, "x");
    EXPECT_EQ(x->getAttributeByName("v"), L"deep");
    EXPECT_EQ(x->countChildren("d"), 1);
    EXPECT_TRUE(x->getAttributeByName("copy").empty());
    cXML* y = child(*doc, "y");
    EXPECT_EQ(attributesOf(*y), L"own=1;");
    EXPECT_FALSE(y->isCopied());
    EXPECT_EQ(y->countChildren("z"), 1);
}

TEST(XmlTemplates, ACopyOfItsOwnSubtreeIsRefused)
{
    // An element copying its ancestor, and one (merged into a copy) copying its own child.
    auto doc = fromText("<r><a><b copy='a'/></a>"
                        "<t><k><m/></k></t><w copy='t'><k copy='w/k/m'/></w><e copy=''/></r>");
    cXML* b = child(*child(*doc, "a"), "b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getChildCount(), 0);
    EXPECT_FALSE(b->isCopied());
    cXML* k = child(*child(*doc, "w"), "k");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->countChildren("m"), 1);
    EXPECT_EQ(child(*doc, "e")->getChildCount(), 0);
    EXPECT_TRUE(getErrorString().empty()) << getErrorString();

    cXML root;
    cXML* inner = root.addChild("inner");
    cXML* leaf = inner->addChild("leaf");
    inner->copyFrom(root);
    EXPECT_EQ(inner->getChildCount(), 1);
    EXPECT_EQ(root.getChildCount(), 1);
    root.copyFrom(*leaf);
    EXPECT_EQ(root.getChildCount(), 1);
    EXPECT_EQ(child(*inner, "leaf"), leaf);
    root.copyFrom(root);
    EXPECT_FALSE(root.isCopied());
}

TEST(XmlTemplates, CopyFromReplacesAttributesAndChildrenButNotText)
{
    auto source = fromText("<s a='1'><c v='1'><g/></c><c v='2'/></s>");
    auto target = fromText("<t b='2'>text<old/></t>");
    target->copyFrom(*source);
    EXPECT_EQ(attributesOf(*target), L"a=1;");
    EXPECT_EQ(target->countChildren("old"), 0);
    XMLList cs;
    ASSERT_EQ(target->getChildren("c", cs), 2);
    EXPECT_EQ(cs.front()->getAttributeByName("v"), L"1");
    EXPECT_EQ(static_cast<cXML*>(cs.front())->countChildren("g"), 1);
    EXPECT_TRUE(static_cast<cXML*>(cs.front())->isCopied());
    EXPECT_EQ(target->getWString(), L"text");
    // A deep copy: changing the source afterwards leaves the copy alone.
    source->clearChildren();
    EXPECT_EQ(target->getChildCount(), 2);
}

TEST(XmlTemplates, CopiesThatWouldExplodeAreCutOff)
{
    // Each level holds two copies of the one before: 2^30 elements unless the read stops copying.
    std::string text = "<r><l0><x/></l0>";
    for (int i = 1; i <= 30; ++i)
        text += "<l" + std::to_string(i) + "><a copy='l" + std::to_string(i - 1) + "'/><b copy='l" +
                std::to_string(i - 1) + "'/></l" + std::to_string(i) + ">";
    text += "</r>";
    auto doc = fromText(text);
    XMLList all;
    EXPECT_LT(doc->getDescendants("x", all), 4 * 1024 * 1024);
    EXPECT_GE(all.size(), 1024u);

    // Many copies of one large element stop once the read has spent its allowance.
    std::string wide = "<r><big>";
    for (int i = 0; i < 5000; ++i)
        wide += "<x/>";
    wide += "</big>";
    for (int i = 0; i < 20000; ++i)
        wide += "<c copy='big'/>";
    wide += "</r>";
    auto many = fromText(wide);
    XMLList copies;
    ASSERT_EQ(many->getChildren("c", copies), 20000);
    size_t filled = 0;
    for (iXML* c : copies)
        filled += c->getChildCount() > 0;
    EXPECT_GT(filled, 10u);
    EXPECT_LT(filled, 200u);
}
