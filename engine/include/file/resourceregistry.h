// What the files layer needs of the registry that shares resources: the XML documents read
// through it and given back, and the names to drop when a file changes or a resource is
// deleted. The resource manager implements it; creating one makes it the live registry, so the
// files, XML and profile code reach the registry without knowing the manager.
#pragma once

#include "singleton.h"

#include <string>

namespace Engine
{
    class iResource;
    class iXML;

    class iResourceRegistry : public cSingleton<iResourceRegistry>
    {
    public:
        ~iResourceRegistry() override = default;

        // The XML document of a file name (an empty one when the file is missing); never null.
        // Throws cString<char>("Wrong resource type.") when the name is registered as another kind.
        virtual iXML* getXML(const std::string& name) = 0;
        // Takes a name out of the registry without deleting or counting down its resource.
        virtual void forgetResource(const std::string& name) = 0;
        // Takes a resource object out of every table; nothing when it is not registered.
        virtual void removeResource(iResource* resource) = 0;
        // One use less of a named resource, deleted when no longer in use; nothing when unknown.
        virtual void releaseResource(const std::string& name) = 0;
    };
}
