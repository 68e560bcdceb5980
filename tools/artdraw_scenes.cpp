// Particle frames (white, so an emitter tints them) and the background pictures. Anything
// scattered comes from a seeded generator, so every build draws the same pixels.
#include "artdraw_kit.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace tools::art
{
    namespace
    {
        // A small deterministic generator: the same seed scatters the same way everywhere.
        class cScatter
        {
        public:
            explicit cScatter(uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
            // Uniform in [0, 1).
            double next()
            {
                m_state ^= m_state << 13;
                m_state ^= m_state >> 17;
                m_state ^= m_state << 5;
                return (m_state & 0xFFFFFF) / double(0x1000000);
            }
            double range(double low, double high) { return low + (high - low) * next(); }

        private:
            uint32_t m_state;
        };

        void radialBlob(cairo_t* cr, double x, double y, double r, const sArtColour& c, double alpha)
        {
            cairo_pattern_t* gradient = cairo_pattern_create_radial(x, y, 0, x, y, r);
            addStop(gradient, 0.0, c, alpha);
            addStop(gradient, 0.6, c, alpha * 0.45);
            addStop(gradient, 1.0, c, 0.0);
            cairo_set_source(cr, gradient);
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(gradient);
        }

        // Soft patches lighter and darker than the base, scattered over the whole picture.
        void mottle(const sPaint& p, cScatter& scatter, int count, double smallest, double largest, const sArtColour& base, double lighter, double darker, double alpha)
        {
            for (int i = 0; i < count; ++i)
                radialBlob(p.cr, scatter.range(0, p.w), scatter.range(0, p.h), scatter.range(smallest, largest),
                           scatter.next() < 0.5 ? lighten(base, lighter) : darken(base, darker), alpha);
        }

        // Darkens the picture's edges: clear inside the inner radius, alpha at the outer one.
        void vignette(const sPaint& p, double inner, double outer, const sArtColour& edge, double alpha)
        {
            cairo_pattern_t* gradient = cairo_pattern_create_radial(p.w / 2, p.h / 2, inner, p.w / 2, p.h / 2, outer);
            addStop(gradient, 0.0, edge, 0.0);
            addStop(gradient, 1.0, edge, alpha);
            cairo_set_source(p.cr, gradient);
            cairo_paint(p.cr);
            cairo_pattern_destroy(gradient);
        }

        // Paints the picture in its base colour; the picture's seed scatters what goes on it.
        cScatter paintBase(const sPaint& p, const sArtColour& base, int defaultSeed)
        {
            setColour(p.cr, base);
            cairo_paint(p.cr);
            return cScatter(static_cast<uint32_t>(p.number("seed", defaultSeed)));
        }

        int frameOf(const sPaint& p)
        {
            return p.picture.look.empty() ? 0 : std::stoi(p.picture.look);
        }

        double frameCount(const sPaint& p)
        {
            return std::max(1.0, p.number("frames", 1.0));
        }

        // Menu backdrop: a night sky over rolling hills, fading into a vignette.
        void menuBackground(const sPaint& p)
        {
            cairo_t* cr = p.cr;
            const sArtColour sky = p.colour("colour", "night");
            cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, p.h);
            addStop(gradient, 0.0, darken(sky, 0.35));
            addStop(gradient, 0.6, lighten(sky, 0.12));
            addStop(gradient, 1.0, sky);
            cairo_set_source(cr, gradient);
            cairo_paint(cr);
            cairo_pattern_destroy(gradient);
            cScatter scatter(static_cast<uint32_t>(p.number("seed", 1)));
            for (int i = 0; i < 90; ++i)
            {
                const double x = scatter.range(0, p.w);
                const double y = scatter.range(0, p.h * 0.55);
                radialBlob(cr, x, y, scatter.range(1.0, 2.6), {1, 1, 0.92}, scatter.range(0.35, 0.9));
            }
            // The moon: a faint halo round a clear disc, lit from the top left like everything else.
            const double mx = p.w * 0.78;
            const double my = p.h * 0.2;
            const double mr = p.h * 0.055;
            radialBlob(cr, mx, my, p.h * 0.25, {1, 0.97, 0.85}, 0.15);
            cairo_pattern_t* moon = cairo_pattern_create_radial(mx - mr * 0.4, my - mr * 0.4, mr * 0.1, mx, my, mr);
            cairo_pattern_add_color_stop_rgb(moon, 0.0, 1.0, 0.99, 0.93);
            cairo_pattern_add_color_stop_rgb(moon, 1.0, 0.88, 0.85, 0.72);
            cairo_arc(cr, mx, my, mr, 0, 2 * M_PI);
            cairo_set_source(cr, moon);
            cairo_fill(cr);
            cairo_pattern_destroy(moon);
            // Three ranges of hills, nearer ones darker and lower.
            const sArtColour land = p.palette("forest");
            for (int layer = 0; layer < 3; ++layer)
            {
                const double base = p.h * (0.6 + 0.12 * layer);
                const double amplitude = p.h * (0.06 - 0.012 * layer);
                const double phase = scatter.range(0, 2 * M_PI);
                cairo_move_to(cr, 0, p.h);
                for (double x = 0; x <= p.w + 8; x += 8)
                    cairo_line_to(cr, x, base - amplitude * (std::sin(x / p.w * 5.0 + phase) * 0.7 + std::sin(x / p.w * 13.0 + phase * 2) * 0.3));
                cairo_line_to(cr, p.w, p.h);
                cairo_close_path(cr);
                setColour(cr, mix(mix(land, sky, 0.55 - 0.25 * layer), {0, 0, 0}, 0.15 * layer));
                cairo_fill(cr);
            }
            vignette(p, p.h * 0.35, p.w * 0.75, {0, 0, 0}, 0.45);
        }

        // Battlefield ground seen from above: grass with lighter and darker patches, tufts and
        // pebbles; the sun from the top left.
        void fieldBackground(const sPaint& p)
        {
            cairo_t* cr = p.cr;
            const sArtColour grass = p.colour("colour", "grass");
            cScatter scatter = paintBase(p, grass, 2);
            mottle(p, scatter, 60, 40, 140, grass, 0.18, 0.16, 0.35);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            for (int i = 0; i < 2600; ++i)
            {
                const double x = scatter.range(0, p.w);
                const double y = scatter.range(0, p.h);
                const double a = scatter.range(-0.5, 0.5) - M_PI / 2;
                const double l = scatter.range(3, 7);
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + l * std::cos(a), y + l * std::sin(a));
                setColour(cr, scatter.next() < 0.55 ? lighten(grass, 0.3) : darken(grass, 0.3), 0.45);
                cairo_set_line_width(cr, 1.2);
                cairo_stroke(cr);
            }
            const sArtColour stone = p.palette("stone");
            for (int i = 0; i < 70; ++i)
            {
                const double x = scatter.range(0, p.w);
                const double y = scatter.range(0, p.h);
                const double r = scatter.range(2, 5);
                auto pebble = [&] {
                    cairo_save(cr);
                    cairo_translate(cr, x, y);
                    cairo_scale(cr, 1.0, 0.75);
                    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
                    cairo_restore(cr);
                };
                softShadow(cr, pebble, kShadowX, kShadowY * 0.6, 0.8, 0.3);
                pebble();
                setColour(cr, lighten(stone, scatter.range(0.0, 0.3)));
                cairo_fill(cr);
            }
        }

        // A sheet of old paper: mottled, darker towards the edges.
        void parchmentBackground(const sPaint& p)
        {
            const sArtColour paper = p.colour("colour", "paper");
            cScatter scatter = paintBase(p, paper, 3);
            mottle(p, scatter, 120, 30, 110, paper, 0.25, 0.1, 0.3);
            vignette(p, p.h * 0.3, p.w * 0.72, darken(paper, 0.45), 0.55);
        }
    }

    void drawParticle(const sPaint& p)
    {
        cairo_t* cr = p.cr;
        const std::string shape = p.word("shape", "glow");
        const double t = frameOf(p) / frameCount(p); // 0 at the first frame
        const double cx = p.w / 2.0;
        const double cy = p.h / 2.0;
        const double r = std::min(p.w, p.h) / 2.0 - 1.0;
        const sArtColour white = {1, 1, 1};
        if (shape == "glow")
            radialBlob(cr, cx, cy, r * (0.6 + 0.4 * t), white, 1.0 - 0.3 * t);
        else if (shape == "smoke")
        {
            cScatter scatter(static_cast<uint32_t>(17 + frameOf(p)));
            for (int i = 0; i < 7; ++i)
            {
                const double a = scatter.range(0, 2 * M_PI);
                const double d = scatter.range(0, r * 0.4);
                radialBlob(cr, cx + d * std::cos(a), cy + d * std::sin(a), r * scatter.range(0.4, 0.6), white, 0.45);
            }
        }
        else if (shape == "spark")
        {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, t * M_PI / 2);
            for (int i = 0; i < 4; ++i)
            {
                cairo_rotate(cr, M_PI / 2);
                cairo_move_to(cr, 0, -r * 0.08);
                cairo_line_to(cr, r * (i % 2 ? 0.6 : 1.0), 0);
                cairo_line_to(cr, 0, r * 0.08);
                cairo_close_path(cr);
            }
            cairo_set_source_rgba(cr, 1, 1, 1, 1.0);
            cairo_fill(cr);
            cairo_restore(cr);
            radialBlob(cr, cx, cy, r * 0.45, white, 0.9);
        }
        else if (shape == "ring")
        {
            const double radius = r * (0.35 + 0.6 * t);
            cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
            cairo_set_line_width(cr, std::max(1.5, r * 0.22 * (1.0 - t)));
            cairo_set_source_rgba(cr, 1, 1, 1, 1.0 - 0.6 * t);
            cairo_stroke(cr);
        }
        else
            throw std::runtime_error("line " + std::to_string(p.picture.line) + ": no particle shape '" + shape + "'");
    }

    void drawBackground(const sPaint& p)
    {
        const std::string style = p.word("style", "");
        if (style == "menu")
            menuBackground(p);
        else if (style == "field")
            fieldBackground(p);
        else if (style == "parchment")
            parchmentBackground(p);
        else
            throw std::runtime_error("line " + std::to_string(p.picture.line) + ": no background style '" + style + "'");
    }
}

namespace tools::art
{
    // One centred line of text ('_' stands for a blank) filled with "text_colour" and outlined
    // in ink, over whatever is drawn already.
    void drawCentredText(const sPaint& p)
    {
        std::string text = p.word("text", "");
        for (char& c : text)
            if (c == '_')
                c = ' ';
        if (text.empty())
            return;
        cairo_t* cr = p.cr;
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, p.number("text_size", 96));
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.c_str(), &extents);
        const double x = (p.w - extents.width) / 2 - extents.x_bearing;
        const double y = p.h * p.number("text_at", 0.5) - extents.height / 2 - extents.y_bearing;
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, text.c_str());
        const sArtColour fill = p.colour("text_colour", "gold");
        cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
        cairo_fill_preserve(cr);
        const sArtColour ink = p.ink();
        cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
        cairo_set_line_width(cr, p.number("outline", 4));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }

    // A splash card: a background of the named style with one centred line of text in the ink
    // colour's opposite, outlined in ink ('_' in the text stands for a blank).
    void drawCard(const sPaint& p)
    {
        drawBackground(p);
        drawCentredText(p);
    }

    // Lettering on clear: one centred line of text, as on a card but without its background.
    void drawLettering(const sPaint& p)
    {
        drawCentredText(p);
    }
}
