// The resource base: use counting and unregistering from the registry on deletion.
#include "file/resource.h"

#include "file/resourceregistry.h"

namespace Engine
{
    cResource::~cResource()
    {
        if (iResourceRegistry* registry = iResourceRegistry::getInstance())
            registry->removeResource(this);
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
