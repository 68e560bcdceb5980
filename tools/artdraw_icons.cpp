// Icons (coins, stars, lock, plus, the supplies, the chest) and the mouse cursor. Every icon is
// drawn on a 64-unit square, scaled to the picture, and casts one soft shadow.
#include "artdraw_kit.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace tools::art
{
    namespace
    {
        // Fills the current path lit from the top and outlines it, keeping nothing.
        void litShape(const sPaint& p, const sArtColour& base, double y0, double y1)
        {
            // The fill has to leave the path in place, since the outline strokes that same path.
            // Clearing it afterwards matters to the callers: cairo_arc draws a line from any
            // current point, so a leftover path would tie the next shape to this one.
            fillLit(p, base, 0.35, 0.25, y0, y1);
            outline(p);
            cairo_new_path(p.cr);
        }

        // A stroke drawn twice: ink a little wider, then the colour, so lines carry the outline.
        void inkedStroke(const sPaint& p, const std::function<void()>& path, double width, const sArtColour& colour)
        {
            // The path is built twice because cairo_stroke consumes it. The wider ink goes down
            // first, so kOutline of it shows on each side of the colour; the callback must add the
            // same path on both calls. The round caps and joins stay set on the context until the
            // caller restores it.
            cairo_t* cr = p.cr;
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            path();
            setColour(cr, p.ink());
            cairo_set_line_width(cr, width + kOutline * 2.0);
            cairo_stroke(cr);
            path();
            setColour(cr, colour);
            cairo_set_line_width(cr, width);
            cairo_stroke(cr);
        }

        // Adds a closed star to the path by walking points * 2 corners that alternate between the
        // outer and inner radius. The caller fills or strokes it.
        void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points)
        {
            // With no current point, the first cairo_line_to acts as a move, so no stray line runs
            // in from an earlier shape.
            cairo_new_sub_path(cr);
            for (int i = 0; i < points * 2; ++i)
            {
                // The first corner points straight up, as y grows downwards. With 5 points the
                // corners are 36 degrees apart: -90 is an outer one, -54 an inner one, -18 the
                // next outer one.
                const double angle = -M_PI / 2 + M_PI * i / points;
                const double r = i % 2 == 0 ? outer : inner;
                cairo_line_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
            }
            cairo_close_path(cr);
        }

        // A white cross with its ink edge, centred on (cx, cy).
        void whiteCross(const sPaint& p, double cx, double cy, double half, double width)
        {
            // Both bars are in one path, so the ink of both lies under the white of both and no
            // ink line crosses the middle.
            inkedStroke(p, [&] {
                cairo_move_to(p.cr, cx, cy - half);
                cairo_line_to(p.cr, cx, cy + half);
                cairo_move_to(p.cr, cx - half, cy);
                cairo_line_to(p.cr, cx + half, cy);
            }, width, p.palette("white"));
        }

        // A translucent white spot for a highlight. It must start with an empty path, which a
        // preceding fill, stroke or litShape leaves behind.
        void shine(cairo_t* cr, double cx, double cy, double r)
        {
            cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
            cairo_fill(cr);
        }

        void coin(const sPaint& p)
        {
            cairo_t* cr = p.cr;
            const sArtColour gold = p.colour("colour", "gold");
            // The disc shared by the round icons: centre 30 and radius 26 span 4 to 56 of the 64
            // units, and those same two numbers are passed as the top and bottom of the light.
            cairo_arc(cr, 30, 30, 26, 0, 2 * M_PI);
            litShape(p, gold, 4, 56);
            cairo_arc(cr, 30, 30, 19, 0, 2 * M_PI);
            cairo_set_line_width(cr, 2.5);
            setColour(cr, darken(gold, 0.3));
            cairo_stroke(cr);
            // The stamp: a four-pointed star in the middle.
            starPath(cr, 30, 30, 11, 4, 4);
            setColour(cr, darken(gold, 0.22));
            cairo_fill(cr);
            // A glint on the upper left of the rim, from 189 to 261 degrees. Radius 22.5 is midway
            // between the engraved ring at 19 and the edge at 26, and a width of 3 covers 21 to
            // 24, so it touches neither centre line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 30, 30, 22.5, M_PI * 1.05, M_PI * 1.45);
            cairo_set_line_width(cr, 3.0);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
            cairo_stroke(cr);
        }

        // The empty star is the same outline in stone, without the inner highlights, and ignores
        // the picture's colour, so earned and unearned stars line up exactly.
        void star(const sPaint& p, bool empty)
        {
            cairo_t* cr = p.cr;
            starPath(cr, 30, 32, 28, 12.5, 5);
            litShape(p, empty ? p.palette("stone") : p.colour("colour", "gold"), 4, 58);
            if (!empty)
            {
                starPath(cr, 30, 32, 18, 8, 5);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
                cairo_fill(cr);
                shine(cr, 23, 24, 3.5);
            }
        }

        void lock(const sPaint& p)
        {
            cairo_t* cr = p.cr;
            // The legs stop at y 30, inside the body that starts at 27, so the body drawn
            // afterwards hides their round ends. The arc from pi to two pi is the upper half of
            // the circle.
            auto shackle = [&] {
                cairo_move_to(cr, 18, 30);
                cairo_line_to(cr, 18, 20);
                cairo_arc(cr, 30, 20, 12, M_PI, 2 * M_PI);
                cairo_line_to(cr, 42, 30);
            };
            inkedStroke(p, shackle, 6.0, p.palette("steel"));
            roundedRect(cr, 10, 27, 40, 30, 6);
            litShape(p, p.colour("colour", "gold"), 27, 57);
            // Keyhole: the circle reaches down to 43.5 and the slot starts at 40, so they overlap.
            // Both run clockwise, so the winding fill rule fills the overlap instead of leaving a
            // gap.
            cairo_arc(cr, 30, 39, 4.5, 0, 2 * M_PI);
            polygon(cr, {27.5, 40, 32.5, 40, 34, 50, 26, 50});
            setColour(cr, p.ink());
            cairo_fill(cr);
        }

        void plus(const sPaint& p)
        {
            cairo_t* cr = p.cr;
            cairo_arc(cr, 30, 30, 26, 0, 2 * M_PI);
            litShape(p, p.colour("colour", "leaf"), 4, 56);
            whiteCross(p, 30, 30, 13, 7.0);
            shine(cr, 19, 17, 4);
        }

        void wrench(const sPaint& p)
        {
            cairo_t* cr = p.cr;
            cairo_save(cr);
            // From here the wrench is drawn about its own origin, upright, and the turn of 45
            // degrees leans its head to the upper right. The handle runs from y -6 to 26 and the
            // head from -27 to -1, so they overlap.
            cairo_translate(cr, 30, 30);
            cairo_rotate(cr, M_PI / 4);
            auto body = [&] {
                roundedRect(cr, -5.5, -6, 11, 32, 5);
                cairo_new_sub_path(cr);
                cairo_arc(cr, 0, -14, 13, 0, 2 * M_PI);
            };
            // Ink twice as wide under the fill leaves one outline round the union of the parts;
            // the jaw is then cut out and its edges inked.
            cairo_push_group(cr);
            body();
            setColour(cr, p.ink());
            cairo_set_line_width(cr, kOutline * 2.0);
            cairo_stroke(cr);
            body();
            fillLit(p, p.colour("colour", "steel"), 0.4, 0.25, -27, 26);
            cairo_new_path(cr);
            // Clearing erases only what is in the pushed group. Without the group it would also
            // punch through whatever is already painted beneath the icon, such as a button's face.
            // The cut starts at -30, above the head's top at -27, so the jaw is open at its end.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_rectangle(cr, -4, -30, 8, 15);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            // Three sides only: the mouth of the jaw gets no line across it.
            cairo_move_to(cr, -4, -28);
            cairo_line_to(cr, -4, -15);
            cairo_line_to(cr, 4, -15);
            cairo_line_to(cr, 4, -28);
            setColour(cr, p.ink());
            cairo_set_line_width(cr, kOutline);
            cairo_stroke(cr);
            cairo_pop_group_to_source(cr);
            cairo_paint(cr);
            cairo_restore(cr);
        }

        void heart(const sPaint& p)
        {
            cairo_t* cr = p.cr;
            // Starts at the bottom tip and goes up the left side, over the notch at (30, 16) and
            // down the right. The right half mirrors the left about x 30, so a change to one
            // control point x needs 60 - x on the other side.
            cairo_move_to(cr, 30, 56);
            cairo_curve_to(cr, 8, 40, 2, 28, 6, 17);
            cairo_curve_to(cr, 10, 6, 26, 4, 30, 16);
            cairo_curve_to(cr, 34, 4, 50, 6, 54, 17);
            cairo_curve_to(cr, 58, 28, 52, 40, 30, 56);
            cairo_close_path(cr);
            litShape(p, p.colour("colour", "ember"), 6, 56);
            whiteCross(p, 30, 29, 9.5, 5.0);
            shine(cr, 16, 18, 3.5);
        }

        void bomb(const sPaint& p)
        {
            cairo_t* cr = p.cr;
            auto fuse = [&] {
                cairo_move_to(cr, 38, 16);
                cairo_curve_to(cr, 42, 8, 48, 10, 50, 6);
            };
            // Painted from back to front: the cap covers the lower end of the fuse, and the ball
            // then covers the inner edge of the cap.
            inkedStroke(p, fuse, 2.5, p.palette("wood"));
            cairo_save(cr);
            cairo_translate(cr, 36, 18);
            cairo_rotate(cr, M_PI / 4);
            roundedRect(cr, -6, -5, 12, 10, 2);
            // Cairo fixes path points as they are added, so the cap stays tilted after the
            // restore, while its light, from 12 to 24, is measured in the upright axes of the
            // icon.
            cairo_restore(cr);
            litShape(p, p.palette("steel"), 12, 24);
            cairo_arc(cr, 27, 37, 20, 0, 2 * M_PI);
            litShape(p, p.colour("colour", "night"), 17, 57);
            shine(cr, 19, 29, 4.5);
            starPath(p.cr, 51, 7, 7, 2.5, 5);
            setColour(cr, p.palette("gold"));
            cairo_fill_preserve(cr);
            setColour(cr, p.palette("ember"));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }

        void bolt(const sPaint& p)
        {
            cairo_t* cr = p.cr;
            cairo_arc(cr, 30, 30, 26, 0, 2 * M_PI);
            litShape(p, p.colour("colour", "sky"), 4, 56);
            // The tips at (34, 6) and (24, 54) lie just inside the disc, which spans x 20 to 40 at
            // both heights.
            polygon(cr, {34, 6, 16, 34, 28, 34, 24, 54, 44, 24, 32, 24});
            litShape(p, p.palette("gold"), 6, 54);
        }

        void snowflake(const sPaint& p)
        {
            cairo_t* cr = p.cr;
            cairo_arc(cr, 30, 30, 26, 0, 2 * M_PI);
            litShape(p, p.colour("colour", "sky"), 4, 56);
            auto flake = [&] {
                for (int i = 0; i < 6; ++i)
                {
                    // Six arms 60 degrees apart, the first straight up.
                    const double a = M_PI / 3 * i - M_PI / 2;
                    const double ca = std::cos(a);
                    const double sa = std::sin(a);
                    cairo_move_to(cr, 30, 30);
                    cairo_line_to(cr, 30 + 18 * ca, 30 + 18 * sa);
                    // Two small branches on each arm.
                    const double bx = 30 + 11 * ca;
                    const double by = 30 + 11 * sa;
                    for (double side : {-1.0, 1.0})
                    {
                        // Each branch leaves the arm at 45 degrees, 11 units out. Its 6 units
                        // carry it to about 15.2 along the arm, short of the tip at 18.
                        const double b = a + side * M_PI / 4;
                        cairo_move_to(cr, bx, by);
                        cairo_line_to(cr, bx + 6 * std::cos(b), by + 6 * std::sin(b));
                    }
                }
            };
            inkedStroke(p, flake, 3.0, p.palette("ice"));
        }

        // The battle's pause and speed controls: a disc with two bars, one triangle or two.
        void pause(const sPaint& p)
        {
            cairo_t* cr = p.cr;
            cairo_arc(cr, 30, 30, 26, 0, 2 * M_PI);
            litShape(p, p.colour("colour", "sky"), 4, 56);
            for (double x : {19.0, 34.0})
            {
                roundedRect(cr, x, 16, 8, 28, 2);
                litShape(p, p.palette("white"), 16, 44);
            }
        }

        void play(const sPaint& p)
        {
            cairo_t* cr = p.cr;
            cairo_arc(cr, 30, 30, 26, 0, 2 * M_PI);
            litShape(p, p.colour("colour", "leaf"), 4, 56);
            // The corners average to x 30, so the triangle looks centred on the disc although it
            // spans 22 to 46.
            polygon(cr, {22, 15, 46, 30, 22, 45});
            litShape(p, p.palette("white"), 15, 45);
        }

        void fast(const sPaint& p)
        {
            cairo_t* cr = p.cr;
            cairo_arc(cr, 30, 30, 26, 0, 2 * M_PI);
            litShape(p, p.colour("colour", "gold"), 4, 56);
            // The triangles span 14 to 31 and 30 to 47, so the second, drawn later, covers the tip
            // of the first.
            for (double x : {14.0, 30.0})
            {
                polygon(cr, {x, 17, x + 17, 30, x, 43});
                litShape(p, p.palette("white"), 17, 43);
            }
        }

        void levelUp(const sPaint& p)
        {
            cairo_t* cr = p.cr;
            polygon(cr, {30, 4, 54, 30, 40, 30, 40, 56, 20, 56, 20, 30, 6, 30});
            litShape(p, p.colour("colour", "leaf"), 4, 56);
            polygon(cr, {30, 12, 44, 27, 36, 27, 36, 34, 24, 34, 24, 27, 16, 27});
            cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
            cairo_fill(cr);
        }

        void chest(const sPaint& p)
        {
            cairo_t* cr = p.cr;
            const sArtColour wood = p.colour("colour", "wood");
            const sArtColour band = p.palette("gold");
            // Lid, then box, then the metal bands and the lock plate.
            cairo_move_to(cr, 6, 26);
            // The curve peaks at y 14, three quarters of the way from its ends at 26 to its
            // control points at 10. Closing the path gives the lid its flat lower edge.
            cairo_curve_to(cr, 6, 10, 54, 10, 54, 26);
            cairo_close_path(cr);
            litShape(p, lighten(wood, 0.1), 12, 26);
            roundedRect(cr, 6, 26, 48, 30, 3);
            litShape(p, wood, 26, 56);
            for (double x : {13.0, 43.0})
            {
                cairo_rectangle(cr, x, 14, 5, 42);
                setColour(cr, band);
                cairo_fill_preserve(cr);
                outline(p);
                cairo_new_path(cr);
            }
            // The plate straddles the seam at y 26, so it has to come after the lid, the box and
            // the bands.
            roundedRect(cr, 24, 22, 12, 14, 2);
            litShape(p, band, 22, 36);
            cairo_arc(cr, 30, 28, 2, 0, 2 * M_PI);
            setColour(cr, p.ink());
            cairo_fill(cr);
        }
    }

    void drawIcon(const sPaint& p)
    {
        cairo_t* cr = p.cr;
        // The shadow is offset outside the scaling done in drawIconShape, so its distances are
        // scaled here.
        const double scale = std::min(p.w, p.h) / 64.0;
        withShadow(cr, [&] { drawIconShape(p); }, kShadowX * scale * 1.5, kShadowY * scale * 0.8);
    }

    // Draws the icon without a shadow, which is why drawButton calls it directly for a glyph on
    // its face. The smaller side sets the scale and the drawing starts at the top left: a 96 by 64
    // picture gets its icon in the left 64.
    void drawIconShape(const sPaint& p)
    {
        using Shape = std::function<void(const sPaint&)>;
        // Built once, on the first call. A new icon needs an entry here, and its key is the word a
        // picture gives as its shape; a missing or unknown word ends in the exception below.
        static const std::map<std::string, Shape> shapes = {
            {"coin", coin},
            {"star", [](const sPaint& q) { star(q, false); }},
            {"star_empty", [](const sPaint& q) { star(q, true); }},
            {"lock", lock},
            {"plus", plus},
            {"wrench", wrench},
            {"heart", heart},
            {"bomb", bomb},
            {"bolt", bolt},
            {"snowflake", snowflake},
            {"level_up", levelUp},
            {"pause", pause},
            {"play", play},
            {"fast", fast},
            {"chest", chest},
        };
        const std::string name = p.word("shape", "");
        auto it = shapes.find(name);
        if (it == shapes.end())
            throw std::runtime_error("line " + std::to_string(p.picture.line) + ": no icon shape '" + name + "'");
        cairo_t* cr = p.cr;
        const double scale = std::min(p.w, p.h) / 64.0;
        // Everything a shape sets, from line caps to colours, is undone by the restore. Line
        // widths scale too: at 128 pixels, 2.5 units become 5 pixels.
        cairo_save(cr);
        cairo_scale(cr, scale, scale);
        it->second(p);
        cairo_restore(cr);
    }

    void drawCursor(const sPaint& p)
    {
        // The hot spot is the tip, at (2, 2) of the picture.
        cairo_t* cr = p.cr;
        // Coordinates are multiplied by s and the context stays unscaled, unlike for icons. The
        // tip lands at 2 * s: (2, 2) in a 32-pixel picture, (4, 4) in a 64-pixel one.
        const double s = std::min(p.w, p.h) / 32.0;
        auto arrow = [&] {
            polygon(cr, {2 * s, 2 * s, 2 * s, 24 * s, 8 * s, 19 * s, 12 * s, 28 * s, 16.5 * s, 26 * s, 12.5 * s, 17.5 * s, 20 * s, 17.5 * s});
        };
        softShadow(cr, arrow, kShadowX * s, 2.0 * s, 1.2 * s);
        arrow();
        setColour(cr, p.colour("colour", "white"));
        cairo_fill_preserve(cr);
        outline(p);
        cairo_new_path(cr);
    }
}
