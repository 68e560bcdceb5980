// The resource base: use counting, and unregistering from the manager on deletion.
#include "resource/resource.h"

#include "resource/resourcemanager.h"

namespace Engine
{
    cResource::~cResource()
    {
        if (iResourceManager* manager = iResourceManager::getInstance())
            manager->removeResource(this);
        m_useCount = -1;
        m_name.clear();
    }

    iResource* cResource::addRef()
    {
        ++m_useCount;
        return this;
    }

    bool cResource::release()
    {
        --m_useCount;
        return m_useCount < 1;
    }
}
