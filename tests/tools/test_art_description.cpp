// The art description's reader: looks and frame sequences become pictures of their own, the
// packing keeps pictures apart and on their page, and each kind of mistake names its line.
#include "artdescription.h"

#include "contenttestkit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace tools;

namespace
{
    // Feeds short description texts to parseArtDescription and checks the names, places and
    // refusals that come back. Every text starts with kPalette, whose two lines make a case's own
    // first line number 3. Adding a colour here therefore shifts all the line numbers expected in
    // the table of mistakes. The names helper flattens a page to its picture names in list order,
    // which is the description's order and not the packing order.
    const std::string kPalette = "colour ink 000000\ncolour sky 3366cc\n";

    std::vector<std::string> names(const sArtPage& page)
    {
        std::vector<std::string> out;
        for (const sArtPicture& picture : page.pictures)
            out.push_back(picture.name);
        return out;
    }
}

TEST(ArtDescription, LooksAndFramesBecomeNamedPicturesOfTheSameSize)
{
    const sArtDescription d = parseArtDescription(kPalette +
                                                  "page gui/a 256 256   # a comment\n"
                                                  "button ok 50 20 colour=sky\n"
                                                  "checkbox tick 16 16\n"
                                                  "particle puff 8 8 shape=glow frames=3\n"
                                                  "icon coin 32 32 shape=coin\n");
    ASSERT_EQ(d.pages.size(), 1u);
    // Three button looks, three checkbox looks, three frames and one icon make ten pictures, so
    // the indexes used below are 1 for ok_pressed, 8 for puff_2 and 9 for coin.
    EXPECT_EQ(names(d.pages[0]), (std::vector<std::string>{"ok_out", "ok_pressed", "ok_disabled", "tick_off", "tick_on",
                                                           "tick_disabled", "puff_0", "puff_1", "puff_2", "coin"}));
    const sArtPicture& pressed = d.pages[0].pictures[1];
    EXPECT_EQ(pressed.look, "pressed");
    EXPECT_EQ(pressed.width, 50);
    EXPECT_EQ(pressed.params.at("colour"), "sky");
    EXPECT_EQ(d.pages[0].pictures[8].look, "2");
    EXPECT_EQ(pageImageFile(d.pages[0]), "gui/a.png");
    EXPECT_EQ(pageMapFile(d.pages[0]), "gui/a.xml");
    EXPECT_EQ(atlasEntryName(d.pages[0], d.pages[0].pictures[9]), "gui/a/coin.png");
}

TEST(ArtDescription, PackingKeepsTheGapAroundEveryPictureAndStaysOnThePage)
{
    std::string text = kPalette + "page p 100 100 gap=3\n";
    // The sizes run from 10x25 to 34x9. Their widths add up to 198 on a page 100 wide, so the
    // packing has to open new shelves: five pictures at y 3, three at y 31 and the last at y 49.
    for (int i = 0; i < 9; ++i)
        text += "icon i" + std::to_string(i) + " " + std::to_string(10 + 3 * i) + " " + std::to_string(25 - 2 * i) + " shape=coin\n";
    const sArtPage page = parseArtDescription(text).pages[0];
    for (size_t a = 0; a < page.pictures.size(); ++a)
    {
        const sArtPicture& p = page.pictures[a];
        EXPECT_GE(p.x, 3);
        EXPECT_GE(p.y, 3);
        EXPECT_LE(p.x + p.width + 3, page.width) << p.name;
        EXPECT_LE(p.y + p.height + 3, page.height) << p.name;
        for (size_t b = a + 1; b < page.pictures.size(); ++b)
        {
            const sArtPicture& q = page.pictures[b];
            // Two pictures are apart when the gap separates them along at least one axis, on
            // either side. For example, i0 ends at x 13 and i1 starts at 16, which is just enough.
            const bool apart = p.x + p.width + 3 <= q.x || q.x + q.width + 3 <= p.x || p.y + p.height + 3 <= q.y || q.y + q.height + 3 <= p.y;
            EXPECT_TRUE(apart) << p.name << " and " << q.name;
        }
    }
    // A page of one picture and no gap holds it exactly.
    const sArtPage whole = parseArtDescription(kPalette + "page bg 64 48 gap=0\nbackground b 64 48 style=menu\n").pages[0];
    EXPECT_EQ(whole.pictures[0].x, 0);
    EXPECT_EQ(whole.pictures[0].y, 0);
}

TEST(ArtDescription, MistakesAreRefusedWithTheirLine)
{
    // A number outside its range gets the same message as a word, hence '0' is not a number. The
    // 65 wide icon passes the size limit of 4096 and is refused only by the packing. A repeated
    // button reports b_out because that is its first look.
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"page p 64 64\nbutton b 10 10 colour=purple\n", "line 4: no palette colour 'purple'"},
        {"page p 64 64\nbutton b 10 10\nbutton b 12 12\n", "line 5: the picture name b_out is used twice"},
        {"page p 64 64\nicon Big 10 10\n", "line 4: icon NAME"},
        {"page p 64 64\nicon a 65 10\n", "line 4: 'a' does not fit on the page p"},
        {"page p 64 64\nicon a 0 10\n", "line 4: '0' is not a number"},
        {"page p 64 64\nicon a ten 10\n", "line 4: 'ten' is not a number"},
        {"page p 64 64\nsparkle a 10 10\n", "line 4: unknown keyword 'sparkle'"},
        {"icon a 10 10\n", "line 3: a picture before any page"},
        {"page ../p 64 64\n", "line 3: page FILE"},
        {"page p 64 64\npage p 32 32\n", "line 4: the page p is declared twice"},
        {"colour x 12345g\n", "line 3: a colour is six hex digits"},
        {"page p 64 64\nparticle a 8 8 frames=0\n", "line 4: '0' is not a number"},
    };
    // The expected text only has to occur in the message, so a row may give just its beginning.
    for (const auto& c : cases)
        contenttest::expectRefused(parseArtDescription, kPalette + c.text, c.expected);
    EXPECT_THROW(readArtDescription("/nonexistent/make_art.txt"), std::runtime_error);
}
