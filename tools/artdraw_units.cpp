// The battle's units seen from straight above, facing right (angle 0) so that the game turns
// them: the infantry's walk in cells side by side, the vehicles, the fighter, the seasonal convoy
// (the prize-box cart, Santa's sleigh and its hauler), their burnt wrecks,
// and the prints units leave on the ground (treads, tyres, soot). Ground units cast the style's
// soft shadow; the fighter casts none of its own (the battle draws its silhouette lower down).
#include "artdraw_kit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tools::art
{
    namespace
    {
        // The colours of one unit; a wreck is the same unit burnt.
        struct sUnitLook
        {
            sArtColour body;
            sArtColour trim;
            sArtColour dark;
            bool burnt = false;

            sArtColour tone(const sArtColour& c) const
            {
                return burnt ? mix(darken(c, 0.65), {0.22, 0.19, 0.17}, 0.3) : c;
            }
        };

        // Fills the path that makePath builds lit from the top between y0 and y1, outlines it
        // and clears the path.
        void litPart(const sPaint& p, const sUnitLook& look, const std::function<void()>& makePath, const sArtColour& base,
                     double y0, double y1)
        {
            cairo_new_path(p.cr);
            makePath();
            fillLit(p, look.tone(base), 0.35, 0.3, y0, y1);
            outline(p);
            cairo_new_path(p.cr);
        }

        void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
        {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, rx, ry);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
        }

        void blob(cairo_t* cr, double cx, double cy, double r, double alpha)
        {
            cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
            cairo_pattern_add_color_stop_rgba(g, 0.0, 0.08, 0.07, 0.07, alpha);
            cairo_pattern_add_color_stop_rgba(g, 1.0, 0.08, 0.07, 0.07, 0.0);
            cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }

        // Soot under a wreck: a few dark soft blots.
        void soot(cairo_t* cr, double w, double h)
        {
            blob(cr, w * 0.5, h * 0.5, std::min(w, h) * 0.5, 0.55);
            blob(cr, w * 0.3, h * 0.4, std::min(w, h) * 0.3, 0.35);
            blob(cr, w * 0.7, h * 0.62, std::min(w, h) * 0.28, 0.35);
        }

        // One soldier on a cell; stride runs over a whole step (0..1).
        void soldier(const sPaint& p, const sUnitLook& look, double x0, double size, double stride)
        {
            cairo_t* cr = p.cr;
            const double s = size / 32.0;
            const double cx = x0 + 15 * s;
            const double cy = 14.5 * s;
            const double step = 7.0 * s * std::sin(2 * M_PI * stride);
            // The feet swing ahead and behind in turn.
            litPart(p, look, [&] { ellipse(cr, cx + step, cy - 4.5 * s, 4 * s, 2.8 * s); }, look.dark, cy - 7 * s, cy - 2 * s);
            litPart(p, look, [&] { ellipse(cr, cx - step, cy + 4.5 * s, 4 * s, 2.8 * s); }, look.dark, cy + 2 * s, cy + 7 * s);
            // The pack on the back, the shoulders, the rifle held forward and the helmet.
            litPart(p, look, [&] { roundedRect(cr, cx - 9 * s, cy - 4.5 * s, 6 * s, 9 * s, 2 * s); }, look.trim, cy - 5 * s, cy + 5 * s);
            litPart(p, look, [&] { ellipse(cr, cx - 1 * s, cy, 4.5 * s, 9 * s); }, look.body, cy - 9 * s, cy + 9 * s);
            litPart(p, look, [&] { roundedRect(cr, cx + 1 * s, cy + 2 * s, 13 * s, 3 * s, 1.2 * s); }, look.dark, cy + 2 * s, cy + 5 * s);
            litPart(p, look, [&] { cairo_arc(cr, cx + 0.5 * s, cy, 5.5 * s, 0, 2 * M_PI); }, lighten(look.body, 0.15), cy - 5.5 * s, cy + 5.5 * s);
            if (!look.burnt)
            {
                cairo_arc(cr, cx - 1 * s, cy - 2 * s, 1.6 * s, 0, 2 * M_PI);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
                cairo_fill(cr);
            }
        }

        void motorcycle(const sPaint& p, const sUnitLook& look, double w, double h)
        {
            cairo_t* cr = p.cr;
            const double cy = h / 2;
            litPart(p, look, [&] { roundedRect(cr, 2, cy - 3, 10, 6, 3); }, look.dark, cy - 3, cy + 3);
            litPart(p, look, [&] { roundedRect(cr, w - 12, cy - 3, 10, 6, 3); }, look.dark, cy - 3, cy + 3);
            litPart(p, look, [&] { roundedRect(cr, 8, cy - 4, w - 17, 8, 3.5); }, look.trim, cy - 4, cy + 4);
            // The handlebar across the front, the rider's shoulders and helmet.
            litPart(p, look, [&] { roundedRect(cr, w - 15, 2, 3, h - 4, 1.5); }, p.palette("steel"), 2, h - 2);
            litPart(p, look, [&] { ellipse(cr, w * 0.47, cy, 4.5, 7); }, look.body, cy - 7, cy + 7);
            litPart(p, look, [&] { cairo_arc(cr, w * 0.5, cy, 3.8, 0, 2 * M_PI); }, lighten(look.body, 0.15), cy - 4, cy + 4);
        }

        // The tracks along both sides with their treads, the hull, the turret and the gun.
        void tank(const sPaint& p, const sUnitLook& look, double w, double h, bool heavy)
        {
            cairo_t* cr = p.cr;
            const double track = h * 0.24;
            const double hullLeft = 3;
            const double hullRight = w - (heavy ? 16 : 13);
            for (double top : {1.0, h - 1 - track})
            {
                litPart(p, look, [&] { roundedRect(cr, hullLeft - 1, top, hullRight - hullLeft + 2, track, track * 0.4); }, look.dark, top,
                        top + track);
                setColour(cr, p.ink(), 0.55);
                cairo_set_line_width(cr, 1.5);
                for (double x = hullLeft + 3; x < hullRight - 1; x += 4)
                {
                    cairo_move_to(cr, x, top + 2);
                    cairo_line_to(cr, x, top + track - 2);
                }
                cairo_stroke(cr);
            }
            litPart(p, look, [&] { roundedRect(cr, hullLeft, track - 2, hullRight - hullLeft, h - 2 * track + 2, 4); }, look.body, track - 2,
                    h - track);
            // An engine grille at the back and the faction's stripe.
            litPart(p, look, [&] { roundedRect(cr, hullLeft + 3, h / 2 - 4, 5, 8, 1.5); }, look.trim, h / 2 - 4, h / 2 + 4);
            const double tx = hullLeft + (hullRight - hullLeft) * 0.48;
            const double ty = h / 2;
            const double gun = heavy ? 5.0 : 3.5;
            litPart(p, look, [&] { roundedRect(cr, tx, ty - gun / 2, w - 1 - tx, gun, gun / 2); }, p.palette("steel"), ty - gun / 2, ty + gun / 2);
            if (heavy)
                litPart(p, look, [&] { roundedRect(cr, w - 7, ty - gun / 2 - 1.5, 6, gun + 3, 1.5); }, p.palette("steel"), ty - gun, ty + gun);
            const double r = h * (heavy ? 0.27 : 0.25);
            if (heavy)
                litPart(p, look, [&] { roundedRect(cr, tx - r * 1.2, ty - r, r * 2.2, r * 2, r * 0.6); }, lighten(look.body, 0.1), ty - r, ty + r);
            else
                litPart(p, look, [&] { cairo_arc(cr, tx, ty, r, 0, 2 * M_PI); }, lighten(look.body, 0.1), ty - r, ty + r);
            litPart(p, look, [&] { cairo_arc(cr, tx - r * 0.35, ty - r * 0.3, r * 0.3, 0, 2 * M_PI); }, look.body, ty - r, ty);
        }

        void truck(const sPaint& p, const sUnitLook& look, double w, double h)
        {
            cairo_t* cr = p.cr;
            // Wheels showing at both sides, the canvas-covered bed with its ribs, then the cab.
            for (double x : {7.0, 17.0, w - 14})
                for (double y : {1.0, h - 6})
                    litPart(p, look, [&] { roundedRect(cr, x, y, 8, 5, 2); }, look.dark, y, y + 5);
            const double bedRight = w * 0.68;
            litPart(p, look, [&] { roundedRect(cr, 2, 4, bedRight - 2, h - 8, 3); }, look.trim, 4, h - 4);
            setColour(cr, p.ink(), 0.45);
            cairo_set_line_width(cr, 1.5);
            for (double x = 8; x < bedRight - 3; x += 6)
            {
                cairo_move_to(cr, x, 6);
                cairo_line_to(cr, x, h - 6);
            }
            cairo_stroke(cr);
            litPart(p, look, [&] { roundedRect(cr, bedRight + 1, 5, w - bedRight - 3, h - 10, 4); }, look.body, 5, h - 5);
            litPart(p, look, [&] { roundedRect(cr, bedRight + 3, 8, 5, h - 16, 1.5); }, p.palette(look.burnt ? "ink" : "sky"), 8, h - 8);
        }

        void fighter(const sPaint& p, const sUnitLook& look, double w, double h)
        {
            cairo_t* cr = p.cr;
            const double cy = h / 2;
            auto wings = [&] { polygon(cr, {w * 0.62, cy, w * 0.4, 2, w * 0.28, 2, w * 0.36, cy, w * 0.28, h - 2, w * 0.4, h - 2}); };
            auto tail = [&] { polygon(cr, {w * 0.2, cy, w * 0.06, cy - h * 0.24, w * 0.02, cy - h * 0.24, w * 0.06, cy, w * 0.02, cy + h * 0.24,
                                           w * 0.06, cy + h * 0.24}); };
            litPart(p, look, wings, look.body, 2, h - 2);
            litPart(p, look, tail, look.body, cy - h * 0.24, cy + h * 0.24);
            litPart(p, look, [&] { ellipse(cr, w * 0.5, cy, w * 0.48, h * 0.09); }, lighten(look.body, 0.12), cy - h * 0.09, cy + h * 0.09);
            // The canopy and the faction's roundels on the wings.
            litPart(p, look, [&] { ellipse(cr, w * 0.68, cy, w * 0.1, h * 0.05); }, p.palette(look.burnt ? "ink" : "sky"), cy - h * 0.05,
                    cy + h * 0.05);
            for (double y : {h * 0.2, h * 0.8})
                litPart(p, look, [&] { cairo_arc(cr, w * 0.38, y, h * 0.06, 0, 2 * M_PI); }, look.trim, y - h * 0.06, y + h * 0.06);
        }

        // The self-propelled gun: tracks, a low hull and an open fighting box at the back with one
        // long gun laid forward over the hull (no turret).
        void selfPropelledGun(const sPaint& p, const sUnitLook& look, double w, double h)
        {
            cairo_t* cr = p.cr;
            const double track = h * 0.24;
            for (double top : {1.0, h - 1 - track})
                litPart(p, look, [&] { roundedRect(cr, 2, top, w * 0.72, track, track * 0.4); }, look.dark, top, top + track);
            litPart(p, look, [&] { roundedRect(cr, 3, track - 2, w * 0.7, h - 2 * track + 4, 3); }, look.body, track - 2, h - track + 2);
            // The gun runs from the box far past the hull's front.
            litPart(p, look, [&] { roundedRect(cr, w * 0.3, h / 2 - 2.5, w * 0.7 - 1, 5, 2); }, p.palette("steel"), h / 2 - 2.5, h / 2 + 2.5);
            litPart(p, look, [&] { roundedRect(cr, w - 7, h / 2 - 4, 6, 8, 1.5); }, p.palette("steel"), h / 2 - 4, h / 2 + 4);
            // The open box: walls round a dark floor, the crew's helmets inside.
            litPart(p, look, [&] {
                roundedRect(cr, 5, track, w * 0.34, h - 2 * track, 2);
            }, lighten(look.body, 0.12), track, h - track);
            litPart(p, look, [&] { roundedRect(cr, 8, track + 3, w * 0.34 - 6, h - 2 * track - 6, 1.5); }, look.dark, track + 3, h - track - 3);
            for (double y : {h * 0.4, h * 0.6})
                litPart(p, look, [&] { cairo_arc(cr, 12, y, 2.6, 0, 2 * M_PI); }, look.trim, y - 2.6, y + 2.6);
        }

        // The bomber: long straight wings with four engines, a long body and a twin tail.
        void bomber(const sPaint& p, const sUnitLook& look, double w, double h)
        {
            cairo_t* cr = p.cr;
            const double cy = h / 2;
            litPart(p, look, [&] { polygon(cr, {w * 0.62, 2, w * 0.5, 2, w * 0.44, h - 2, w * 0.56, h - 2}); }, look.body, 2, h - 2);
            litPart(p, look, [&] { roundedRect(cr, w * 0.04, cy - h * 0.2, w * 0.12, h * 0.4, 2); }, look.body, cy - h * 0.2, cy + h * 0.2);
            for (double y : {h * 0.16, h * 0.33, h * 0.67, h * 0.84})
                litPart(p, look, [&] { ellipse(cr, w * 0.6, y, w * 0.08, h * 0.045); }, p.palette("steel"), y - h * 0.05, y + h * 0.05);
            litPart(p, look, [&] { ellipse(cr, w * 0.5, cy, w * 0.48, h * 0.08); }, lighten(look.body, 0.12), cy - h * 0.08, cy + h * 0.08);
            litPart(p, look, [&] { ellipse(cr, w * 0.86, cy, w * 0.06, h * 0.045); }, p.palette(look.burnt ? "ink" : "sky"), cy - h * 0.05,
                    cy + h * 0.05);
            for (double y : {h * 0.25, h * 0.75})
                litPart(p, look, [&] { cairo_arc(cr, w * 0.52, y, h * 0.05, 0, 2 * M_PI); }, look.trim, y - h * 0.05, y + h * 0.05);
        }

        // The prize-box cart: a wooden cart on two wheels with its shaft forward, the prize (a
        // gold box with a red ribbon) at the back and a deer lying in a steel cage, its head and
        // antlers forward.
        void deerCart(const sPaint& p, const sUnitLook& look, double w, double h)
        {
            cairo_t* cr = p.cr;
            const double cy = h / 2;
            for (double y : {2.0, h - 7})
                litPart(p, look, [&] { roundedRect(cr, w * 0.42, y, 10, 5, 2.5); }, look.dark, y, y + 5);
            litPart(p, look, [&] { roundedRect(cr, w * 0.82, cy - 2, w * 0.18 - 1, 4, 2); }, look.dark, cy - 2, cy + 2);
            litPart(p, look, [&] { roundedRect(cr, 2, 4, w * 0.84, h - 8, 3); }, look.body, 4, h - 4);
            const double box = h * 0.46;
            litPart(p, look, [&] { roundedRect(cr, 5, cy - box / 2, box, box, 2); }, look.trim, cy - box / 2, cy + box / 2);
            setColour(cr, look.tone(p.palette("ember")));
            cairo_rectangle(cr, 5 + box / 2 - 1.5, cy - box / 2 + 1, 3, box - 2);
            cairo_rectangle(cr, 6, cy - 1.5, box - 2, 3);
            cairo_fill(cr);
            // The deer lies in the cage's bars, its head and antlers out in front; the wreck's cage
            // is empty (the deer has gone).
            const double left = 5 + box + 3;
            const double hx = w * 0.84 - 9;
            const sArtColour coat = lighten(p.palette("wood"), 0.3);
            if (!look.burnt)
                litPart(p, look, [&] { ellipse(cr, (left + hx) / 2, cy, (hx - left) / 2 + 1, h * 0.25); }, coat, cy - h * 0.25, cy + h * 0.25);
            for (double x = left; x < hx; x += 8)
                litPart(p, look, [&] { roundedRect(cr, x, 5, 2.5, h - 10, 1); }, p.palette("steel"), 5, h - 5);
            if (look.burnt)
                return;
            for (double side : {-1.0, 1.0})
                litPart(p, look, [&] {
                    polygon(cr, {hx, cy + side * 3, hx - 3, cy + side * (h / 2 - 1), hx, cy + side * (h / 2 - 2), hx + 2, cy + side * 9, hx + 6,
                                 cy + side * (h / 2 - 2), hx + 8, cy + side * (h / 2 - 4), hx + 4, cy + side * 3});
                }, darken(p.palette("wood"), 0.15), 0, h);
            litPart(p, look, [&] { ellipse(cr, hx + 4, cy, 6, 5); }, lighten(coat, 0.12), cy - 5, cy + 5);
            litPart(p, look, [&] { cairo_arc(cr, hx + 10, cy, 2.2, 0, 2 * M_PI); }, p.palette("ember"), cy - 2, cy + 2);
        }

        // Santa's sleigh: two runners, the red body with its gold rim, the sack of gifts at the
        // back and Santa from above: his red hat in its white fur trim, the hat's tip falling back
        // to its pompom and the white beard forward.
        void sleigh(const sPaint& p, const sUnitLook& look, double w, double h)
        {
            cairo_t* cr = p.cr;
            const double cy = h / 2;
            const sArtColour white = p.palette(look.burnt ? "stone" : "white");
            for (double y : {1.0, h - 5})
                litPart(p, look, [&] { roundedRect(cr, 2, y, w - 4, 4, 2); }, look.trim, y, y + 4);
            litPart(p, look, [&] { roundedRect(cr, 4, 4, w * 0.8, h - 8, h * 0.22); }, look.trim, 4, h - 4);
            litPart(p, look, [&] { roundedRect(cr, 7, 7, w * 0.8 - 6, h - 14, h * 0.18); }, look.body, 7, h - 7);
            litPart(p, look, [&] { ellipse(cr, w * 0.25, cy, w * 0.14, h * 0.24); }, p.palette("wood"), cy - h * 0.24, cy + h * 0.24);
            litPart(p, look, [&] { cairo_arc(cr, w * 0.39, cy, 2.5, 0, 2 * M_PI); }, darken(p.palette("wood"), 0.3), cy - 2.5, cy + 2.5);
            const double sx = w * 0.62;
            litPart(p, look, [&] { ellipse(cr, sx + h * 0.15, cy, h * 0.12, h * 0.1); }, white, cy - h * 0.1, cy + h * 0.1);
            litPart(p, look, [&] { cairo_arc(cr, sx, cy, h * 0.15, 0, 2 * M_PI); }, white, cy - h * 0.15, cy + h * 0.15);
            litPart(p, look, [&] { polygon(cr, {sx + 1, cy - h * 0.1, sx - h * 0.32, cy + h * 0.04, sx + 1, cy + h * 0.1}); }, look.body, cy - h * 0.1,
                    cy + h * 0.1);
            litPart(p, look, [&] { cairo_arc(cr, sx, cy, h * 0.09, 0, 2 * M_PI); }, lighten(look.body, 0.1), cy - h * 0.09, cy + h * 0.09);
            litPart(p, look, [&] { cairo_arc(cr, sx - h * 0.32, cy + h * 0.04, h * 0.06, 0, 2 * M_PI); }, white, cy - h * 0.04, cy + h * 0.1);
        }

        // The hauler that drags the sleigh: tracks, a long boxy body with two exhausts, the cab
        // forward behind a wide snow plough, and the towing bar with its hook at the back.
        void hauler(const sPaint& p, const sUnitLook& look, double w, double h)
        {
            cairo_t* cr = p.cr;
            const double track = h * 0.22;
            const double cy = h / 2;
            litPart(p, look, [&] { roundedRect(cr, 1, cy - 2.5, 10, 5, 2); }, p.palette("steel"), cy - 2.5, cy + 2.5);
            litPart(p, look, [&] { cairo_arc(cr, 3, cy, 3, 0, 2 * M_PI); }, p.palette("steel"), cy - 3, cy + 3);
            for (double top : {1.0, h - 1 - track})
            {
                litPart(p, look, [&] { roundedRect(cr, 7, top, w * 0.72, track, track * 0.4); }, look.dark, top, top + track);
                setColour(cr, p.ink(), 0.55);
                cairo_set_line_width(cr, 1.5);
                for (double x = 10; x < 7 + w * 0.72 - 2; x += 4)
                {
                    cairo_move_to(cr, x, top + 2);
                    cairo_line_to(cr, x, top + track - 2);
                }
                cairo_stroke(cr);
            }
            litPart(p, look, [&] { roundedRect(cr, 9, track - 2, w * 0.66, h - 2 * track + 4, 3); }, look.body, track - 2, h - track + 2);
            for (double y : {cy - h * 0.13, cy + h * 0.13})
                litPart(p, look, [&] { cairo_arc(cr, w * 0.3, y, 3, 0, 2 * M_PI); }, look.dark, y - 3, y + 3);
            litPart(p, look, [&] { roundedRect(cr, w * 0.46, track + 1, w * 0.24, h - 2 * track - 2, 3); }, lighten(look.body, 0.12), track + 1,
                    h - track - 1);
            litPart(p, look, [&] { roundedRect(cr, w * 0.62, track + 4, 4, h - 2 * track - 8, 1.5); }, p.palette(look.burnt ? "ink" : "sky"),
                    track + 4, h - track - 4);
            // The plough: a wedge across the whole front.
            litPart(p, look, [&] { polygon(cr, {w * 0.8, 1, w - 1, cy, w * 0.8, h - 1, w * 0.86, cy}); }, look.trim, 1, h - 1);
        }

        // Draws the unit of the shape inside (w, h), with room left for its shadow.
        void drawUnitShape(const sPaint& p, const std::string& shape, const sUnitLook& look, double w, double h)
        {
            if (shape == "motorcycle")
                motorcycle(p, look, w, h);
            else if (shape == "tank_light" || shape == "tank_heavy")
                tank(p, look, w, h, shape == "tank_heavy");
            else if (shape == "truck")
                truck(p, look, w, h);
            else if (shape == "fighter")
                fighter(p, look, w, h);
            else if (shape == "bomber")
                bomber(p, look, w, h);
            else if (shape == "sau")
                selfPropelledGun(p, look, w, h);
            else if (shape == "deer_cart")
                deerCart(p, look, w, h);
            else if (shape == "sleigh")
                sleigh(p, look, w, h);
            else if (shape == "hauler")
                hauler(p, look, w, h);
            else
                throw std::runtime_error("line " + std::to_string(p.picture.line) + ": no unit shape '" + shape + "'");
        }
    }

    void drawUnit(const sPaint& p)
    {
        cairo_t* cr = p.cr;
        sUnitLook look;
        look.body = p.colour("colour", "olive");
        look.trim = p.colour("trim_colour", "ember");
        look.dark = mix(p.ink(), look.body, 0.25);
        look.burnt = p.word("burnt", "0") == "1";
        const std::string shape = p.word("shape", "");
        if (look.burnt)
            soot(cr, p.w, p.h);
        if (shape == "infantry")
        {
            // A walk cycle: equal cells side by side, one step in all.
            const int cells = std::max(1, static_cast<int>(p.number("cells", 1.0)));
            const double cell = p.w / cells;
            for (int i = 0; i < cells; ++i)
            {
                cairo_save(cr);
                cairo_rectangle(cr, i * cell, 0, cell, p.h);
                cairo_clip(cr);
                withShadow(cr, [&] { soldier(p, look, i * cell, std::min(cell, p.h), double(i) / cells); }, kShadowX, kShadowY * 0.6);
                cairo_restore(cr);
            }
            return;
        }
        if (shape == "fighter" || shape == "bomber")
        {
            drawUnitShape(p, shape, look, p.w, p.h);
            return;
        }
        // Ground vehicles leave the shadow's room at the right and bottom.
        withShadow(cr, [&] { drawUnitShape(p, shape, look, p.w - kShadowX - 1, p.h - kShadowY - 1); }, kShadowX, kShadowY);
    }

    void drawGroundMark(const sPaint& p)
    {
        cairo_t* cr = p.cr;
        const std::string shape = p.word("shape", "");
        const double alpha = p.number("alpha", 0.5);
        const sArtColour earth = darken(p.colour("colour", "wood"), 0.45);
        if (shape == "tread")
        {
            // Two tracks' prints: short bars across each track, repeated along the way.
            const double track = p.h * 0.24;
            setColour(cr, earth, alpha);
            for (double top : {0.0, p.h - track})
                for (double x = 1; x + 2 <= p.w; x += 4)
                    cairo_rectangle(cr, x, top, 2, track);
            cairo_fill(cr);
        }
        else if (shape == "tyre" || shape == "tyres")
        {
            // One or two thin lines along the way.
            const double line = std::max(2.0, p.h * (shape == "tyre" ? 0.5 : 0.16));
            setColour(cr, earth, alpha);
            if (shape == "tyre")
                roundedRect(cr, 0, (p.h - line) / 2, p.w, line, line / 2);
            else
                for (double top : {0.0, p.h - line})
                    roundedRect(cr, 0, top, p.w, line, line / 2);
            cairo_fill(cr);
        }
        else if (shape == "soot")
            soot(cr, p.w, p.h);
        else
            throw std::runtime_error("line " + std::to_string(p.picture.line) + ": no mark shape '" + shape + "'");
    }
}
