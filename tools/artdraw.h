// Drawing one picture of the art description with cairo, in the style of tools/style.md.
#pragma once

typedef struct _cairo cairo_t;

namespace tools
{
    struct sArtDescription;
    struct sArtPicture;

    // Draws the picture with its top-left corner at the context's origin, inside its own size.
    // Throws std::runtime_error for a parameter the kind does not accept.
    void drawArtPicture(cairo_t* cr, const sArtPicture& picture, const sArtDescription& description);
}
