// The particle-effect widget and the New Year show over the real exploding manager: placement by
// anchor and parent, re-placement after a screen-size change, masked drawing (pixels), the
// manager's list after deletion, both builders, and the show's sound and widget delays.
#include "effectstestkit.h"

#include "ui/progressbar.h"
#include "effects/particleeffect.h"
#include "effects/santaclauseffect.h"
#include "sound/soundmanager.h"
#include "ui/configurableguiunion.h"
#include "ui/guifactory.h"
#include "ui/guiprogressbutton.h"
#include "ui/progressbase.h"
#include "ui/guiunion.h"

#include <algorithm>

namespace
{
    using namespace effectstest;

    // SetUp only writes the files. Each test calls start() itself, which leaves room to add
    // another file or install a clock before it.
    class ParticleEffectTest : public EffectsTest
    {
    protected:
        void SetUp() override
        {
            EffectsTest::SetUp();
            // A 64 x 64 red square that stays for 20 s.
            writeEffect("particles/red.ember", squareEffect(kRed, 1000));
            writeCatalogue("<e name=\"red\" filename=\"particles/red.ember\"/>");
        }

        // Reads the translation column of the emitter's matrix, which is where the effect really
        // sits, unlike getPosition(), which leaves the anchor out. The emitter must not be null,
        // so it suits only widgets whose effect was found.
        static Engine::cVector2 placed(const cParticleEffect& widget)
        {
            const cMatrix& m = widget.getEmitter()->getMatrix();
            return Engine::cVector2(m.at(0, 3), m.at(1, 3));
        }
    };

    TEST_F(ParticleEffectTest, PlacesByAnchorOrParentAndFollowsAScreenSizeChange)
    {
        start();
        // The game's screen of 960 x 640; the device's own size differs.
        m_renderer->init(20000, 960, 640);
        // The later part relies on this difference: with equal sizes the next scene would bring no
        // change of size to follow.
        ASSERT_NE(m_graphics->getWidth(), 960);
        cParticleEffect widget(3, node("<p name=\"red\" position=\"10,0\" anchor=\"4\" deep=\"2.5\" visible=\"1\"/>"), Engine::cVector2(), false);
        ASSERT_NE(widget.getEmitter(), nullptr);
        EXPECT_EQ(widget.getDepth(), 2.5f);
        // Anchor 4 is the screen's centre, so x is 960 / 2 + 10 = 490 and y is 640 / 2 = 320.
        EXPECT_EQ(placed(widget).x, 490.0f);
        EXPECT_EQ(placed(widget).y, 320.0f);

        // From here on the anchor no longer counts: x is 100 + 10 and y is 50 + 0. The emitter
        // moves within the setters, as no draw comes before the check.
        widget.setAnchorRelativeParent(true);
        widget.setOffset(Engine::cVector2(100, 50));
        EXPECT_EQ(placed(widget).x, 110.0f) << "the parent's origin plus the position";
        EXPECT_EQ(placed(widget).y, 50.0f);

        // The offset (5, 7) goes into the position itself, giving (15, 7), and the centre is added
        // after that: y is 320 + 7 = 327.
        cParticleEffect shifted(4, node("<p name=\"red\" position=\"10,0\" anchor=\"4\"/>"), Engine::cVector2(5, 7), false);
        EXPECT_EQ(shifted.getPosition().x, 15.0f) << "the creator's offset is added";
        EXPECT_EQ(placed(shifted).y, 327.0f);

        // The renderer finds the device at its own size at the next scene: anchored effects move
        // at their next draw.
        cParticleEffect anchored(5, node("<p name=\"red\" position=\"10,0\" anchor=\"4\"/>"), Engine::cVector2(), false);
        m_renderer->endScene();
        m_renderer->beginScene();
        ASSERT_TRUE(gfxRenderer::isScreenSizeChanged());
        // The change of size alone moves nothing: the emitter keeps its old 490 until draw()
        // places it again.
        EXPECT_EQ(placed(anchored).x, 490.0f);
        anchored.draw();
        EXPECT_EQ(placed(anchored).x, m_graphics->getWidth() / 2 + 10.0f);
        EXPECT_EQ(placed(anchored).y, m_graphics->getHeight() / 2.0f);
    }

    TEST_F(ParticleEffectTest, AMaskShowsTheEffectOnlyWhereItIsOpaque)
    {
        start();
        m_manager->updateAll(0.02f);
        // The first colour is opaque white and the second is white with an alpha of 0, so only the
        // mask's alpha differs between the two passes.
        for (const char* maskColor : {"FFFFFFFF", "00FFFFFF"})
        {
            // The mask covers the left half of the square.
            const std::string xml = "<p name=\"red\" position=\"480,320\">" + box("mask", -32, -32, 32, 64, maskColor) + "</p>";
            // The square is centred on (480, 320) and spans x from 448 to 512. The mask starts 32
            // to the left of the position and is 32 wide, so it covers 448 to 480: the sample at
            // 465 is inside it and the one at 495 is not.
            cParticleEffect widget(1, node(xml), Engine::cVector2(), false);
            ASSERT_NE(widget.getMask(), nullptr);
            m_renderer->clear(0, 0, 0, 1);
            m_manager->updateAll(0.02f);
            widget.draw();
            // The scene is ended before the pixels are read, and begun again afterwards so that
            // the next pass can draw.
            m_renderer->endScene();
            const bool opaque = maskColor[0] == 'F';
            EXPECT_TRUE(near(pixel(int(465 * sx()), int(320 * sy())), opaque ? kRed : kBlack)) << maskColor;
            EXPECT_TRUE(near(pixel(int(495 * sx()), int(320 * sy())), kBlack)) << maskColor << ": outside the mask";
            m_renderer->beginScene();
        }

        // The control case: without a mask the same point at 495 is red, so the black found there
        // above came from the mask and not from a square that was too small.
        cParticleEffect plain(2, node("<p name=\"red\" position=\"480,320\"/>"), Engine::cVector2(), false);
        m_renderer->clear(0, 0, 0, 1);
        m_manager->updateAll(0.02f);
        plain.draw();
        m_renderer->endScene();
        EXPECT_TRUE(near(pixel(int(495 * sx()), int(320 * sy())), kRed));
        m_renderer->beginScene();
    }

    TEST_F(ParticleEffectTest, DeletionLeavesNoEntryAndUnknownEffectsDrawNothing)
    {
        start();
        {
            // The inner scope destroys the widget, which must take its emitter off the manager's
            // list.
            cParticleEffect widget(1, node("<p name=\"red\"/>"), Engine::cVector2(), false);
            EXPECT_EQ(getExternalEmitters().size(), 1u);
        }
        EXPECT_TRUE(getExternalEmitters().empty());

        // A missing name and an unknown one both give a null emitter, and the widget must still
        // accept a new position and a draw.
        for (const char* xml : {"<p/>", "<p name=\"nothing\"/>"})
        {
            cParticleEffect widget(1, node(xml), Engine::cVector2(), false);
            EXPECT_EQ(widget.getEmitter(), nullptr);
            widget.setPosition(Engine::cVector2(1, 2));
            widget.draw();
        }
        EXPECT_EQ(m_renderer->getQueuedQuads(), 0u);
    }

    TEST_F(ParticleEffectTest, BothBuildersMakeItFromAScreenElement)
    {
        // The test's own clock sets the frame rate: steps of 100000 microseconds make 10 frames a
        // second, and eleven of them cover 1.1 seconds.
        Engine::setClock(&m_clock);
        start();
        // A frame rate of 10: only forced effects are made.
        for (int frame = 0; frame < 11; ++frame)
        {
            m_clock.advanceMicroseconds(100000);
            m_renderer->endScene();
            m_renderer->beginScene();
        }
        guiUnion screen(1);
        screen.load(node("<s size=\"960,640\"><particle_effect tag=\"sparkle\" name=\"red\" position=\"5,6\"/></s>"));
        auto* fromUnion = dynamic_cast<cParticleEffect*>(screen.getChild("sparkle"));
        ASSERT_NE(fromUnion, nullptr);
        EXPECT_NE(fromUnion->getEmitter(), nullptr) << "the union forces its effects";

        cGuiFactoryForUnion factory;
        // The caller owns what the factory creates, so it goes straight into a unique_ptr.
        std::unique_ptr<guiObject> fromFactory(factory.create(7, node("<p name=\"red\"/>"), "particle_effect"));
        auto* effect = dynamic_cast<cParticleEffect*>(fromFactory.get());
        ASSERT_NE(effect, nullptr);
        // The widget itself is still made at a low frame rate; it only has no emitter.
        EXPECT_EQ(effect->getEmitter(), nullptr) << "the factory does not force them";
    }

    // The show with its sounds recorded instead of played.
    class cRecordingSanta : public cSantaClausEffect
    {
    public:
        // Names in the order they were played. The test clears the list before each step, so it
        // holds the sounds of a single update.
        std::vector<std::string> m_played;

    protected:
        void playSound(const std::string& name) override { m_played.push_back(name); }
    };

    TEST_F(ParticleEffectTest, TheNewYearShowReleasesSoundsAndWidgetsByTheirDelays)
    {
        // The sound without a name has a delay of 0 but must not turn up in the first step's list.
        // The second effect has no delay.
        writeData("game/new_year_2014_view.xml",
                  "<view><santa_effect><sounds><s name=\"a\" delay=\"0\"/><s name=\"b\" delay=\"0.5\"/><s name=\"c\" delay=\"1.0\"/>"
                  "<s delay=\"0\"/></sounds><effects><e name=\"red\" position=\"100,100\" delay=\"0.5\"/>"
                  "<e name=\"red\" position=\"200,100\"/></effects></santa_effect></view>");
        start();
        // The sound manager is made before the show and released by hand at the end, after the
        // resources.
        auto sounds = std::make_unique<Engine::cSoundManager>();
        cRecordingSanta santa;
        ASSERT_EQ(santa.getEffects().size(), 2u);
        santa.update(0.25f);
        EXPECT_TRUE(santa.m_played.empty()) << "nothing before the start";
        m_renderer->clear(0, 0, 0, 1);
        santa.draw();
        m_renderer->endScene();
        EXPECT_TRUE(near(pixel(int(100 * sx()), int(100 * sy())), kBlack));
        m_renderer->beginScene();

        santa.start();
        // One list for each update of 0.25. The delay of b goes 0.5, 0.25, 0, -0.25, so it plays
        // in the second and third updates, and c does the same in the fourth and fifth. The delay
        // of a starts at 0 and is below it after the first update, so it plays once.
        const std::vector<std::vector<std::string>> expected = {{"a"}, {"b"}, {"b"}, {"c"}, {"c"}, {}};
        for (size_t step = 0; step < expected.size(); ++step)
        {
            santa.m_played.clear();
            santa.update(0.25f);
            EXPECT_EQ(santa.m_played, expected[step]) << "update " << step + 1 << " (a delay reaching exactly 0 plays twice)";
        }
        EXPECT_LE(santa.getEffectDelays()[0], 0.0f);

        santa.setPaused(true);
        santa.update(5.0f);
        EXPECT_TRUE(santa.m_played.empty());
        santa.stop();
        EXPECT_FALSE(santa.isStarted());

        // stop() does not take away the effects already released: both squares are still drawn.
        // They span 68 to 132 and 168 to 232 across, so neither can colour the other's sample.
        m_manager->updateAll(0.02f);
        m_renderer->clear(0, 0, 0, 1);
        santa.draw();
        m_renderer->endScene();
        EXPECT_TRUE(near(pixel(int(100 * sx()), int(100 * sy())), kRed));
        EXPECT_TRUE(near(pixel(int(200 * sx()), int(100 * sy())), kRed));
        m_renderer->beginScene();
        m_resources.reset();
        sounds.reset();
    }

    TEST_F(ParticleEffectTest, TheShowIsEmptyWithoutItsFile)
    {
        start();
        // No view file was written, so the effect list is empty and the calls below have nothing
        // to work on.
        cSantaClausEffect santa;
        EXPECT_TRUE(santa.getEffects().empty());
        santa.start();
        santa.update(1.0f);
        santa.draw();
    }

    TEST_F(ParticleEffectTest, AProgressBarCutsItsEffectsMaskWithTheFill)
    {
        start();
        // A fill of full width 200 at (100, 300) and a red effect masked by a 200-wide strip.
        const std::string xml = "<bar size=\"960,640\" position=\"480,320\">" + box("image", 100, 300, 200, 20, "FF00FF00") +
                                "<particle_effect tag=\"effect\" name=\"red\" position=\"0,0\">" +
                                box("mask", 100, 290, 200, 40, "FFFFFFFF") + "</particle_effect></bar>";
        std::string withTag = xml;
        // Gives the fill its tag by swapping the 6 characters of its element's opening. find()
        // stops at the first match, which is the fill because it comes first in the bar.
        withTag.replace(withTag.find("<image"), 6, "<image tag=\"progress\"");
        guiProgressBar bar(1, node(withTag), nullptr);
        ASSERT_EQ(bar.getFullWidth(), 200);
        auto* effect = dynamic_cast<cParticleEffect*>(bar.getChild("effect"));
        ASSERT_NE(effect, nullptr);
        ASSERT_NE(effect->getMask(), nullptr);
        // The value is a percentage of the full width: 37 of 100 over 200 units is 74. The mask's
        // rectangle is measured from its own left edge, so on the screen the cut falls at 100 + 74
        // = 174.
        bar.setValue(37);
        Engine::cRect rect;
        effect->getMask()->getRect(rect);
        EXPECT_FLOAT_EQ(rect.right, 74.0f);

        // The effect emits at (130, 310), then at (250, 310): only the first is inside the cut mask.
        for (const float x : {130.0f, 250.0f})
        {
            const Engine::cVector2 point(x, 310);
            effect->getEmitter()->setPosition(&point);
            // Restarting makes the effect emit from the new point, so the square of the pass
            // before does not linger.
            effect->getEmitter()->restart();
            m_renderer->clear(0, 0, 0, 1);
            m_manager->updateAll(0.02f);
            effect->draw();
            m_renderer->endScene();
            EXPECT_TRUE(near(pixel(int(x * sx()), int(310 * sy())), x < 174 ? kRed : kBlack)) << x;
            m_renderer->beginScene();
        }
    }

    TEST_F(ParticleEffectTest, TheProgressButtonFlaresAtTheEndOfItsFillThroughTheManager)
    {
        start();
        const std::string xml = "<b><button>" + box("out", 100, 100, 50, 20, "FF808080") +
                                "<progress_control speed=\"0\">" + box("progress", 110, 300, 200, 20, "FF00FF00") +
                                "</progress_control><update_particle name=\"red\" position=\"110,400\"/></button></b>";
        // The button is handed to the manager below, and the test does not delete it.
        auto* button = new guiProgressButton(1, node(xml), "button", 20.0f, 20.0f);
        guiManager manager;
        manager.add(button);
        cEmitter* flare = button->getEmitter();
        ASSERT_NE(flare, nullptr);
        EXPECT_EQ(flare->m_state, 2) << "idle until a change";
        EXPECT_EQ(getExternalEmitters().size(), 1u) << "advanced by the manager";

        // Half of the 200 wide fill is 100. A single frame must take the fill there, start the
        // flare (state 2 becomes 0) and place it at the fill's end.
        button->m_target = 50.0f;
        frame(manager, 0.1f);
        EXPECT_EQ(flare->m_state, 0);
        ASSERT_NE(flare->getPosition(), nullptr);
        EXPECT_FLOAT_EQ(flare->getPosition()->x, 110.0f + 100.0f) << "at the end of the fill";
        m_manager->updateAll(0.02f);
        m_renderer->clear(0, 0, 0, 1);
        manager.draw();
        m_renderer->endScene();
        // The x of 210 follows the fill, while the y of 400 comes from the flare's own position
        // attribute and not from the fill at 300.
        EXPECT_TRUE(near(pixel(int(210 * sx()), int(400 * sy())), kRed));
        m_renderer->beginScene();
    }

    // The flare's name is the whole attribute: a name that only begins with an effect's name
    // names no effect, and the button has no flare.
    TEST_F(ParticleEffectTest, TheProgressButtonsFlareIsNamedByItsWholeAttribute)
    {
        start();
        // The names with a space before or after show that the attribute is not trimmed before the
        // lookup.
        for (const char* name : {"red glow", " red", "red "})
        {
            SCOPED_TRACE(name);
            const std::string xml = "<b><button>" + box("out", 100, 100, 50, 20, "FF808080") +
                                    "<update_particle name=\"" + name + "\" position=\"110,400\"/></button></b>";
            guiProgressButton button(1, node(xml), "button", 20.0f, 20.0f);
            EXPECT_EQ(button.getEmitter(), nullptr);
        }
    }
}
