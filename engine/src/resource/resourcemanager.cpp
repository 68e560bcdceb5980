// The resource registry: resources by lower-cased name, their kinds by extension, use counts,
// releasing, purging and forgetting. The XML kind is made here; other kinds plug in through
// acquireResource in their own getters.
#include "resource/resourcemanager.h"

#include "debug.h"
#include "enginestring.h"
#include "file/filenames.h"
#include "file/resource.h"
#include "resource/animation.h"
#include "resource/font.h"
#include "resource/mesh.h"
#include "resource/shader.h"
#include "resource/soundresource.h"
#include "resource/texture.h"
#include "xml/xml.h"

#include <vector>

namespace Engine
{
    namespace
    {
        // Keeps one shared object per lower-cased name. acquireResource either adds a use to the
        // registered object or has the caller's factory make one and registers it. Two tables
        // mirror each other, name to object and object to name, and m_deviceResources holds some
        // of the same pointers, so removal clears an object from all three. releaseResource
        // deletes an object once its last use ends, while deleteUnused sweeps out whatever is
        // registered without uses; a resource released directly on the object stays cached until
        // such a call.
        const cString<char> s_wrongType("Wrong resource type.");

        struct sExtensionKind
        {
            const char* extension;
            int type;
        };

        const sExtensionKind s_kinds[] = {
            {"dds", kResourceTexture}, {"jng", kResourceTexture}, {"png", kResourceTexture},
            {"jpg", kResourceTexture}, {"tga", kResourceTexture}, {"bmp", kResourceTexture},
            {"pvr", kResourceTexture}, {"xml", kResourceXML},     {"fnt", kResourceFont},
            {"vsh", kResourceShader},  {"ogg", kResourceSound},   {"wav", kResourceSound},
            {"mesh", kResourceMesh},   {"anim", kResourceAnimation},
        };
    }

    // --- names ---

    bool cResourceManager::isWebName(const std::string& name)
    {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. It is case-sensitive.
        return name.rfind("http://", 0) == 0 || name.rfind("https://", 0) == 0;
    }

    int cResourceManager::resourceTypeByExtension(const std::string& name)
    {
        size_t dot = name.rfind('.');
        if (dot == std::string::npos)
            return kResourceNone;
        // "Rock.DDS" gives "DDS", then "dds", which the table lists as a texture. A name ending in
        // a dot gives an empty extension and matches no entry.
        const std::string extension = makeKey(name.substr(dot + 1));
        for (const sExtensionKind& kind : s_kinds)
            if (extension == kind.extension)
                return kind.type;
        return kResourceNone;
    }

    // --- life ---

    cResourceManager::cResourceManager()
    {
        readTextureTables();
    }

    cResourceManager::~cResourceManager()
    {
        // The kept parses go while the registry they report their end to is whole.
        m_parsedDocuments.clear();
        // Each destructor unregisters itself, so the map shrinks by one every turn.
        while (!m_resources.empty())
        {
            iResource* resource = m_resources.begin()->second;
            // The size is taken before the delete so that the check below can tell whether the
            // destructor unregistered the object.
            size_t before = m_resources.size();
            delete resource;
            // A resource whose destructor did not unregister it must not stall the loop.
            if (m_resources.size() == before)
                removeResource(resource);
        }
        m_textureTable.clear();
        m_deviceResources.clear();
        m_resourceNames.clear();
        m_resources.clear();
    }

    // --- registry ---

    void cResourceManager::registerResource(const std::string& key, iResource* resource)
    {
        // Both tables are written together: lookups by name use the first, and removal by pointer
        // uses the second.
        m_resources[key] = resource;
        m_resourceNames[resource] = key;
    }

    iResource* cResourceManager::acquireResource(const std::string& name, int type, const Factory& factory)
    {
        // The key makeKey gives (ASCII letters lowered); names come mostly as keys already,
        // lowered by the caller, and need no copy.
        std::string lowered;
        // key may refer to lowered, so lowered has to live as long as key does.
        const std::string& key = lowerAsciiKey(name, lowered);
        auto it = m_resources.find(key);
        if (it != m_resources.end())
        {
            // Getters static_cast the result to their own class, so a name registered under
            // another kind must throw here. The use count is still untouched at this point.
            if (it->second->getType() != type)
                throw s_wrongType;
            return it->second->addRef();
        }
        // A web address goes to the factory in its own case, since URL paths can be
        // case-sensitive; only the table key is lowered. If the factory throws, nothing has been
        // registered.
        iResource* resource = factory(isWebName(name) ? name : key);
        registerResource(key, resource);
        return resource;
    }

    iResource* cResourceManager::getResource(const std::string& name)
    {
        switch (resourceTypeByExtension(name))
        {
        case kResourceTexture:
            return getTexture(name);
        case kResourceXML:
            // The document interface is cast across to the resource side of the same object; a
            // null document stays null.
            return dynamic_cast<iResource*>(getXML(name));
        case kResourceFont:
            return getFont(name);
        case kResourceShader:
            return getShader(name);
        case kResourceSound:
            return getSound(name);
        case kResourceMesh:
            return getMesh(name);
        case kResourceAnimation:
            return getAnimation(name);
        default:
            return nullptr;
        }
    }

    void cResourceManager::releaseResource(const std::string& name)
    {
        auto it = m_resources.find(makeKey(name));
        if (it == m_resources.end())
            return;
        iResource* resource = it->second;
        // With two uses the count drops to 1 and the object stays; with one it drops to 0 and the
        // object is deleted below.
        if (!resource->release())
            return;
        // The destructor of cResource asks for removal again, finds the pointer gone from the
        // names table and returns.
        removeResource(resource);
        debugLogString("RES_MGR: deleting not used resource ");
        delete resource;
    }

    // Drops the entries without deleting the object, which lives on with its holders. The next
    // request for the name then makes a new one.
    void cResourceManager::forgetResource(const std::string& name)
    {
        auto it = m_resources.find(makeKey(name));
        if (it == m_resources.end())
            return;
        iResource* resource = it->second;
        m_resources.erase(it);
        m_resourceNames.erase(resource);
        m_deviceResources.erase(resource);
    }

    void cResourceManager::removeResource(iResource* resource)
    {
        auto it = m_resourceNames.find(resource);
        if (it == m_resourceNames.end())
            return;
        // The key string lives inside the entry it points to, so the name table must be erased by
        // it before that entry goes.
        m_resources.erase(it->second);
        m_resourceNames.erase(it);
        m_deviceResources.erase(resource);
    }

    // The reference points into the table and is valid only while the resource stays registered.
    const std::string& cResourceManager::getResourceName(iResource* resource)
    {
        auto it = m_resourceNames.find(resource);
        if (it == m_resourceNames.end())
            throw cString<char>("Unknown resource.");
        return it->second;
    }

    // Expects a key already lowered, and adds no use to what it returns.
    iResource* cResourceManager::findResource(const std::string& key) const
    {
        auto it = m_resources.find(key);
        return it == m_resources.end() ? nullptr : it->second;
    }

    void cResourceManager::getResourceNames(std::set<std::string>& out)
    {
        out.clear();
        for (const auto& entry : m_resources)
            out.insert(entry.first);
    }

    // --- purging ---

    void cResourceManager::deleteUnused()
    {
        // Collect first: each deletion shrinks the tables being walked.
        std::vector<iResource*> unused;
        for (const auto& entry : m_resources)
            if (!entry.second->isUsed())
                unused.push_back(entry.second);
        // There is no removeResource call here: the tables are left to the destructors, which
        // unregister their objects.
        for (iResource* resource : unused)
            delete resource;
    }

    void cResourceManager::purgeUnused()
    {
        deleteUnused();
    }
}
