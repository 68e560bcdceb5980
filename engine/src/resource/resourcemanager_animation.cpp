// The registry's getter of skeletal animations.
#include "resource/resourcemanager.h"

#include "resource/animation.h"

namespace Engine
{
    // Shares or loads an animation through acquireResource, whose type check is what makes the
    // static_cast to cAnimation valid.
    cAnimation* cResourceManager::getAnimation(const std::string& name)
    {
        return static_cast<cAnimation*>(
            acquireResource(name, kResourceAnimation, [](const std::string& source) { return new cAnimation(source); }));
    }
}
