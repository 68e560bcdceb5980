// The drawing kit shared by the kinds, and the choice of a kind's drawing.
#include "artdraw.h"

#include "artdraw_kit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace tools
{
    namespace art
    {
        // Looks a name up in the description's palette and returns the colour by value. An unknown
        // name throws with the picture's line, so a misspelt colour stops the drawing instead of
        // coming out black.
        sArtColour sPaint::palette(const std::string& name) const
        {
            auto it = description.palette.find(name);
            if (it == description.palette.end())
                throw std::runtime_error("line " + std::to_string(picture.line) + ": the palette has no colour '" + name + "'");
            return it->second;
        }

        // The parameter holds a palette name, not channel values, and so does the fallback. Both
        // go through palette(), so a fallback the palette lacks throws as well.
        sArtColour sPaint::colour(const std::string& key, const std::string& fallback) const
        {
            auto it = picture.params.find(key);
            return palette(it == picture.params.end() ? fallback : it->second);
        }

        // The fallback serves only a key that is absent. A key that is present but malformed
        // throws, so a typing error never turns quietly into the default.
        double sPaint::number(const std::string& key, double fallback) const
        {
            auto it = picture.params.find(key);
            if (it == picture.params.end())
                return fallback;
            try
            {
                size_t used = 0;
                const double value = std::stod(it->second, &used);
                // std::stod stops at the first character it can't use, so "12px" would read as 12.
                // Comparing the used length with the whole text rejects that, and isfinite rejects
                // "inf" and "nan". These cases and stod's own exceptions all end at the throw
                // below.
                if (used == it->second.size() && std::isfinite(value))
                    return value;
            }
            catch (const std::exception&)
            {
            }
            throw std::runtime_error("line " + std::to_string(picture.line) + ": " + key + " is not a number");
        }

        // A key given with an empty value returns the empty text, not the fallback.
        std::string sPaint::word(const std::string& key, const std::string& fallback) const
        {
            auto it = picture.params.find(key);
            return it == picture.params.end() ? fallback : it->second;
        }

        // Blends each channel linearly: t = 0 gives a, t = 1 gives b. t is not clamped, so values
        // outside 0..1 run past the two colours.
        sArtColour mix(const sArtColour& a, const sArtColour& b, double t)
        {
            return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
        }

        sArtColour greyed(const sArtColour& c)
        {
            // The weights add up to 1, so a neutral grey keeps its value here.
            const double grey = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
            // Pulled towards the middle so disabled controls read as flat and quiet.
            const double v = 0.45 + (grey - 0.5) * 0.5;
            // White gives v = 0.45 + 0.5 * 0.5 = 0.70 and black gives 0.20, so results stay in
            // that narrow band. The blue channel is a touch higher for a cool tint.
            return {v, v, v * 1.04};
        }

        void setColour(cairo_t* cr, const sArtColour& c, double alpha)
        {
            cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
        }

        void addStop(cairo_pattern_t* pattern, double offset, const sArtColour& c, double alpha)
        {
            cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, alpha);
        }

        void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
        {
            // A radius above half the shorter side would make the corner arcs overlap, so it is
            // cut: a 10 by 4 box asked for radius 3 gets 2.
            r = std::max(0.0, std::min(r, std::min(w, h) / 2.0));
            // Starting a sub-path keeps the first arc from being joined to an earlier current
            // point, so several rectangles can share one path, as the base's walls do. Cairo draws
            // the straight sides itself, as lines between consecutive arcs.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
            cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
            cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
            cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
            cairo_close_path(cr);
        }

        // Strokes the current path and keeps it, so the caller can go on using it and must clear
        // it before starting another shape.
        void outline(const sPaint& p, double alpha)
        {
            setColour(p.cr, p.ink(), alpha);
            cairo_set_line_width(p.cr, kOutline);
            cairo_set_line_join(p.cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(p.cr);
        }

        // The plain base colour sits at 0.55 of the way from y0 to y1, lighter above and darker
        // below. The path is preserved so that outline() can follow.
        void fillLit(const sPaint& p, const sArtColour& base, double top, double bottom, double y0, double y1)
        {
            cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
            addStop(gradient, 0.0, lighten(base, top));
            addStop(gradient, 0.55, base);
            addStop(gradient, 1.0, darken(base, bottom));
            cairo_set_source(p.cr, gradient);
            cairo_fill_preserve(p.cr);
            // The context holds its own reference to the source, so this releases only ours.
            cairo_pattern_destroy(gradient);
        }

        // makePath runs once per ring and once for the middle, since each stroke or fill consumes
        // the path. It must therefore build the same path every time. Any path the caller had
        // pending is dropped.
        void softShadow(cairo_t* cr, const std::function<void()>& makePath, double dx, double dy, double blur, double alpha)
        {
            cairo_save(cr);
            cairo_new_path(cr);
            cairo_translate(cr, dx, dy);
            // Rings of growing width, each faint: their sum fades out over the blur distance.
            constexpr int kSteps = 5;
            for (int i = kSteps; i >= 1; --i)
            {
                makePath();
                cairo_set_source_rgba(cr, 0, 0, 0, alpha / kSteps);
                // Half of a stroke lies outside the outline: with blur 4 the widths run from 8
                // down to 1.6, reaching from 4 to 0.8 outwards. Close to the edge all five rings
                // overlap; at the far rim only the widest is left.
                cairo_set_line_width(cr, blur * 2.0 * i / kSteps);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke(cr);
            }
            makePath();
            cairo_set_source_rgba(cr, 0, 0, 0, alpha);
            cairo_fill(cr);
            cairo_restore(cr);
        }

        void withShadow(cairo_t* cr, const std::function<void()>& draw, double dx, double dy, double alpha)
        {
            // Drawing into a group first makes one shape of all the parts, so the shadow falls
            // behind the whole and not from one part onto another.
            cairo_push_group(cr);
            draw();
            cairo_pattern_t* shape = cairo_pop_group(cr);
            // A few offset copies of the shape's alpha make a shadow with a soft edge.
            constexpr double kOffsets[][2] = {{0, 0}, {0.7, 0.7}, {-0.7, 0.7}, {0.7, -0.7}, {-0.7, -0.7}};
            for (const auto& o : kOffsets)
            {
                cairo_save(cr);
                cairo_translate(cr, dx + o[0], dy + o[1]);
                // The copies build up where they overlap: alpha 0.3 gives 0.1 each, and five
                // together cover 1 - 0.9^5, about 0.41. The edge, reached by fewer copies, stays
                // fainter.
                cairo_set_source_rgba(cr, 0, 0, 0, alpha / 3.0);
                cairo_mask(cr, shape);
                cairo_restore(cr);
            }
            // The shape itself goes on last and without the offset, covering the shadow beneath
            // it.
            cairo_set_source(cr, shape);
            cairo_paint(cr);
            cairo_pattern_destroy(shape);
        }

        void gloss(cairo_t* cr, double x, double y, double w, double h, double r, double alpha)
        {
            cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y, 0, y + h);
            cairo_pattern_add_color_stop_rgba(gradient, 0.0, 1, 1, 1, alpha);
            cairo_pattern_add_color_stop_rgba(gradient, 1.0, 1, 1, 1, alpha * 0.15);
            // This adds to the current path, so a path still pending from the caller would be
            // filled with the gloss too.
            roundedRect(cr, x, y, w, h, r);
            cairo_set_source(cr, gradient);
            cairo_fill(cr);
            cairo_pattern_destroy(gradient);
        }

        // Takes x, y pairs; a leftover odd value is ignored. After the new sub-path the first
        // line_to acts as a move, so no stray line leads in.
        void polygon(cairo_t* cr, std::initializer_list<double> xy)
        {
            cairo_new_sub_path(cr);
            const double* v = xy.begin();
            for (size_t i = 0; i + 1 < xy.size(); i += 2)
                cairo_line_to(cr, v[i], v[i + 1]);
            cairo_close_path(cr);
        }
    }

    void drawArtPicture(cairo_t* cr, const sArtPicture& picture, const sArtDescription& description)
    {
        using Draw = void (*)(const art::sPaint&);
        // Built once, on the first call. A kind missing from this table throws below, before
        // anything is drawn.
        static const std::map<std::string, Draw> kinds = {
            {"button", art::drawButton}, {"arrow", art::drawArrow}, {"checkbox", art::drawCheckBox},
            {"dot", art::drawDot}, {"panel", art::drawPanel}, {"frame", art::drawFrame},
            {"slider_track", art::drawSliderTrack}, {"slider_knob", art::drawSliderKnob},
            {"progress_frame", art::drawProgressFrame}, {"progress_fill", art::drawProgressFill},
            {"disc", art::drawDisc}, {"banner_cap", art::drawBannerCap}, {"banner_tile", art::drawBannerTile},
            {"bubble_cap", art::drawBubbleCap}, {"bubble_cell", art::drawBubbleCell},
            {"bubble_arrow", art::drawBubbleArrow}, {"icon", art::drawIcon}, {"cursor", art::drawCursor},
            {"particle", art::drawParticle}, {"background", art::drawBackground}, {"hand", art::drawHand},
            {"card", art::drawCard}, {"unit", art::drawUnit}, {"mark", art::drawGroundMark},
            {"lettering", art::drawLettering}, {"tower_platform", art::drawTowerPlatform},
            {"tower_gun", art::drawTowerGun}, {"tower", art::drawTower}, {"road", art::drawRoad},
            {"place_mark", art::drawPlaceMark},
            {"map_object", art::drawMapObject}, {"base", art::drawBase},
        };
        auto it = kinds.find(picture.kind);
        if (it == kinds.end())
            throw std::runtime_error("no drawing for the kind " + picture.kind);
        cairo_save(cr);
        // The clip holds everything, glyph included, inside the picture's own size until the
        // restore at the end.
        cairo_rectangle(cr, 0, 0, picture.width, picture.height);
        cairo_clip(cr);
        cairo_new_path(cr);
        const art::sPaint paint{cr, picture, description, double(picture.width), double(picture.height)};
        it->second(paint);
        // Any other kind takes an icon over its middle too (glyph=SHAPE glyph_colour), two thirds
        // of its size: a locked mission's lock, say.
        auto glyph = picture.params.find("glyph");
        if (glyph != picture.params.end() && picture.kind != "button")
        {
            sArtPicture inner = picture;
            // Replacing all the parameters keeps the outer picture's own shape or colour from
            // reaching the icon. The copy keeps its line, so errors still point to the right
            // declaration.
            inner.params = {{"shape", glyph->second}, {"colour", paint.word("glyph_colour", "white")}};
            const double size = std::min(picture.width, picture.height) * 0.62;
            const art::sPaint q{cr, inner, description, size, size};
            // Centres the icon's square: a 100 by 60 picture gives size 37.2, moved by 31.4 and
            // 11.4. This must come after the kind's own drawing, which expects the origin at the
            // picture's corner.
            cairo_translate(cr, (picture.width - size) / 2.0, (picture.height - size) / 2.0);
            art::withShadow(cr, [&] { art::drawIconShape(q); }, art::kShadowX, art::kShadowY * 0.8);
        }
        cairo_restore(cr);
    }
}
