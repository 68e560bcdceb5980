// The battlefield's own pictures seen from straight above: the road's pieces (a band stretched
// along the way and a disc for its bends), the tower places' marks at rest, the towers of each
// family and level (a platform that stays, and a gun that turns: turret and barrels facing right
// round the turret's centre), a whole tower for buttons and the shop, the map's objects and the
// base with its ruins.
#include "artdraw_kit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tools::art
{
    namespace
    {
        [[noreturn]] void refuse(const sPaint& p, const std::string& what)
        {
            throw std::runtime_error("line " + std::to_string(p.picture.line) + ": " + what);
        }

        // Fills the path lit from the top of its extents, outlines it and clears the path.
        void part(const sPaint& p, const std::function<void()>& makePath, const sArtColour& base, double inkAlpha = 1.0)
        {
            cairo_t* cr = p.cr;
            cairo_new_path(cr);
            makePath();
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
            fillLit(p, base, 0.35, 0.3, y0, std::max(y1, y0 + 1));
            outline(p, inkAlpha);
            cairo_new_path(cr);
        }

        void circle(cairo_t* cr, double cx, double cy, double r)
        {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        }

        // A regular polygon of n corners round the centre, the first at the angle.
        void regular(cairo_t* cr, double cx, double cy, double r, int n, double angle)
        {
            cairo_new_sub_path(cr);
            for (int i = 0; i < n; ++i)
            {
                const double a = angle + 2 * M_PI * i / n;
                cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
            }
            cairo_close_path(cr);
        }

        void shineDot(cairo_t* cr, double cx, double cy, double r, double alpha = 0.5)
        {
            circle(cr, cx, cy, r);
            cairo_set_source_rgba(cr, 1, 1, 1, alpha);
            cairo_fill(cr);
        }

        // A tower's family (a to d, control), level (0 to 2: the node of its tree) and rank (0 to
        // 2: the step inside that node), with its family colour.
        struct sTower
        {
            char family;
            int level;
            int rank;
            sArtColour colour;
        };

        sTower towerOf(const sPaint& p)
        {
            const std::string family = p.word("family", "");
            const char letter = family == "control" ? 'k' : family == "engineer" ? 'e' : family == "wreck" ? 'w' : family.size() == 1 ? family[0] : '?';
            sTower t{letter, static_cast<int>(p.number("level", 0)), static_cast<int>(p.number("rank", 0)),
                     p.colour("colour", "steel")};
            if (std::string("abcdekw").find(t.family) == std::string::npos)
                refuse(p, "family is a, b, c, d, engineer, control or wreck");
            if (t.level < 0 || t.level > 2)
                refuse(p, "level is 0, 1 or 2");
            if (t.rank < 0 || t.rank > 2)
                refuse(p, "rank is 0, 1 or 2");
            return t;
        }

        // The rank inside a level: rank 1 a steel band along the platform's lower rim and one gold
        // chevron on a dark badge, rank 2 a second band on the left and two chevrons. Rank 0 is
        // the plain platform.
        void rankMark(const sPaint& p, const sTower& t, double r)
        {
            if (t.rank <= 0)
                return;
            cairo_t* cr = p.cr;
            const sArtColour steel = p.palette("steel");
            for (int i = 0; i < t.rank; ++i)
            {
                // A steel plate along the bottom edge, then one along the left edge at rank 2.
                if (i == 0)
                    part(p, [&] { roundedRect(cr, -r * 0.2, r - 5, r * 0.95, 5, 2); }, lighten(steel, 0.1));
                else
                    part(p, [&] { roundedRect(cr, -r, -r * 0.75, 5, r * 0.95, 2); }, lighten(steel, 0.1));
            }
            // The badge at two opposite corners: the gun's barrels, turning over the platform,
            // never hide both.
            const sArtColour gold = p.palette("gold");
            for (double side : {-1.0, 1.0})
            {
                const double bx = side * r * 0.64;
                const double by = -side * r * 0.64;
                const double br = 8.5;
                part(p, [&] { circle(cr, bx, by, br); }, p.palette("night"));
                for (int i = 0; i < t.rank; ++i)
                {
                    const double y = by + (t.rank == 1 ? 2.2 : 4.4 - i * 5.2);
                    cairo_new_path(cr);
                    cairo_move_to(cr, bx - 5.2, y);
                    cairo_line_to(cr, bx, y - 4.4);
                    cairo_line_to(cr, bx + 5.2, y);
                    cairo_set_line_width(cr, 2.8);
                    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
                    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
                    setColour(cr, gold);
                    cairo_stroke(cr);
                }
            }
        }

        // The platform, centred on (0, 0) at the size of a 64 unit cell: each family its outline,
        // each level more armour on it.
        void platform(const sPaint& p, const sTower& t)
        {
            cairo_t* cr = p.cr;
            const sArtColour steel = p.palette("steel");
            const sArtColour plate = mix(t.colour, steel, 0.35);
            // Each rank inside a level widens the platform a little more (the last level fills its
            // picture already).
            const double r = 20 + 3 * t.level + (t.level < 2 ? 1.0 * t.rank : 0.0);
            switch (t.family)
            {
            case 'a': // a square bunker with bolts at its corners
                part(p, [&] { roundedRect(cr, -r, -r, 2 * r, 2 * r, 7); }, t.colour);
                for (double sx : {-1.0, 1.0})
                    for (double sy : {-1.0, 1.0})
                        part(p, [&] { circle(cr, sx * (r - 6), sy * (r - 6), 2.5 + t.level * 0.5); }, steel);
                break;
            case 'b': // an octagon with the fuel drums at its back
                part(p, [&] { regular(cr, 0, 0, r * 1.08, 8, M_PI / 8); }, t.colour);
                for (int i = 0; i < 1 + t.level; ++i)
                {
                    const double y = (i - t.level / 2.0) * 11;
                    part(p, [&] { circle(cr, -r + 8, y, 5); }, p.palette("ember"));
                }
                break;
            case 'c': // a round pad on four stabiliser legs
                for (int i = 0; i < 4; ++i)
                {
                    const double a = M_PI / 4 + i * M_PI / 2;
                    part(p, [&] {
                        cairo_save(cr);
                        cairo_rotate(cr, a);
                        roundedRect(cr, r * 0.5, -3.5, r * 0.62, 7, 3);
                        cairo_restore(cr);
                    }, steel);
                }
                part(p, [&] { circle(cr, 0, 0, r * 0.86); }, t.colour);
                break;
            case 'd': // a heavy hexagonal fort
                part(p, [&] { regular(cr, 0, 0, r * 1.1, 6, 0); }, darken(t.colour, 0.1));
                part(p, [&] { regular(cr, 0, 0, r * 0.8, 6, 0); }, t.colour);
                break;
            case 'e': // the engineer's yard: a pad striped at its rim, a crate of obstacles on it
                part(p, [&] { roundedRect(cr, -r, -r, 2 * r, 2 * r, 6); }, t.colour);
                cairo_save(cr);
                roundedRect(cr, -r + 5, -r + 5, 2 * r - 10, 2 * r - 10, 3);
                cairo_rectangle(cr, r, -r, -2 * r, 2 * r);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                cairo_clip(cr);
                setColour(cr, p.palette("night"), 0.75);
                for (double x = -2 * r; x < 2 * r; x += 8)
                    polygon(cr, {x, -r, x + 4, -r, x + 4 + 2 * r, r, x + 2 * r, r});
                cairo_fill(cr);
                cairo_restore(cr);
                part(p, [&] { roundedRect(cr, -r * 0.2, -r * 0.75, r * 0.9, r * 0.6, 2); }, p.palette("wood"));
                return;
            case 'w': // a destroyed tower: soot, broken plates and a bent barrel
            {
                cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, r * 1.2);
                cairo_pattern_add_color_stop_rgba(g, 0, 0.08, 0.07, 0.07, 0.6);
                cairo_pattern_add_color_stop_rgba(g, 1, 0.08, 0.07, 0.07, 0.0);
                cairo_set_source(cr, g);
                circle(cr, 0, 0, r * 1.2);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
                const sArtColour burnt = darken(t.colour, 0.45);
                part(p, [&] { polygon(cr, {-r, -r + 4, -2, -r, 2, -4, -r + 6, 4}); }, burnt);
                part(p, [&] { polygon(cr, {4, -r + 2, r, -r + 6, r - 4, 2, 6, 0}); }, burnt);
                part(p, [&] { polygon(cr, {-r + 4, 8, -4, 4, 0, r, -r + 2, r - 2}); }, burnt);
                part(p, [&] { polygon(cr, {6, 6, r - 2, 8, r, r - 4, 4, r - 2}); }, burnt);
                part(p, [&] { polygon(cr, {-4, -2, 10, 6, 22, 0, 23, 4, 10, 11, -6, 3}); }, darken(p.palette("steel"), 0.4));
                return;
            }
            default: // the control tower: a square pad with a landing cross
                part(p, [&] { roundedRect(cr, -r, -r, 2 * r, 2 * r, 5); }, t.colour);
                setColour(cr, p.palette("white"), 0.8);
                cairo_rectangle(cr, -r + 6, -2, 2 * r - 12, 4);
                cairo_rectangle(cr, -2, -r + 6, 4, 2 * r - 12);
                cairo_fill(cr);
                return;
            }
            // Level 1 lays armour plates on the sides, level 2 adds corner blocks.
            if (t.level >= 1)
                for (double s : {-1.0, 1.0})
                    part(p, [&] { roundedRect(cr, -r * 0.55, s * (r - 1) - 3, r * 1.1, 6, 2); }, plate);
            if (t.level >= 2)
                for (double sx : {-1.0, 1.0})
                    for (double sy : {-1.0, 1.0})
                        part(p, [&] { regular(cr, sx * (r - 2), sy * (r - 2), 6, 4, M_PI / 4); }, plate);
            rankMark(p, t, r);
        }

        void barrel(const sPaint& p, double x0, double y, double length, double thick, const sArtColour& c, bool brake)
        {
            cairo_t* cr = p.cr;
            part(p, [&] { roundedRect(cr, x0, y - thick / 2, length, thick, thick * 0.4); }, c);
            if (brake)
                part(p, [&] { roundedRect(cr, x0 + length - 6, y - thick / 2 - 2, 6, thick + 4, 2); }, c);
        }

        // The gun, turning round (0, 0), facing right: barrels first, the turret over their breech.
        void gun(const sPaint& p, const sTower& t)
        {
            cairo_t* cr = p.cr;
            const sArtColour steel = p.palette("steel");
            const sArtColour dark = mix(p.ink(), steel, 0.55);
            const sArtColour turret = lighten(t.colour, 0.15);
            switch (t.family)
            {
            case 'a': // machine guns: one, two, then three thin barrels
            {
                const int n = t.level + 1;
                for (int i = 0; i < n; ++i)
                    barrel(p, 4, (i - (n - 1) / 2.0) * 6, 30, 4, steel, t.level == 1);
                part(p, [&] { circle(cr, 0, 0, 10 + t.level); }, turret);
                shineDot(cr, -3, -4, 2.5);
                break;
            }
            case 'b': // flamethrowers: a short nozzle flaring at the mouth, two at level 2
            {
                const std::vector<double> ys = t.level == 2 ? std::vector<double>{-6, 6} : std::vector<double>{0};
                for (double y : ys)
                {
                    const double w = t.level == 1 ? 9 : 7;
                    part(p, [&] { polygon(cr, {4, y - w / 2, 24, y - w / 2, 30, y - w / 2 - 3, 30, y + w / 2 + 3, 24, y + w / 2, 4, y + w / 2}); }, dark);
                }
                part(p, [&] { roundedRect(cr, -12, -10 - t.level, 22, 20 + 2 * t.level, 8); }, turret);
                part(p, [&] { circle(cr, -4, 0, 4); }, p.palette("gold"));
                break;
            }
            case 'c': // rocket launchers: a box of rails, more rockets per level; a mortar at level 2
            {
                if (t.level == 2)
                {
                    part(p, [&] { roundedRect(cr, 0, -7, 26, 14, 5); }, dark);
                    part(p, [&] { roundedRect(cr, 22, -9, 8, 18, 3); }, dark);
                    part(p, [&] { circle(cr, 0, 0, 13); }, turret);
                    part(p, [&] { circle(cr, 0, 0, 6); }, steel);
                    break;
                }
                const int n = t.level == 0 ? 3 : 5;
                const double h = n * 5.0 + 4;
                part(p, [&] { roundedRect(cr, -12, -h / 2, 38, h, 3); }, turret);
                for (int i = 0; i < n; ++i)
                {
                    const double y = (i - (n - 1) / 2.0) * 5;
                    part(p, [&] { polygon(cr, {-6, y - 1.6, 24, y - 1.6, 29, y, 24, y + 1.6, -6, y + 1.6}); }, p.palette("ember"), 0.7);
                }
                break;
            }
            case 'd': // cannons: one long gun with a muzzle brake, then a second, on a big turret
            {
                const std::vector<double> ys = t.level == 2 ? std::vector<double>{-5, 5} : std::vector<double>{0};
                for (double y : ys)
                    barrel(p, 6, y, 38, 6, steel, true);
                part(p, [&] { polygon(cr, {-14, -13, 6, -13, 15, -6, 15, 6, 6, 13, -14, 13}); }, turret);
                part(p, [&] { roundedRect(cr, -10, -6, 8, 12, 2); }, darken(t.colour, 0.15));
                break;
            }
            case 'e': // the engineer: a hedgehog of three crossed beams ready to throw, on a small turret
            {
                part(p, [&] { circle(cr, 0, 0, 9); }, turret);
                for (int i = 0; i < 3; ++i)
                {
                    const double a = i * M_PI / 3.0;
                    const double c = std::cos(a) * 13, s = std::sin(a) * 13;
                    part(p, [&] { polygon(cr, {16 - c - s * 0.15, -s + c * 0.15, 16 + c - s * 0.15, s + c * 0.15, 16 + c + s * 0.15, s - c * 0.15, 16 - c + s * 0.15, -s - c * 0.15}); }, dark);
                }
                break;
            }
            default: // the control tower's radar: a dish on its mast
                part(p, [&] {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, 0, 0, 10, -M_PI / 2, M_PI / 2);
                    cairo_arc_negative(cr, -4, 0, 8, M_PI / 2, -M_PI / 2);
                    cairo_close_path(cr);
                }, steel);
                part(p, [&] { circle(cr, 0, 0, 3); }, p.palette("sky"));
                break;
            }
        }
    }

    void drawTowerPlatform(const sPaint& p)
    {
        const sTower t = towerOf(p);
        cairo_t* cr = p.cr;
        const double scale = std::min(p.w, p.h) / 64.0;
        withShadow(cr, [&] {
            cairo_save(cr);
            cairo_translate(cr, p.w / 2, p.h / 2);
            cairo_scale(cr, scale, scale);
            platform(p, t);
            cairo_restore(cr);
        }, kShadowX, kShadowY);
    }

    void drawTowerGun(const sPaint& p)
    {
        // Turns round (hot_x, h / 2); its shadow falls on the platform.
        const sTower t = towerOf(p);
        cairo_t* cr = p.cr;
        withShadow(cr, [&] {
            cairo_save(cr);
            cairo_translate(cr, p.number("hot_x", 20), p.h / 2);
            gun(p, t);
            cairo_restore(cr);
        }, kShadowX, kShadowY * 0.7);
    }

    void paintTower(const sPaint& p, double cx, double cy, double size, double angle)
    {
        const sTower t = towerOf(p);
        cairo_t* cr = p.cr;
        withShadow(cr, [&] {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, size / 64.0, size / 64.0);
            platform(p, t);
            cairo_rotate(cr, angle);
            gun(p, t);
            cairo_restore(cr);
        }, kShadowX, kShadowY);
    }

    void drawTower(const sPaint& p)
    {
        // A whole tower, its gun turned up and right as it would aim, for buttons and the shop.
        const double size = std::min(p.w, p.h);
        if (p.word("locked", "0") == "1")
        {
            cairo_push_group(p.cr);
            paintTower(p, p.w / 2, p.h / 2, size * 0.92, -M_PI / 5);
            cairo_pattern_t* shape = cairo_pop_group(p.cr);
            // Locked: the stone grey in the tower's shape, its detail faint under it.
            setColour(p.cr, greyed(p.palette("stone")));
            cairo_mask(p.cr, shape);
            cairo_set_source(p.cr, shape);
            cairo_paint_with_alpha(p.cr, 0.3);
            cairo_pattern_destroy(shape);
            return;
        }
        paintTower(p, p.w / 2, p.h / 2, size * 0.92, -M_PI / 5);
    }

    void drawRoad(const sPaint& p)
    {
        // The edge layer is a dark soft band, the surface a lighter one drawn narrower over it. A
        // strip runs across the picture's height (stretched along the road); a joint is a disc.
        cairo_t* cr = p.cr;
        const std::string layer = p.word("layer", "");
        const std::string shape = p.word("shape", "");
        const sArtColour base = p.colour("colour", "wood");
        if (layer != "edge" && layer != "surface")
            refuse(p, "layer is edge or surface");
        const bool edge = layer == "edge";
        const sArtColour c = edge ? darken(base, 0.45) : lighten(base, 0.35);
        const double alpha = edge ? 0.8 : 1.0;
        const double soft = edge ? 5.0 : 1.5;
        cairo_pattern_t* g = nullptr;
        if (shape == "strip")
        {
            g = cairo_pattern_create_linear(0, 0, 0, p.h);
            addStop(g, 0.0, c, 0.0);
            addStop(g, soft / p.h, c, alpha);
            addStop(g, 1.0 - soft / p.h, c, alpha);
            addStop(g, 1.0, c, 0.0);
            cairo_rectangle(cr, 0, 0, p.w, p.h);
        }
        else if (shape == "joint")
        {
            const double r = std::min(p.w, p.h) / 2;
            g = cairo_pattern_create_radial(p.w / 2, p.h / 2, 0, p.w / 2, p.h / 2, r);
            addStop(g, 0.0, c, alpha);
            addStop(g, 1.0 - soft / r, c, alpha);
            addStop(g, 1.0, c, 0.0);
            circle(cr, p.w / 2, p.h / 2, r);
        }
        else
            refuse(p, "no road shape '" + shape + "'");
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }

    void drawPlaceMark(const sPaint& p)
    {
        // A tower place at rest: a thin rounded square pressed into the ground in the road edge's
        // earth tone, well inside the cell so that neighbouring places read as separate marks
        // rather than a grid; no outline, no shadow. The cell is the picture less the skin's
        // 2-pixel margin at the right and bottom.
        cairo_t* cr = p.cr;
        const sArtColour earth = darken(p.colour("colour", "wood"), 0.45);
        const double alpha = p.number("alpha", 0.3);
        const double cell = std::min(p.w, p.h) - 2.0;
        const double inset = 7.0;
        roundedRect(cr, inset, inset, cell - 2 * inset, cell - 2 * inset, 9.0);
        cairo_set_line_width(cr, 2.0);
        setColour(cr, earth, alpha);
        cairo_stroke(cr);
    }

    void drawMapObject(const sPaint& p)
    {
        cairo_t* cr = p.cr;
        const std::string shape = p.word("shape", "");
        const sArtColour c = p.colour("colour", "forest");
        const double s = std::min(p.w, p.h) / 64.0;
        const double cx = p.w / 2 - 1, cy = p.h / 2 - 2;
        if (shape == "tree")
        {
            // A broad crown of round clumps, lit from the top left, with a long soft shadow.
            softShadow(cr, [&] { circle(cr, cx + 4 * s, cy + 6 * s, 24 * s); }, 0, 0, 4 * s, 0.3);
            const double clumps[][3] = {{-10, -6, 14}, {8, -10, 13}, {12, 6, 13}, {-6, 11, 13}, {0, 0, 15}};
            withShadow(cr, [&] {
                for (const auto& k : clumps)
                    part(p, [&] { circle(cr, cx + k[0] * s, cy + k[1] * s, k[2] * s); }, c);
                for (const auto& k : clumps)
                    shineDot(cr, cx + (k[0] - k[2] * 0.35) * s, cy + (k[1] - k[2] * 0.35) * s, k[2] * 0.3 * s, 0.22);
            }, 0, 0);
        }
        else if (shape == "pine")
        {
            // A star of needles in three tiers narrowing to the top, each tier a fresher green
            // (the dark forest green alone reads as a spiked mine), and the light tip.
            softShadow(cr, [&] { circle(cr, cx + 4 * s, cy + 6 * s, 22 * s); }, 0, 0, 4 * s, 0.3);
            const sArtColour needles = p.palette("leaf");
            for (int tier = 0; tier < 3; ++tier)
            {
                const double r = (26 - tier * 8) * s;
                part(p, [&] {
                    cairo_new_sub_path(cr);
                    for (int i = 0; i < 20; ++i)
                    {
                        const double a = M_PI * i / 10 + tier * 0.2;
                        const double rr = i % 2 == 0 ? r : r * 0.72;
                        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
                    }
                    cairo_close_path(cr);
                }, mix(c, needles, 0.25 + tier * 0.22));
            }
            shineDot(cr, cx - 1.5 * s, cy - 1.5 * s, 3 * s, 0.45);
        }
        else if (shape == "rock")
        {
            withShadow(cr, [&] {
                part(p, [&] { polygon(cr, {cx - 22 * s, cy + 4 * s, cx - 14 * s, cy - 16 * s, cx + 4 * s, cy - 20 * s, cx + 20 * s, cy - 8 * s,
                                           cx + 22 * s, cy + 12 * s, cx + 6 * s, cy + 20 * s, cx - 14 * s, cy + 16 * s}); }, c);
                // A lit facet at the top left and a crack.
                polygon(cr, {cx - 14 * s, cy - 16 * s, cx + 4 * s, cy - 20 * s, cx + 2 * s, cy - 4 * s, cx - 16 * s, cy + 2 * s});
                cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
                cairo_fill(cr);
                setColour(cr, p.ink(), 0.5);
                cairo_set_line_width(cr, 2 * s);
                cairo_move_to(cr, cx + 2 * s, cy - 4 * s);
                cairo_line_to(cr, cx + 10 * s, cy + 8 * s);
                cairo_stroke(cr);
            }, kShadowX * 2, kShadowY * 1.5);
        }
        else if (shape == "bush")
        {
            const double clumps[][3] = {{-12, 2, 11}, {0, -8, 12}, {12, 2, 11}, {0, 9, 11}};
            withShadow(cr, [&] {
                for (const auto& k : clumps)
                    part(p, [&] { circle(cr, cx + k[0] * s, cy + k[1] * s, k[2] * s); }, c);
                // Berries.
                for (const auto& k : clumps)
                    part(p, [&] { circle(cr, cx + (k[0] + 3) * s, cy + (k[1] + 2) * s, 2.5 * s); }, p.palette("ember"));
            }, kShadowX * 2, kShadowY * 1.5);
        }
        else
            refuse(p, "no object shape '" + shape + "'");
    }

    void drawBase(const sPaint& p)
    {
        // A walled square with towers at its corners, a keep and a flag; the ruins are the same
        // walls broken and burnt.
        cairo_t* cr = p.cr;
        const bool ruins = p.word("ruins", "0") == "1";
        const double s = std::min(p.w, p.h) / 96.0;
        const sArtColour wall = ruins ? darken(p.palette("stone"), 0.35) : p.colour("colour", "stone");
        const double c = 48 * s;
        const double r = 36 * s;
        if (ruins)
        {
            cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 0, c, c, r * 1.3);
            cairo_pattern_add_color_stop_rgba(g, 0, 0.08, 0.07, 0.07, 0.55);
            cairo_pattern_add_color_stop_rgba(g, 1, 0.08, 0.07, 0.07, 0.0);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
        }
        withShadow(cr, [&] {
            if (ruins)
            {
                // Broken wall stubs and rubble.
                const double stubs[][4] = {{-36, -36, 30, 9}, {14, -36, 22, 9}, {-36, -20, 9, 34}, {27, 8, 9, 28}, {-18, 27, 26, 9}};
                for (const auto& b : stubs)
                    part(p, [&] { roundedRect(cr, c + b[0] * s, c + b[1] * s, b[2] * s, b[3] * s, 2 * s); }, wall);
                for (double a = 0; a < 6; ++a)
                    part(p, [&] { regular(cr, c + 14 * s * std::cos(a * 1.7), c + 12 * s * std::sin(a * 2.3), 4 * s, 5, a); }, wall);
                return;
            }
            // Walls with a gate on the left (facing the road's end), corner towers, the keep.
            part(p, [&] {
                roundedRect(cr, c - r, c - r, 2 * r, 2 * r, 4 * s);
                roundedRect(cr, c - r + 9 * s, c - r + 9 * s, 2 * r - 18 * s, 2 * r - 18 * s, 2 * s);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            }, wall);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            // Battlements along the walls.
            setColour(cr, p.ink(), 0.45);
            for (double t = -r + 14 * s; t < r - 12 * s; t += 8 * s)
            {
                cairo_rectangle(cr, c + t, c - r + 3 * s, 4 * s, 3 * s);
                cairo_rectangle(cr, c + t, c + r - 6 * s, 4 * s, 3 * s);
                cairo_rectangle(cr, c - r + 3 * s, c + t, 3 * s, 4 * s);
                cairo_rectangle(cr, c + r - 6 * s, c + t, 3 * s, 4 * s);
            }
            cairo_fill(cr);
            part(p, [&] { roundedRect(cr, c - 12 * s, c - 12 * s, 24 * s, 24 * s, 3 * s); }, p.palette("wood"));
            for (double sx : {-1.0, 1.0})
                for (double sy : {-1.0, 1.0})
                {
                    part(p, [&] { circle(cr, c + sx * r, c + sy * r, 9 * s); }, lighten(wall, 0.1));
                    shineDot(cr, c + sx * r - 3 * s, c + sy * r - 3 * s, 2.5 * s, 0.4);
                }
            // The gate.
            part(p, [&] { roundedRect(cr, c - r - 3 * s, c - 8 * s, 10 * s, 16 * s, 2 * s); }, p.palette("wood"));
            // The flag on the keep: pole and cloth.
            part(p, [&] { polygon(cr, {c, c - 2 * s, c + 20 * s, c - 8 * s, c + 20 * s, c + 6 * s}); }, p.colour("flag_colour", "ember"));
            part(p, [&] { circle(cr, c, c - 1 * s, 3 * s); }, p.palette("gold"));
        }, kShadowX * 1.5, kShadowY * 1.5);
    }
}
