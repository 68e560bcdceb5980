// The tutorial's pointing hand: a strip of equal cells, side by side, in which the hand lowers
// its finger onto the screen, with a ring where it touches in the last cells. An animation plays
// the strip forwards to tap and backwards to lift.
#include "artdraw_kit.h"

#include <algorithm>
#include <cmath>

namespace tools::art
{
    namespace
    {
        // One hand on a 64-unit square; press runs from 0 (raised) to 1 (touching).
        void drawHandCell(const sPaint& p, double size, double press)
        {
            cairo_t* cr = p.cr;
            const double s = size / 64.0;
            const sArtColour skin = p.colour("colour", "paper");
            // The fingertip is the hot spot: near the top left, where the hand points.
            const double tipX = 20 * s;
            const double tipY = 6 * s;
            if (press > 0.5)
            {
                const double r = (4 + 10 * (press - 0.5)) * s;
                cairo_new_path(cr);
                cairo_arc(cr, tipX, tipY + 2 * s, r, 0, 2 * M_PI);
                setColour(cr, p.palette("gold"), 0.9 - 0.6 * (press - 0.5));
                cairo_set_line_width(cr, 2.5 * s);
                cairo_stroke(cr);
            }
            cairo_save(cr);
            // Pressing moves the hand down onto the tip and shortens it a little.
            cairo_translate(cr, tipX, tipY);
            cairo_scale(cr, 1.0 - 0.08 * press, 1.0 - 0.12 * press);
            cairo_translate(cr, -tipX, -tipY + 6 * s * (1.0 - press));
            auto hand = [&] {
                roundedRect(cr, 14 * s, 4 * s, 12 * s, 30 * s, 6 * s);   // the pointing finger
                roundedRect(cr, 14 * s, 26 * s, 34 * s, 28 * s, 9 * s);  // the palm and folded fingers
                roundedRect(cr, 4 * s, 30 * s, 16 * s, 10 * s, 5 * s);   // the thumb
            };
            softShadow(cr, hand, kShadowX * s, kShadowY * s * (1.0 - 0.6 * press), 1.5 * s);
            // One outline round the whole hand: the ink stroked twice as wide under the fill, so
            // the finger, palm and thumb show no seams where they overlap.
            cairo_new_path(cr);
            hand();
            setColour(cr, p.ink());
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, kOutline * 2.0);
            cairo_stroke(cr);
            hand();
            fillLit(p, skin, 0.3, 0.2, 4 * s, 54 * s);
            cairo_new_path(cr);
            // The knuckles of the folded fingers.
            for (int i = 0; i < 2; ++i)
            {
                cairo_move_to(cr, (28 + 8 * i) * s, 30 * s);
                cairo_line_to(cr, (28 + 8 * i) * s, 40 * s);
            }
            setColour(cr, p.ink(), 0.6);
            cairo_set_line_width(cr, kOutline);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }

    void drawHand(const sPaint& p)
    {
        cairo_t* cr = p.cr;
        const int cells = std::max(1, static_cast<int>(p.number("cells", 1.0)));
        const double cellWidth = p.w / cells;
        const double size = std::min(cellWidth, p.h);
        for (int i = 0; i < cells; ++i)
        {
            cairo_save(cr);
            cairo_rectangle(cr, i * cellWidth, 0, cellWidth, p.h);
            cairo_clip(cr);
            cairo_translate(cr, i * cellWidth, 0);
            drawHandCell(p, size, cells > 1 ? static_cast<double>(i) / (cells - 1) : 0.0);
            cairo_restore(cr);
        }
    }
}
