// Layouts whose numbers sit at the ends of any range (a damaged or edited file), loaded through
// the real readers: every number is held within its reader's bounds, the widgets load, run and
// draw, and every timed cycle (page turn, banner, fading text) still ends.
#include "controlstestkit.h"

#include "controls/floatingtext.h"
#include "controls/notification.h"
#include "controls/notificationback.h"
#include "controls/pagedslider.h"
#include "controls/pricebutton.h"
#include "controls/slidepage.h"
#include "gfx/gfxanimation.h"
#include "gfx/gfxsprite.h"
#include "gui/glow.h"
#include "gui/guiimage.h"
#include "gui/guimanager.h"
#include "ui/guislider.h"
#include "ui/progressbar.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using namespace controlstest;

    // The numbers a damaged file may hold: the int range's ends, a square past it, large and
    // huge floats, the float range's ends, zero and negative.
    const char* const kExtremes[] = {"-2147483648", "2147483647", "65536", "1e9", "1e30", "3.4e38", "-3.4e38", "0", "-1"};

    std::string with(const std::string& text, const std::string& value)
    {
        std::string out = text;
        for (size_t at = out.find('@'); at != std::string::npos; at = out.find('@', at + value.size()))
            out.replace(at, 1, value);
        return out;
    }

    class LayoutNumbersTest : public ControlsTest
    {
    protected:
        // A new scene and game state over this notifications layout.
        void restart(const std::string& notifications)
        {
            TearDown();
            SetUp();
            writeData("common/notifications.xml", notifications);
            startControls();
        }

        // Pending input into the device and the pointers, then one update of the slider.
        bool step(cSlider& slider, float dt = 1.0f / 60.0f)
        {
            pump();
            m_input->update();
            updatePointers();
            return slider.update(dt);
        }
    };

    TEST_F(LayoutNumbersTest, ExtremeNumbersAreHeldAndEveryCycleEnds)
    {
        for (const char* value : kExtremes)
        {
            SCOPED_TRACE(value);
            restart(with(R"(<notifications idle_time="@" speed="0,300" start="0,-100" target="0,20">
<background><left rect="0,0,@,56" color="FF0000FF"/><middle rect="0,0,64,56" color="FF00FF00"/><right rect="0,0,@,56" color="FFFF0000"/></background>
<items><item name="NOTIFICATION_RECIEVE_X_STARS"><pop_up width="@"><image rect="0,0,32,32" color="FFFFFFFF"/></pop_up></item></items></notifications>)",
                         value));

            // The paged slider: scheme, speed, width and threshold held; a drag turns and ends.
            std::vector<std::unique_ptr<guiImage>> items;
            cSlider slider(nullptr);
            for (int i = 0; i < 5; ++i)
            {
                items.push_back(std::make_unique<guiImage>(i + 1, node(R"(<image rect="0,0,10,10" color="FFFFFFFF"/>)")));
                slider.addItem(items.back().get());
            }
            slider.load(node(with(R"(<slider icons_scheme="@,@" slider_speed="@" page_width="@" slider_threshold="@" icons_padding="@,@" icons_delta="@,@"/>)", value)));
            cSlidePage& page = *slider.getSlidePage();
            EXPECT_TRUE(slider.getColumns() >= 1 && slider.getColumns() <= 1000 && slider.getRows() >= 1 && slider.getRows() <= 1000);
            EXPECT_TRUE(page.m_speed >= 1.0f && page.m_speed <= 1.0e6f) << page.m_speed;
            EXPECT_TRUE(page.m_pageWidth >= 0 && page.m_pageWidth <= 100000) << page.m_pageWidth;
            EXPECT_GE(page.getPageCount(), 1);
            slider.arrange();
            press(600, 300);
            step(slider);
            step(slider);
            move(100, 300);
            step(slider);
            release(100, 300);
            step(slider);
            // At the slowest speed the widest page takes 10^5 s: under 2,000 frames of a minute.
            for (int frame = 0; frame < 2000 && (step(slider, 60.0f) || page.getOffset() != 0.0f); ++frame)
            {
            }
            EXPECT_EQ(page.getOffset(), 0.0f) << "the turn or snap back ended";
            slider.render();
            m_renderer->flush();

            // The percentage bar: its fill is a bounded width at every percentage.
            guiProgressBar bar(1, node(with(R"(<bar><image tag="progress" rect="0,0,@,20" color="FF00FF00"/><image tag="edge" rect="0,0,4,30"/></bar>)", value)), nullptr);
            EXPECT_LE(std::abs(bar.getFullWidth()), 100000000);
            for (int percent : {0, 37, 100})
            {
                bar.setValue(percent);
                Engine::cRect fill;
                dynamic_cast<guiImage*>(bar.getChild("progress"))->getSprite()->getRect(fill);
                EXPECT_TRUE(std::isfinite(fill.right)) << percent;
            }
            bar.draw();
            m_renderer->flush();

            // Floating texts fade within a minute whatever their speeds.
            cFloatingText texts(node(with(R"(<floating speed="@" speed_alpha="@"/>)", value)));
            texts.addText(15, Engine::cVector2(100, 100));
            for (int second = 0; second < 61 && !texts.getEntries().empty(); ++second)
                texts.update(1.0f);
            EXPECT_TRUE(texts.getEntries().empty());

            // The glow's pulse stays a colour, however fast and for however long.
            cGlow glow(node(with(R"(<glow color="FFFFFF" speed="@"/>)", value)));
            glow.setEnabled(true);
            for (int second = 0; second < 3; ++second)
                glow.update(1000.0f);
            EXPECT_TRUE(std::isfinite(glow.getPhase()));
            EXPECT_EQ(glow.getPulseColor() >> 24, 0xFFu);

            // A cell animation with a huge cell or frame count steps through whole cells.
            gfxAnimation2 animation(node(with(R"(<anim texture="quad.raw" rect="@ @ 1 1" frames="@" fps="30"/>)", value)));
            animation.setFrame(1000);
            animation.setPlaying(true);
            animation.update(1.0f);
            animation.render();
            m_renderer->flush();

            // A slider's progress over a range from minus to plus the value: a percentage.
            guiSlider track(7, node(with(R"(<list><slider><button position="100,300" length="200" min="-@" max="@"><out rect="0,0,20,20"/></button><progress><image tag="progress" rect="0,0,200,10" color="FF00FF00"/></progress></slider></list>)", value)), "slider");
            ASSERT_NE(track.getProgressBar(), nullptr);
            for (float at : {-3.4e38f, 0.0f, 1.0f, 3.4e38f})
            {
                track.setValue(at);
                EXPECT_TRUE(track.getProgressBar()->getValue() >= 0 && track.getProgressBar()->getValue() <= 100) << at;
            }

            // The price button's top centre is a place on a screen, not the int range's wrap.
            cPriceButton price(2, node(with(R"(<gui><btn><button><out rect="0,0,@,40" position="@,@" hotspot="@,@" color="FFFFFFFF"/></button></btn></gui>)", value)), "btn");
            price.updateLayer();
            Engine::cVector2 top;
            price.getSpriteTopCentre(top);
            EXPECT_TRUE(std::isfinite(top.x) && std::isfinite(top.y));

            // The banner: a bounded width of tiles, and its cycle ends within the longest wait.
            cNotification notification;
            notification.notify({53});
            notification.update(0.2f);
            auto* back = dynamic_cast<cNotificationBack*>(notification.getGui().getObject(0));
            ASSERT_NE(back, nullptr);
            EXPECT_LE(back->getMiddleCount(), cNotificationBack::kMostWidth / 64 + 1);
            for (int frame = 0; frame < 400 && !notification.isIdle(); ++frame)
            {
                notification.update(0.2f);
                notification.draw();
                m_renderer->flush();
            }
            EXPECT_TRUE(notification.isIdle()) << "the banner went and the queue moved on";
        }
    }
}
