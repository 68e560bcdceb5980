// The resource base: use counting, unregistering from the manager on deletion, and the
// registry's key rule, which the XML documents (resources themselves) use too.
#include "resource/resource.h"

#include "file/filenames.h"
#include "resource/resourcemanager.h"

namespace Engine
{
    std::string cResourceManager::makeKey(const std::string& name)
    {
        // Only ASCII letters: the key must not depend on the process locale.
        return lowerAscii(name);
    }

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
