// The GUI's controls: buttons and arrows in their looks, check boxes, page dots, nine-patch
// panels and frames, the slider, the progress bar, the radial disc, the notification banner and
// the tool-tip bubble.
#include "artdraw_kit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tools::art
{
    namespace
    {
        // The body of a pressable control in its look: where it sits, its colour and shadow.
        struct sPressable
        {
            double top;
            double height;
            double shadow;
            sArtColour base;
            double inkAlpha;
        };

        sPressable pressable(const sPaint& p, const std::string& colourKey, const std::string& fallback)
        {
            // Room below the body for the shadow; a pressed control sinks into it.
            const double body = p.h - 6.0;
            const sArtColour base = p.colour(colourKey, fallback);
            if (p.picture.look == "pressed")
                return {3.0, body, 1.0, darken(base, 0.14), 1.0};
            if (p.picture.look == "disabled")
                return {1.0, body, 3.0, greyed(base), 0.55};
            return {1.0, body, 3.0, base, 1.0};
        }

        void pressableBody(const sPaint& p, const sPressable& s, double radius)
        {
            cairo_t* cr = p.cr;
            const double x = 1.0;
            const double w = p.w - 2.0;
            softShadow(cr, [&] { roundedRect(cr, x, s.top, w, s.height, radius); }, 0.0, s.shadow, 1.5,
                       p.picture.look == "disabled" ? kShadowAlpha * 0.5 : kShadowAlpha);
            roundedRect(cr, x, s.top, w, s.height, radius);
            fillLit(p, s.base, 0.28, 0.18, s.top, s.top + s.height);
            cairo_new_path(cr);
            if (p.picture.look != "disabled")
                gloss(cr, x + 4.0, s.top + 3.0, w - 8.0, s.height * 0.42, radius * 0.7, p.picture.look == "pressed" ? 0.18 : 0.32);
            // A lit rim under the outline on the top and a darker one along the bottom.
            roundedRect(cr, x + 2.0, s.top + 2.0, w - 4.0, s.height - 4.0, std::max(0.0, radius - 2.0));
            cairo_set_line_width(cr, 1.0);
            cairo_pattern_t* rim = cairo_pattern_create_linear(0, s.top, 0, s.top + s.height);
            addStop(rim, 0.0, lighten(s.base, 0.5), 0.7);
            addStop(rim, 0.5, s.base, 0.0);
            addStop(rim, 1.0, darken(s.base, 0.35), 0.6);
            cairo_set_source(cr, rim);
            cairo_stroke(cr);
            cairo_pattern_destroy(rim);
            roundedRect(cr, x, s.top, w, s.height, radius);
            outline(p, s.inkAlpha);
            cairo_new_path(cr);
        }

        // A triangle pointing in the direction, filled with the glyph colour and outlined.
        void arrowGlyph(const sPaint& p, double cx, double cy, double size, const std::string& direction, double inkAlpha, double alpha)
        {
            cairo_t* cr = p.cr;
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            const double angle = direction == "up" ? 0.0 : direction == "right" ? M_PI / 2 : direction == "down" ? M_PI : direction == "left" ? -M_PI / 2 : NAN;
            if (std::isnan(angle))
                throw std::runtime_error("line " + std::to_string(p.picture.line) + ": dir is up, down, left or right");
            cairo_rotate(cr, angle);
            const double s = size / 2.0;
            polygon(cr, {0.0, -s * 0.8, s, s * 0.55, -s, s * 0.55});
            setColour(cr, p.colour("glyph_colour", "white"), alpha);
            cairo_fill_preserve(cr);
            outline(p, inkAlpha);
            cairo_new_path(cr);
            cairo_restore(cr);
        }

        // A horizontal pill sunk into the surface: dark inside, its top edge in shade.
        void recessedPill(const sPaint& p, double x, double y, double w, double h, const sArtColour& base)
        {
            cairo_t* cr = p.cr;
            roundedRect(cr, x, y, w, h, h / 2.0);
            cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y, 0, y + h);
            addStop(gradient, 0.0, darken(base, 0.45));
            addStop(gradient, 0.35, base);
            addStop(gradient, 1.0, lighten(base, 0.12));
            cairo_set_source(cr, gradient);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(gradient);
            outline(p);
            cairo_new_path(cr);
            // Light from above catches the lower lip.
            cairo_save(cr);
            roundedRect(cr, x, y, w, h, h / 2.0);
            cairo_clip(cr);
            roundedRect(cr, x + 1.5, y + 2.5, w - 3.0, h - 3.0, (h - 3.0) / 2.0);
            cairo_set_line_width(cr, 1.0);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
            cairo_stroke(cr);
            cairo_restore(cr);
        }

        // A horizontal strip of the banner or bubble family: the rounded end on one side (or
        // none for a tile), the band's face, trim and outline on its top and bottom.
        void strip(const sPaint& p, const std::string& side, const sArtColour& face, const sArtColour* trim, double radius, bool shadow)
        {
            cairo_t* cr = p.cr;
            const double top = 1.0;
            const double height = p.h - (shadow ? 5.0 : 2.0);
            // A tile reaches past both edges, so only its top and bottom show an outline; a cap
            // reaches past the edge that meets the tile.
            double x = 0.0;
            double w = p.w;
            if (side == "left")
            {
                x = 1.0;
                w = p.w + radius * 2.0;
            }
            else if (side == "right")
            {
                x = -radius * 2.0;
                w = p.w + radius * 2.0 - 1.0;
            }
            else if (side == "tile")
            {
                x = -radius * 2.0 - 2.0;
                w = p.w + radius * 4.0 + 4.0;
            }
            else
                throw std::runtime_error("line " + std::to_string(p.picture.line) + ": side is left or right");
            auto body = [&] { roundedRect(cr, x, top, w, height, radius); };
            if (shadow)
                softShadow(cr, body, 0.0, kShadowY, 1.5);
            body();
            fillLit(p, face, 0.18, 0.2, top, top + height);
            cairo_new_path(cr);
            if (trim)
            {
                roundedRect(cr, x + 4.0, top + 4.0, w - 8.0, height - 8.0, std::max(0.0, radius - 4.0));
                cairo_set_line_width(cr, 1.5);
                setColour(cr, *trim, 0.9);
                cairo_stroke(cr);
            }
            else
                gloss(cr, x + 3.0, top + 2.0, w - 6.0, height * 0.4, radius * 0.6, 0.35);
            body();
            outline(p);
            cairo_new_path(cr);
        }
    }

    void drawButton(const sPaint& p)
    {
        const sPressable s = pressable(p, "colour", "sky");
        pressableBody(p, s, std::min(p.h * 0.3, 16.0));
        // What the button does, over its face: an icon shape (glyph=, in glyph_colour), a tower
        // (tower=FAMILY_LEVEL, in tower_colour) or a unit (unit=SHAPE, in unit_colour and
        // unit_trim); each sinks with the pressed face and fades when disabled.
        const std::string glyph = p.word("glyph", "");
        const std::string tower = p.word("tower", "");
        const std::string unit = p.word("unit", "");
        if (glyph.empty() && tower.empty() && unit.empty())
            return;
        sArtPicture inner = p.picture;
        inner.params.clear();
        const double size = std::min(p.w - 4.0, s.height) * (glyph.empty() ? 0.92 : 0.7);
        cairo_t* cr = p.cr;
        cairo_push_group(cr);
        if (!glyph.empty())
        {
            inner.params["shape"] = glyph;
            inner.params["colour"] = p.word("glyph_colour", "white");
            const sPaint q{cr, inner, p.description, size, size};
            cairo_save(cr);
            cairo_translate(cr, (p.w - size) / 2.0, s.top + (s.height - size) / 2.0);
            drawIconShape(q);
            cairo_restore(cr);
        }
        else if (!unit.empty())
        {
            // The unit's own picture, as long as the face is wide and as tall as it keeps.
            inner.params["shape"] = unit;
            inner.params["colour"] = p.word("unit_colour", "olive");
            inner.params["trim_colour"] = p.word("unit_trim", "ember");
            const double uw = p.w * 0.8;
            const double uh = unit == "infantry" ? uw : uw * p.number("unit_aspect", 0.7);
            const sPaint q{cr, inner, p.description, uw, uh};
            cairo_save(cr);
            cairo_translate(cr, (p.w - uw) / 2.0, s.top + (s.height - uh) / 2.0);
            drawUnit(q);
            cairo_restore(cr);
        }
        else
        {
            const size_t cut = tower.rfind('_');
            inner.params["family"] = tower.substr(0, cut);
            inner.params["level"] = cut == std::string::npos ? "0" : tower.substr(cut + 1);
            inner.params["colour"] = p.word("tower_colour", p.word("colour", "steel"));
            const sPaint q{cr, inner, p.description, p.w, p.h};
            paintTower(q, p.w / 2.0, s.top + s.height / 2.0, size, -M_PI / 5);
        }
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, p.picture.look == "disabled" ? 0.5 : 1.0);
    }

    void drawArrow(const sPaint& p)
    {
        const sPressable s = pressable(p, "colour", "sky");
        pressableBody(p, s, std::min(p.w, p.h) * 0.28);
        const bool disabled = p.picture.look == "disabled";
        arrowGlyph(p, p.w / 2.0, s.top + s.height / 2.0, std::min(p.w, s.height) * 0.5, p.word("dir", "up"), s.inkAlpha, disabled ? 0.6 : 1.0);
    }

    void drawCheckBox(const sPaint& p)
    {
        cairo_t* cr = p.cr;
        const bool disabled = p.picture.look == "disabled";
        const double size = std::min(p.w, p.h) - 5.0;
        const double radius = size * 0.2;
        const sArtColour face = disabled ? greyed(p.palette("paper")) : p.palette("paper");
        softShadow(cr, [&] { roundedRect(cr, 1.0, 1.0, size, size, radius); }, 0.0, 2.5, 1.2, disabled ? 0.15 : kShadowAlpha);
        roundedRect(cr, 1.0, 1.0, size, size, radius);
        setColour(cr, face);
        cairo_fill_preserve(cr);
        outline(p, disabled ? 0.55 : 1.0);
        cairo_new_path(cr);
        // The box is sunk: shade inside along the top and left, where the light cannot reach.
        cairo_save(cr);
        roundedRect(cr, 1.0, 1.0, size, size, radius);
        cairo_clip(cr);
        roundedRect(cr, 3.0, 3.5, size + 2.0, size + 2.0, radius);
        cairo_set_line_width(cr, 3.0);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
        cairo_stroke(cr);
        cairo_restore(cr);
        if (p.picture.look == "on")
        {
            const double s = size;
            auto tick = [&] {
                cairo_move_to(cr, 1.0 + s * 0.2, 1.0 + s * 0.52);
                cairo_line_to(cr, 1.0 + s * 0.42, 1.0 + s * 0.74);
                cairo_line_to(cr, 1.0 + s * 0.86, 1.0 + s * 0.18);
            };
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            tick();
            setColour(cr, p.ink());
            cairo_set_line_width(cr, s * 0.17 + kOutline * 2.0);
            cairo_stroke(cr);
            tick();
            setColour(cr, p.colour("colour", "leaf"));
            cairo_set_line_width(cr, s * 0.17);
            cairo_stroke(cr);
        }
    }

    void drawDot(const sPaint& p)
    {
        cairo_t* cr = p.cr;
        const double r = std::min(p.w, p.h) / 2.0 - 2.5;
        const double cx = p.w / 2.0 - 0.5;
        const double cy = p.h / 2.0 - 1.0;
        const bool on = p.picture.look == "on";
        softShadow(cr, [&] { cairo_arc(cr, cx, cy, r, 0, 2 * M_PI); }, 0.0, 1.5, 1.0, on ? kShadowAlpha : 0.15);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        const sArtColour base = on ? p.colour("colour", "gold") : p.palette("stone");
        fillLit(p, base, 0.35, 0.2, cy - r, cy + r);
        outline(p, on ? 1.0 : 0.6);
        cairo_new_path(cr);
        if (on)
        {
            cairo_arc(cr, cx - r * 0.3, cy - r * 0.35, r * 0.3, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
            cairo_fill(cr);
        }
    }

    void drawPanel(const sPaint& p)
    {
        // A nine-patch: everything that varies lies within the corners; the middle row and
        // column are the same all along, so they repeat cleanly.
        cairo_t* cr = p.cr;
        const double corner = p.number("corner", 24.0);
        const double radius = corner * 0.55;
        const sArtColour face = p.colour("colour", "paper");
        const double top = 1.0;
        const double height = p.h - 5.0;
        auto body = [&] { roundedRect(cr, 1.0, top, p.w - 2.0, height, radius); };
        softShadow(cr, body, 0.0, kShadowY, 1.5);
        body();
        setColour(cr, face);
        cairo_fill_preserve(cr);
        outline(p);
        cairo_new_path(cr);
        // A bevel inside the outline: lit along the top and left, shaded along the bottom and right.
        roundedRect(cr, 4.0, top + 3.0, p.w - 8.0, height - 6.0, std::max(0.0, radius - 3.0));
        cairo_set_line_width(cr, 2.0);
        setColour(cr, lighten(face, 0.45), 0.9);
        cairo_stroke(cr);
        // The bottom and right edges of the bevel in shade.
        cairo_set_line_width(cr, 1.5);
        setColour(cr, darken(face, 0.18), 0.8);
        cairo_move_to(cr, radius + 1.0, top + height - 3.0);
        cairo_line_to(cr, p.w - radius - 1.0, top + height - 3.0);
        cairo_move_to(cr, p.w - 3.0, top + radius + 1.0);
        cairo_line_to(cr, p.w - 3.0, top + height - radius - 1.0);
        cairo_stroke(cr);
    }

    void drawFrame(const sPaint& p)
    {
        // A nine-patch border with an empty middle: the ring's thickness is "border".
        cairo_t* cr = p.cr;
        const double corner = p.number("corner", 24.0);
        const double border = p.number("border", 10.0);
        const double radius = corner * 0.55;
        const sArtColour face = p.colour("colour", "wood");
        const double top = 1.0;
        const double height = p.h - 5.0;
        auto ring = [&] {
            roundedRect(cr, 1.0, top, p.w - 2.0, height, radius);
            roundedRect(cr, 1.0 + border, top + border, p.w - 2.0 - 2 * border, height - 2 * border, std::max(2.0, radius - border));
        };
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        softShadow(cr, ring, 0.0, kShadowY, 1.5);
        ring();
        setColour(cr, face);
        cairo_fill_preserve(cr);
        outline(p);
        cairo_new_path(cr);
        // One lit line along the middle of the ring.
        roundedRect(cr, 1.0 + border / 2.0, top + border / 2.0, p.w - 2.0 - border, height - border, std::max(1.0, radius - border / 2.0));
        cairo_set_line_width(cr, 1.5);
        setColour(cr, lighten(face, 0.4), 0.8);
        cairo_stroke(cr);
    }

    void drawSliderTrack(const sPaint& p)
    {
        recessedPill(p, 1.0, 1.0, p.w - 2.0, p.h - 2.0, p.colour("colour", "night"));
    }

    void drawSliderKnob(const sPaint& p)
    {
        cairo_t* cr = p.cr;
        const double r = std::min(p.w, p.h - 3.0) / 2.0 - 1.5;
        const double cx = p.w / 2.0;
        const double cy = r + 1.5;
        softShadow(cr, [&] { cairo_arc(cr, cx, cy, r, 0, 2 * M_PI); }, 0.0, 2.0, 1.2);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        fillLit(p, p.colour("colour", "gold"), 0.35, 0.25, cy - r, cy + r);
        outline(p);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r * 0.45, 0, 2 * M_PI);
        setColour(cr, darken(p.colour("colour", "gold"), 0.15), 0.8);
        cairo_fill(cr);
        cairo_arc(cr, cx - r * 0.35, cy - r * 0.4, r * 0.28, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
        cairo_fill(cr);
    }

    void drawProgressFrame(const sPaint& p)
    {
        recessedPill(p, 1.0, 1.0, p.w - 2.0, p.h - 2.0, p.colour("colour", "night"));
    }

    void drawProgressFill(const sPaint& p)
    {
        cairo_t* cr = p.cr;
        const sArtColour base = p.colour("colour", "leaf");
        roundedRect(cr, 0.5, 0.5, p.w - 1.0, p.h - 1.0, (p.h - 1.0) / 2.0);
        fillLit(p, base, 0.35, 0.25, 0, p.h);
        setColour(cr, darken(base, 0.45));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        gloss(cr, 3.0, 1.5, p.w - 6.0, p.h * 0.4, p.h * 0.2, 0.45);
    }

    void drawDisc(const sPaint& p)
    {
        // Plain and tintable: the radial progress sweeps sectors of it.
        cairo_t* cr = p.cr;
        const double r = std::min(p.w, p.h) / 2.0 - 0.5;
        cairo_arc(cr, p.w / 2.0, p.h / 2.0, r, 0, 2 * M_PI);
        setColour(cr, p.colour("colour", "white"), p.number("alpha", 1.0));
        cairo_fill(cr);
    }

    void drawBannerCap(const sPaint& p)
    {
        const sArtColour trim = p.colour("trim_colour", "gold");
        strip(p, p.word("side", "left"), p.colour("colour", "night"), &trim, (p.h - 5.0) * 0.35, true);
    }

    void drawBannerTile(const sPaint& p)
    {
        const sArtColour trim = p.colour("trim_colour", "gold");
        strip(p, "tile", p.colour("colour", "night"), &trim, (p.h - 5.0) * 0.35, true);
    }

    void drawBubbleCap(const sPaint& p)
    {
        strip(p, p.word("side", "left"), p.colour("colour", "paper"), nullptr, (p.h - 2.0) * 0.4, false);
    }

    void drawBubbleCell(const sPaint& p)
    {
        strip(p, "tile", p.colour("colour", "paper"), nullptr, (p.h - 2.0) * 0.4, false);
    }

    void drawBubbleArrow(const sPaint& p)
    {
        // Sits with its top two rows over the bubble's bottom outline, pointing down at the
        // thing the tip explains.
        cairo_t* cr = p.cr;
        const sArtColour face = p.colour("colour", "paper");
        const double tipY = p.h - 1.5;
        polygon(cr, {1.0, 0.0, p.w - 1.0, 0.0, p.w / 2.0, tipY});
        // The colour of the bubble's lower edge, where it joins.
        setColour(cr, darken(face, 0.2));
        cairo_fill(cr);
        cairo_move_to(cr, 1.0, 2.0);
        cairo_line_to(cr, p.w / 2.0, tipY);
        cairo_line_to(cr, p.w - 1.0, 2.0);
        outline(p);
        cairo_new_path(cr);
    }
}
