// The atlases and the texture table on their own: which entry wins, how names are folded, the
// high-resolution choice at the 1.9 boundary, and resolution chains that end or come back.
#include "resource/texturetable.h"

#include "xml/xml.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace Engine;

namespace
{
    std::unique_ptr<cXML> document(const std::string& text)
    {
        return std::make_unique<cXML>(text.data(), text.size());
    }

    // A table read from an atlas list, its maps by name, and a texture table.
    class cTableFixture
    {
    public:
        // The maps are parsed before readAtlases runs, because its callback looks them up by name.
        // The texture table is read last.
        cTableFixture(const std::string& atlases, const std::map<std::string, std::string>& maps, const std::string& textures)
        {
            for (const auto& entry : maps)
                m_maps[entry.first] = document(entry.second);
            m_table.readAtlases(*document(atlases), [this](const std::string& name) -> iXML* {
                // Recorded before the lookup, so names without a map are listed too; for those the
                // callback returns null.
                m_asked.push_back(name);
                auto it = m_maps.find(name);
                return it == m_maps.end() ? nullptr : it->second.get();
            });
            m_table.readTextureTable(*document(textures));
        }

        cTextureTable m_table;
        std::vector<std::string> m_asked;

    private:
        // Owns the documents whose raw pointers the callback hands out.
        std::map<std::string, std::unique_ptr<cXML>> m_maps;
    };

    std::string atlas(const std::string& path, const std::string& map)
    {
        return "<Atlas><Path>" + path + "</Path><Map>" + map + "</Map></Atlas>";
    }
}

TEST(TextureTable, FirstAtlasEntryWinsAndMissingPositionsCarryOverWithinAMap)
{
    cTableFixture f("<Atlases>" + atlas("Atlas\\Main.PNG", "Maps/One.xml") + atlas("second.png", "two.xml") +
                        atlas("lost.png", "") + "</Atlases>",
                    {{"Maps/One.xml", "<Map>"
                                      "<S><Name>first.png</Name><Size>4,5</Size></S>"
                                      "<S><Name>UI\\Ok.PNG</Name><Pos>10,20</Pos></S>"
                                      "<S><Name>carried.png</Name></S>"
                                      "</Map>"},
                     {"two.xml", "<Map><S><Name>own.png</Name></S>"
                                 "<S><Name>ui/ok.png</Name><Pos>99,99</Pos></S></Map>"}},
                    "<T/>");
    const cTextureTable& t = f.m_table;
    // The map name is passed as written; every atlas keeps its place even without a map.
    EXPECT_EQ(f.m_asked, (std::vector<std::string>{"Maps/One.xml", "two.xml", ""}));
    // Paths are folded on reading: lower case, with backslashes turned into slashes.
    EXPECT_EQ(t.getAtlasNames(), (std::vector<std::string>{"atlas/main.png", "second.png", "lost.png"}));

    // Both maps name this picture. The first one's 10,20 is kept and the later 99,99 is dropped.
    const sSubTextureInfo* ok = t.findSubTexture("UI/OK.png");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->atlasIndex, 0);
    EXPECT_EQ(ok->pos.x, 10.0f);
    EXPECT_EQ(ok->pos.y, 20.0f);
    // The map itself wrote this name with a backslash, yet it isn't found that way: slashes are
    // folded when the map is read, not when a name is looked up.
    EXPECT_FALSE(t.isSubTexture("ui\\ok.png"));

    const sSubTextureInfo* first = t.findSubTexture("first.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pos.x, 0.0f);
    EXPECT_EQ(first->size.y, 5.0f);
    // Takes its position from the entry just before it and its size from the one before that,
    // since the middle entry gave no size. Each value carries over on its own.
    const sSubTextureInfo* carried = t.findSubTexture("carried.png");
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->pos.x, 10.0f);
    EXPECT_EQ(carried->size.x, 4.0f);
    // A new map starts from zero again.
    const sSubTextureInfo* own = t.findSubTexture("own.png");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->atlasIndex, 1);
    EXPECT_EQ(own->pos.x, 0.0f);

    // Atlas names are compared as given, so a caller has to fold the path first.
    EXPECT_TRUE(t.isAtlasFile("atlas/main.png"));
    EXPECT_FALSE(t.isAtlasFile("Atlas/Main.PNG"));
    EXPECT_FALSE(t.isAtlasFile("atlas\\main.png"));
}

TEST(TextureTable, HighResolutionStartsAboveScaleOnePointNine)
{
    // Covers three rules at once: text after the space in texture1 is dropped, texture names are
    // folded while font names keep their case, and 1.9 itself still counts as low resolution. The
    // rectangle follows the texture chosen, so lowonly at 2.0 keeps rect1 although it has a rect2,
    // while its font is chosen separately and becomes Big.fnt.
    cTableFixture f("<A/>", {},
                    "<Textures>"
                    "<T name='Both' texture1='Low.png extra' texture2='HIGH.png' rect1='1,2,3,4' rect2='5,6,7,8' font1='Small.fnt' font2='Big.fnt'/>"
                    "<T name='lowonly' texture1='low.png' rect1='1,2,3,4' rect2='5,6,7,8' font2='Big.fnt'/>"
                    "<T name='highonly' texture2='high.png' rect2='5,6,7,8'/>"
                    "<T name='fontsonly' font1='Small.fnt'/>"
                    "</Textures>");
    struct sCase
    {
        const char* name;
        float scale;
        const char* file;  // what getTextureFile makes of the name
        float rectLeft;    // -1: the caller's rectangle is left alone
        const char* font;  // what getFontFile gives ("-" when left alone)
    } cases[] = {
        {"BOTH", 1.0f, "low.png", 1, "Small.fnt"},
        {"both", 1.9f, "low.png", 1, "Small.fnt"},
        {"both", 2.0f, "high.png", 5, "Big.fnt"},
        {"lowonly", 2.0f, "low.png", 1, "Big.fnt"},
        {"lowonly", 1.0f, "low.png", 1, "-"},
        {"highonly", 1.9f, "highonly", -1, "-"},
        {"highonly", 2.0f, "high.png", 5, "-"},
        {"fontsonly", 2.0f, "fontsonly", -1, "Small.fnt"},
        {"unknown.png", 2.0f, "unknown.png", -1, "-"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.scale));
        std::string file = c.name;
        // getTextureFile is given a lower-case name here, while the rectangle and font lookups
        // below get the name as written, such as BOTH. The cast to unsigned char is needed because
        // tolower is undefined for negative values.
        for (char& ch : file)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        f.m_table.getTextureFile(file, c.scale);
        EXPECT_EQ(file, c.file);

        cRect rect(-1, -1, -1, -1);
        f.m_table.getTextureRect(c.name, rect, c.scale);
        EXPECT_EQ(rect.left, c.rectLeft);
        // The sample rectangles count upwards, so bottom is left plus 3: 1 gives 4 and 5 gives 8.
        // That shows all of one rectangle was taken, not a mix.
        if (c.rectLeft > 0)
        {
            EXPECT_EQ(rect.bottom, c.rectLeft + 3);
        }

        std::string font = "-";
        f.m_table.getFontFile(c.name, font, c.scale);
        EXPECT_EQ(font, c.font);
    }
    // Entries are stored under lower-case names and this lookup doesn't fold, so even the spelling
    // used in the document fails.
    EXPECT_TRUE(f.m_table.hasTextureEntry("both"));
    EXPECT_FALSE(f.m_table.hasTextureEntry("Both"));
}

TEST(TextureTable, LaterTableElementWinsAndTheTableComesBeforeTheAtlases)
{
    // Both elements fold to button.png, and the later one replaces the earlier. Had the first won,
    // the key would end as first.png, which is on no atlas page.
    cTableFixture f("<A>" + atlas("page.png", "m.xml") + "</A>",
                    {{"m.xml", "<M><S><Name>button.png</Name></S><S><Name>shown.png</Name></S></M>"}},
                    "<T><E name='button.png' texture1='first.png'/><E name='Button.png' texture1='shown.png'/></T>");
    std::string key = "button.png";
    bool throughAtlas = false;
    // The table turns button.png into shown.png, which the atlas holds: the page is loaded.
    ASSERT_TRUE(f.m_table.resolve(key, 1.0f, throughAtlas));
    EXPECT_EQ(key, "page.png");
    EXPECT_TRUE(throughAtlas);

    // throughAtlas is still true from the call above, so the false expected below shows that
    // resolve() clears it. A name known to neither table nor atlas succeeds unchanged.
    key = "plain.png";
    ASSERT_TRUE(f.m_table.resolve(key, 1.0f, throughAtlas));
    EXPECT_EQ(key, "plain.png");
    EXPECT_FALSE(throughAtlas);
}

TEST(TextureTable, AtlasChainsEndAtTheLastPageAndCyclesStop)
{
    // a.png is on page one, page one is itself on page two; loop1 and loop2 hold each other.
    cTableFixture f("<A>" + atlas("one.png", "m1.xml") + atlas("two.png", "m2.xml") + atlas("loop1.png", "l1.xml") +
                        atlas("loop2.png", "l2.xml") + "</A>",
                    {{"m1.xml", "<M><S><Name>a.png</Name></S></M>"},
                     {"m2.xml", "<M><S><Name>one.png</Name></S></M>"},
                     {"l1.xml", "<M><S><Name>loop2.png</Name></S><S><Name>b.png</Name></S></M>"},
                     {"l2.xml", "<M><S><Name>loop1.png</Name></S></M>"}},
                    "<T/>");
    std::string key = "a.png";
    bool throughAtlas = false;
    // The key is rewritten in place at each step: a.png, one.png, then two.png, which lies on no
    // other page and so ends the chain.
    EXPECT_TRUE(f.m_table.resolve(key, 1.0f, throughAtlas));
    EXPECT_EQ(key, "two.png");

    key = "b.png";
    // b.png leads to loop1.png, then loop2.png, then loop1.png again. resolve() has to notice the
    // return and give false instead of running on.
    EXPECT_FALSE(f.m_table.resolve(key, 1.0f, throughAtlas));
    // Either page is accepted, so the test doesn't fix at which step the cycle is noticed.
    EXPECT_TRUE(key == "loop1.png" || key == "loop2.png") << key;
    EXPECT_TRUE(throughAtlas);
}
