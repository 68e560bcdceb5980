// Around a display reset: freeing and recreating the device objects of the device resources,
// the game's restore callback, reloading the textures, and dropping sounds.
#include "resource/resourcemanager.h"

#include "file/resource.h"

#include <vector>

namespace Engine
{
    void cResourceManager::invalidateAll()
    {
        for (iResource* resource : m_deviceResources)
            resource->invalidate();
    }

    void cResourceManager::restoreAll()
    {
        if (m_deviceResources.empty())
            return;
        // The callback takes the whole restoring over.
        if (m_restoreCallback)
        {
            m_restoreCallback();
            return;
        }
        for (iResource* resource : m_deviceResources)
            resource->restore();
    }

    void cResourceManager::reloadTextures()
    {
        for (const auto& entry : m_resources)
        {
            if (entry.second->getType() != kResourceTexture)
                continue;
            entry.second->invalidate();
            entry.second->restore();
        }
    }

    void cResourceManager::setRestoreCallback(RestoreCallback callback)
    {
        m_restoreCallback = callback;
    }

    void cResourceManager::deleteSounds()
    {
        // Sounds are no device resources, so with the tables filled by the getters this finds
        // nothing; sounds still in use must never be deleted from under their holders.
        std::vector<iResource*> sounds;
        for (iResource* resource : m_deviceResources)
            if (resource->getType() == kResourceSound)
                sounds.push_back(resource);
        for (iResource* resource : sounds)
            delete resource;
    }
}
