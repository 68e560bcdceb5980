// The registry that shares resources by lower-cased name and counts their uses. Each resource
// kind plugs in through acquireResource with its type number and a factory.
#pragma once

#include "singleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace Engine
{
    class iResource;
    class iXML;
    class cXML;

    class iResourceManager : public cSingleton<iResourceManager>
    {
    public:
        ~iResourceManager() override = default;

        // Does nothing.
        virtual void update() {}
        // The XML document of a file name (an empty one when the file is missing); never null.
        // Throws cString<char>("Wrong resource type.") when the name is registered as another kind.
        virtual iXML* getXML(const std::string& name) = 0;
        // Takes a name out of the registry without deleting or counting down its resource.
        virtual void forgetResource(const std::string& name) = 0;
        // Takes a resource object out of every table; nothing when it is not registered.
        virtual void removeResource(iResource* resource) = 0;
        // The registered name of a resource; throws cString<char>("Unknown resource.") otherwise.
        virtual const std::string& getResourceName(iResource* resource) = 0;
        // Deletes every registered resource whose use count is below 1.
        virtual void deleteUnused() = 0;
        // The same as deleteUnused.
        virtual void purgeUnused() = 0;
        // Replaces the set's content with every registered name.
        virtual void getResourceNames(std::set<std::string>& out) = 0;
        // Any resource by name, its kind taken from the extension; null for a name of no kind.
        virtual iResource* getResource(const std::string& name) = 0;
        // One use less of a named resource, deleted when no longer in use; nothing when unknown.
        virtual void releaseResource(const std::string& name) = 0;
    };

    class cResourceManager : public iResourceManager
    {
    public:
        cResourceManager() = default;
        // Deletes what is still registered, smallest key first.
        ~cResourceManager() override;

        iXML* getXML(const std::string& name) override;
        void forgetResource(const std::string& name) override;
        void removeResource(iResource* resource) override;
        const std::string& getResourceName(iResource* resource) override;
        void deleteUnused() override;
        void purgeUnused() override;
        void getResourceNames(std::set<std::string>& out) override;
        iResource* getResource(const std::string& name) override;
        void releaseResource(const std::string& name) override;

        // The resource registered under exactly this key (no lower-casing), or null.
        iResource* findResource(const std::string& key) const;

        // The registry key of a name: ASCII letters lower-cased, nothing else changed.
        static std::string makeKey(const std::string& name);
        // True when the name starts with "http://" or "https://" (letter case counts).
        static bool isWebName(const std::string& name);
        // The kind of a name by its extension (eResourceType); kResourceNone when it has none.
        static int resourceTypeByExtension(const std::string& name);

        // Program-wide figures of getXML: documents created and the milliseconds it took.
        static uint32_t getXMLCreatedCount() { return s_xmlCreated; }
        static uint32_t getXMLCreationMilliseconds() { return s_xmlMilliseconds; }

    protected:
        // The resource of a name for one kind: the registered one with one more use, or a new
        // one made by the factory (from the caller's string for a web name, else from the key)
        // and registered. Throws cString<char>("Wrong resource type.") on a kind mismatch.
        using Factory = std::function<iResource*(const std::string& source)>;
        iResource* acquireResource(const std::string& name, int type, const Factory& factory);
        // Enters a new resource under its key in both maps.
        void registerResource(const std::string& key, iResource* resource);

        // Resources that hold graphics-device objects (filled by the device kinds).
        std::set<iResource*> m_deviceResources;

    private:
        std::map<std::string, iResource*> m_resources;
        std::map<iResource*, std::string> m_resourceNames;

        static inline uint32_t s_xmlCreated = 0;
        static inline uint32_t s_xmlMilliseconds = 0;
    };
}
