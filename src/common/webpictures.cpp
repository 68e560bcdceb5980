// The image loader's owner.
#include "common/webpictures.h"

#include "debug.h"
#include "resource/imageloader.h"

#include <memory>

namespace
{
    // Owns only a loader made by startWebPictures. Updates go through getInstance instead, so a
    // loader that already existed is stepped too, but stopWebPictures does not delete it.
    std::unique_ptr<Engine::cImageLoader> s_loader;
}

void startWebPictures()
{
    if (Engine::cImageLoader::getInstance())
        return;
    s_loader = std::make_unique<Engine::cImageLoader>();
    Engine::debugLog("(II) startWebPictures: the image loader fetches the web pictures");
}

void updateWebPictures(float dt)
{
    if (Engine::cImageLoader* loader = Engine::cImageLoader::getInstance())
        loader->update(dt);
}

void stopWebPictures()
{
    s_loader.reset();
}
