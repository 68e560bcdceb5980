// The shop's tab captions as the default layout and font draw them at the game size on the real
// GL device: their strokes across, one pixel high in the 16-pixel font, keep their strength.
#include "shoptestkit.h"

#include "gfx/gfxfont.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"

#include <algorithm>
#include <cmath>

namespace
{
    using namespace shoptest;

    class ShopTabCaptionsTest : public ShopTest
    {
    protected:
        // The tab button of the page of that name, or null.
        guiButton* tabOf(const std::string& page)
        {
            for (cTabbedControlPageBase* candidate : m_shop->getTabControl()->getPages())
                if (candidate->getName() == page)
                    return candidate->getTabButton();
            return nullptr;
        }

        // The longest run of full-strength pixels (a channel at 90 % of white or more) along one
        // row of the caption's first letter, drawn alone in white over black where the button
        // draws it.
        int longestRunAcrossFirstLetter(guiButton& tab)
        {
            guiText* caption = tab.getCaption(0);
            gfxFont* font = caption ? caption->getFont() : nullptr;
            if (!font || font->getText().empty())
                return 0;
            // The button's anchored layer point plus the caption's own position, as drawLayers has it.
            gfxSprite* layer = tab.getCurrentLayer();
            Engine::cVector2 point = layer->getPosition();
            layer->applyAnchor(point.x, point.y);
            point.x += caption->getPosition().x;
            point.y += caption->getPosition().y;
            Engine::cRect box;
            if (!font->measureDrawnExtent(point, box))
                return 0;
            m_renderer->clear(0, 0, 0, 1);
            caption->drawAt(point);
            m_renderer->flush();
            const int left = static_cast<int>(std::floor(box.left));
            const int right = static_cast<int>(std::ceil(box.left + font->getLineWidth(font->getText().substr(0, 1), true)));
            const int top = static_cast<int>(std::floor(box.top)) - 1;
            const int bottom = static_cast<int>(std::ceil(box.bottom)) + 1;
            const std::vector<uint32_t> drawn = pixels(left, top, right, bottom);
            const int width = right - left;
            int longest = 0;
            for (int row = 0; row < bottom - top; ++row)
            {
                int run = 0;
                for (int column = 0; column < width; ++column)
                {
                    const uint32_t argb = drawn[static_cast<size_t>(row * width + column)];
                    run = ((argb >> 8) & 0xFF) >= 230 ? run + 1 : 0;
                    longest = std::max(longest, run);
                }
            }
            return longest;
        }
    };

    // The T's bar of "Towers" and the H's crossbar of "Heroes" are whole rows of the glyph page
    // (10 and 8 texels); drawn between two pixel rows they came out as two rows at a quarter of
    // the caption's strength over black, and broken on the buttons.
    TEST_F(ShopTabCaptionsTest, TheTabsStrokesAcrossAreDrawnAtFullStrength)
    {
        openShop("towers");
        ASSERT_EQ(m_graphics->getBackBufferWidth(), 960);
        ASSERT_EQ(m_graphics->getBackBufferHeight(), 640);
        for (const auto& [page, text] : {std::pair<std::string, std::wstring>{"towers", L"Towers"}, {"collections", L"Heroes"}})
        {
            SCOPED_TRACE(page);
            guiButton* tab = tabOf(page);
            ASSERT_NE(tab, nullptr);
            ASSERT_NE(tab->getCaption(0), nullptr);
            ASSERT_EQ(tab->getCaption(0)->getText(), text);
            EXPECT_GE(longestRunAcrossFirstLetter(*tab), 7);
        }
    }
}
