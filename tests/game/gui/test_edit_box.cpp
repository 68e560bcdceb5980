// The edit box fed through the input device: filters, the font's width, backspace, Enter, the
// blinking cursor and its place, typed text shown as typed after the layout's own text.
#include "guitestkit.h"

#include "gfx/gfxfont.h"
#include "gfx/gfxsprite.h"
#include "gui/guieditbox.h"

#include <filesystem>
#include <new>
#include <fstream>
#include <sstream>

namespace
{
    using namespace guitest;

    // Finds the file beside the running program rather than in the working directory: the link
    // /proc/self/exe gives the executable's path, and the data folder is reached from its parent.
    // That link exists on Linux only. A file that cannot be opened gives an empty string, not an
    // error, so a wrong path shows up later, when the font is used.
    std::string buildData(const std::string& name)
    {
        const auto path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../../data" / name;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    class EditBoxTest : public GuiTest
    {
    protected:
        void SetUp() override
        {
            // The base fixture is set up first, and the font files are written before startGui;
            // the boxes made by boxXml name these two files.
            GuiTest::SetUp();
            for (const char* name : {"fonts/regular_16.png", "fonts/regular_16.fnt"})
                writeData(name, buildData(name));
            startGui();
        }

        // A box from the child "editbox" with extra attributes and inner elements.
        static std::string boxXml(const std::string& attributes, const std::string& inner = "")
        {
            // The attributes land inside the editbox tag after the fixed ones, and the inner
            // elements between its tags. The box sits at 200,100, which the cursor test relies on
            // for its expected place.
            return "<dialog><editbox texture=\"fonts/regular_16.png\" font=\"fonts/regular_16.fnt\" position=\"200,100\" " +
                   attributes + ">" + inner + "</editbox></dialog>";
        }

        std::unique_ptr<guiEditBox> editBox(const std::string& attributes, const std::string& inner = "")
        {
            // The box comes back already active, so a test can type at once. The caller owns it,
            // and destroying it also ends its typing; tests that make several boxes rely on this
            // to have one listening at a time.
            auto box = std::make_unique<guiEditBox>(1, node(boxXml(attributes, inner)), "editbox");
            box->activate();
            return box;
        }

        // Types the text through the input device, one frame.
        void type(const char* text)
        {
            // The text goes in as one event, so several characters arrive in the same frame and
            // the box has to judge them one by one.
            push(inputtest::textEvent(text));
            step();
        }

        void key(SDL_Scancode scancode, SDL_Keycode code)
        {
            // Down and up are pushed into the same frame, so one call is one full key stroke and
            // no key stays held for the next call.
            push(inputtest::keyEvent(scancode, code, true));
            push(inputtest::keyEvent(scancode, code, false));
            step();
        }

        void step()
        {
            // Typed text reaches the active box within these two calls. No method of the box has
            // to be called between typing and reading its text.
            pump();
            m_input->update();
        }
    };

    TEST_F(EditBoxTest, FiltersDecideWhichCharactersAreTaken)
    {
        struct sCase
        {
            const char* attributes;
            const char* typed;
            const wchar_t* shown;
        };
        // In the second case both filters apply: of "abcd" the d is not in the allowed set and the
        // b is prohibited, which leaves "ac". An empty attribute string means no filter at all.
        const sCase cases[] = {
            {"filter=\"0123456789\"", "a7b", L"7"},
            {"filter=\"abc\" prohibited_filter=\"b\"", "abcd", L"ac"},
            {"prohibited_filter=\" \"", "a b", L"ab"},
            {"", "a b", L"a b"}, // a space needs no glyph
        };
        for (const sCase& c : cases)
        {
            // Each box dies at the end of its round, before the next one is activated, so a case's
            // text goes to its own box only.
            auto box = editBox(std::string("size=\"400,30\" ") + c.attributes);
            type(c.typed);
            EXPECT_EQ(box->getText(), c.shown) << c.attributes;
        }
    }

    TEST_F(EditBoxTest, CharacterIsTakenOnlyWhileTheBoxWidthHoldsIt)
    {
        // This box only serves to measure three W in the real font, so the limits below follow the
        // font instead of a fixed number.
        auto probe = editBox("size=\"400,30\"");
        const float width = probe->getFont()->getLineWidth(L"WWW", false);
        // The probe is active too and has to go before anything is typed.
        probe.reset();

        auto exact = editBox("size=\"" + std::to_string(width) + ",30\"");
        // The box is exactly three W wide. The third still fits, so the limit is inclusive, and
        // the fourth is dropped.
        type("WWWW");
        EXPECT_EQ(exact->getText(), L"WWW");
        exact.reset();

        // One unit less than three W: now the third is refused and two remain.
        auto narrower = editBox("size=\"" + std::to_string(width - 1.0f) + ",30\"");
        type("WWW");
        EXPECT_EQ(narrower->getText(), L"WW");
    }

    TEST_F(EditBoxTest, BackspaceEmptiesEnterAndEscapeAreIgnoredAndOnlyActiveBoxesType)
    {
        auto box = editBox("size=\"400,30\"");
        type("ab");
        key(SDL_SCANCODE_RETURN, SDLK_RETURN);
        key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
        EXPECT_EQ(box->getText(), L"ab");
        EXPECT_EQ(box->getRefusedCount(), 0) << "keys are no refused characters";
        // Three strokes for two letters: the last one meets an empty text and must leave it empty.
        for (int i = 0; i < 3; ++i)
            key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
        EXPECT_EQ(box->getText(), L"");

        box->deactivate();
        type("c");
        EXPECT_EQ(box->getText(), L"");
        box->activate();
        // If the second activation registered the box again, one typed "d" would show as "dd".
        box->activate();
        type("d");
        EXPECT_EQ(box->getText(), L"d") << "a second activation registers nothing more";
    }

    TEST_F(EditBoxTest, BoxDeletedWhileActiveLeavesNoHandlerBehind)
    {
        // The deleted box's successor takes its place in memory without being activated: a handler
        // left behind would type into it.
        alignas(guiEditBox) unsigned char storage[sizeof(guiEditBox)];
        // Both boxes are built by placement new in the same storage, so the successor has the very
        // address the first one was registered with. The storage owns nothing, which is why the
        // destructors are called by hand.
        auto* box = new (storage) guiEditBox(1, node(boxXml("size=\"400,30\"")), "editbox");
        box->activate();
        box->~guiEditBox();
        auto* successor = new (storage) guiEditBox(1, node(boxXml("size=\"400,30\"")), "editbox");
        type("x");
        EXPECT_EQ(successor->getText(), L"");
        successor->activate();
        type("y");
        EXPECT_EQ(successor->getText(), L"y") << "its own registration types once";
        successor->~guiEditBox();
    }

    TEST_F(EditBoxTest, TypedTextIsShownLiterallyBetweenFixedStringsShownOnce)
    {
        auto box = editBox("size=\"400,30\" localized=\"1\" string_before=\"[\" string_after=\"]\"");
        // The slash and the n stay two separate characters, both in the typed text and in the
        // shown one, although the box is localized.
        type("a/nb");
        EXPECT_EQ(box->getTypedText(), L"a/nb");
        EXPECT_EQ(box->getText(), L"[a/nb]");
        // Setting the text replaces the typed part only. The brackets are put around the new text
        // once, so the result is not "[[xy]]".
        box->setText(L"xy");
        EXPECT_EQ(box->getText(), L"[xy]");
    }

    TEST_F(EditBoxTest, TheLayoutsStringIsTheTextTypingStartsFrom)
    {
        auto box = editBox("size=\"400,30\" string=\"Tom\" string_before=\"[\" string_after=\"]\"");
        EXPECT_EQ(box->getTypedText(), L"Tom");
        EXPECT_EQ(box->getText(), L"[Tom]");
        // "Tom" and "my" give "Tommy", and one backspace makes it "Tomm". The stroke takes the
        // last typed character, not the closing bracket shown after it.
        type("my");
        key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
        EXPECT_EQ(box->getTypedText(), L"Tomm");
        EXPECT_EQ(box->getText(), L"[Tomm]");
    }

    TEST_F(EditBoxTest, CursorBlinksEachFlashPeriodAfterACentredText)
    {
        auto box = editBox("size=\"400,30\" align=\"0\"", "<cursor flash=\"0.25\" rect=\"0,0,2,16\" color=\"FFFFFFFF\"/>");
        ASSERT_NE(box->getCursor(), nullptr);
        // Two steps of 0.125 make one flash period of 0.25. The cursor is still hidden when the
        // time reaches 0.25 exactly, changes on the step to 0.375, stays shown at 0.5 and is
        // hidden again at 0.625. These steps are exact in binary, so no rounding shifts the
        // change.
        const bool expected[] = {false, false, true, true, false};
        for (bool shown : expected)
        {
            box->update(0.125f);
            EXPECT_EQ(box->isCursorShown(), shown);
        }
        type("ab");
        const float width = box->getFont()->getLineWidth(L"ab", false);
        // The centred text reaches half its width to each side of x 200, so its right end, where
        // the cursor stands, is 200 plus half the width.
        EXPECT_FLOAT_EQ(box->getCursor()->getPosition().x, 200.0f + width * 0.5f);
        EXPECT_FLOAT_EQ(box->getCursor()->getPosition().y, 100.0f);

        auto plain = editBox("size=\"400,30\"");
        // Without a cursor element there is nothing to blink, however much time passes.
        plain->update(1.0f);
        EXPECT_FALSE(plain->isCursorShown());
    }

    TEST_F(EditBoxTest, MissingChildGivesABoxThatIgnoresTypingAndDrawsNothing)
    {
        // The dialog has no "editbox" child. Activating, typing and drawing must all pass without
        // effect, and the text stays empty.
        guiEditBox box(1, node("<dialog/>"), "editbox");
        box.activate();
        type("abc");
        box.draw();
        EXPECT_EQ(box.getText(), L"");
    }
}
