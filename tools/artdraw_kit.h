// What every drawing kind shares: the style's constants, palette look-ups, colour mixing,
// rounded shapes, outlines, soft shadows and the picture's parameters.
#pragma once

#include "artdescription.h"

#include <cairo.h>

#include <functional>
#include <string>

namespace tools::art
{
    // The style sheet's fixed numbers (tools/style.md).
    constexpr double kOutline = 2.0;      // one outline weight, in pixels at the game size
    constexpr double kShadowX = 1.0;      // light from the top left: shadows fall down and right
    constexpr double kShadowY = 3.0;
    constexpr double kShadowAlpha = 0.35;

    // One picture being drawn: its context, size, parameters and the palette.
    struct sPaint
    {
        cairo_t* cr;
        const sArtPicture& picture;
        const sArtDescription& description;
        double w;
        double h;

        // A palette colour by name; throws for an unknown one.
        sArtColour palette(const std::string& name) const;
        // The colour a parameter names, or the palette colour fallback.
        sArtColour colour(const std::string& key, const std::string& fallback) const;
        // A number parameter, or the fallback.
        double number(const std::string& key, double fallback) const;
        // A word parameter, or the fallback.
        std::string word(const std::string& key, const std::string& fallback) const;
        // The style's outline colour.
        sArtColour ink() const { return palette("ink"); }
    };

    sArtColour mix(const sArtColour& a, const sArtColour& b, double t);
    inline sArtColour lighten(const sArtColour& c, double t) { return mix(c, {1.0, 1.0, 1.0}, t); }
    inline sArtColour darken(const sArtColour& c, double t) { return mix(c, {0.0, 0.0, 0.0}, t); }
    // The colour's grey of the same lightness, for disabled looks.
    sArtColour greyed(const sArtColour& c);

    void setColour(cairo_t* cr, const sArtColour& c, double alpha = 1.0);
    void addStop(cairo_pattern_t* pattern, double offset, const sArtColour& c, double alpha = 1.0);
    // A path: rectangle with rounded corners (radius clamped to fit).
    void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
    // Strokes the current path with the ink at the outline weight, keeping the path.
    void outline(const sPaint& p, double alpha = 1.0);
    // Fills the current path with a top-to-bottom gradient from the lit to the shaded colour
    // of the base, keeping the path.
    void fillLit(const sPaint& p, const sArtColour& base, double top, double bottom, double y0, double y1);
    // A soft shadow of the path that makePath builds, moved by (dx, dy), its edge blurred over
    // blur pixels.
    void softShadow(cairo_t* cr, const std::function<void()>& makePath, double dx, double dy, double blur, double alpha = kShadowAlpha);
    // A soft shadow of everything drawn by draw: drawn into a group, its alpha shadowed, then the
    // group painted over the shadow.
    void withShadow(cairo_t* cr, const std::function<void()>& draw, double dx, double dy, double alpha = kShadowAlpha);
    // Highlight of a lit surface: a white band over the top of the path, fading downwards.
    void gloss(cairo_t* cr, double x, double y, double w, double h, double r, double alpha);
    // A closed polygon path through (x, y) pairs.
    void polygon(cairo_t* cr, std::initializer_list<double> xy);

    // The kinds, one function each.
    void drawButton(const sPaint& p);
    void drawArrow(const sPaint& p);
    void drawCheckBox(const sPaint& p);
    void drawDot(const sPaint& p);
    void drawPanel(const sPaint& p);
    void drawFrame(const sPaint& p);
    void drawSliderTrack(const sPaint& p);
    void drawSliderKnob(const sPaint& p);
    void drawProgressFrame(const sPaint& p);
    void drawProgressFill(const sPaint& p);
    void drawDisc(const sPaint& p);
    void drawBannerCap(const sPaint& p);
    void drawBannerTile(const sPaint& p);
    void drawBubbleCap(const sPaint& p);
    void drawBubbleCell(const sPaint& p);
    void drawBubbleArrow(const sPaint& p);
    void drawIcon(const sPaint& p);
    void drawCursor(const sPaint& p);
    void drawParticle(const sPaint& p);
    void drawBackground(const sPaint& p);
    void drawHand(const sPaint& p);
    void drawCard(const sPaint& p);
    void drawUnit(const sPaint& p);
    void drawGroundMark(const sPaint& p);
    void drawLettering(const sPaint& p);
    void drawTowerPlatform(const sPaint& p);
    void drawTowerGun(const sPaint& p);
    void drawTower(const sPaint& p);
    void drawRoad(const sPaint& p);
    void drawPlaceMark(const sPaint& p);
    void drawMapObject(const sPaint& p);
    void drawBase(const sPaint& p);

    // An icon's shape (its "shape" and "colour" keys) in the picture's square, without shadow.
    void drawIconShape(const sPaint& p);
    // A whole tower (its "family", "level" and "colour" keys) centred on (cx, cy) at that size,
    // its gun turned by the angle, with its shadow.
    void paintTower(const sPaint& p, double cx, double cy, double size, double angle);
}
