// The manager's textures: names resolved through the texture table and the atlases, the texture
// of a file or a web address, the textures it hands the graphics device, and the queries on the
// tables.
#include "resource/resourcemanager.h"

#include "debug.h"
#include "file/filemanager.h"
#include "graphics/graphics.h"
#include "resource/texture.h"
#include "resource/webtexture.h"
#include "xml/xml.h"

namespace Engine
{
    // Fills m_textureTable from the two table files, which every name lookup below goes through. A
    // missing "atlases.xml" is passed over in silence, while a missing "textures.xml" is logged;
    // what the atlases gave stays in use either way.
    void cResourceManager::readTextureTables()
    {
        iFileManager* files = iFileManager::getInstance();
        if (!files)
            return;
        if (files->fileExists("atlases.xml"))
        {
            iXML* atlases = getXML("atlases.xml");
            // The documents read here stay registered for the manager's life.
            m_textureTable.readAtlases(*atlases, [this](const std::string& map) -> iXML* {
                // An atlas without a map name gives null here, so readAtlases lists its file but
                // adds no parts for it.
                return map.empty() ? nullptr : getXML(map);
            });
        }
        if (!files->fileExists("textures.xml"))
        {
            debugLogString("textures.xml not found!");
            return;
        }
        m_textureTable.readTextureTable(*getXML("textures.xml"));
    }

    // Without a graphics device the scale is 1.0, which lies under the table's high-resolution
    // limit of 1.9, so the first set of files is chosen.
    float cResourceManager::getDisplayScale()
    {
        iGraphics* graphics = iGraphics::getInstance();
        return graphics ? graphics->getScale() : 1.0f;
    }

    // Turns a name into a key, lets the table replace the key by the file that holds the picture,
    // and acquires that file. For a part "ok" of the atlas "ui.png" the caller gets the texture of
    // "ui.png", and asks getSubTexture for the part's place in it.
    cTexture* cResourceManager::getTexture(const std::string& name)
    {
        std::string key = makeKey(name);
        bool throughAtlas = false;
        // A cycle is only logged: the key keeps the name where the walk stopped, and the code
        // below still acquires it.
        if (!m_textureTable.resolve(key, getDisplayScale(), throughAtlas))
            debugLog("Texture '%s' stops at '%s': its atlases lead back to it", name.c_str(), key.c_str());
        if (throughAtlas)
        {
            // The atlas file is fully resolved: load it under its own key and mark it.
            cTexture* atlas = acquireTexture(key);
            atlas->setAtlas(true);
            return atlas;
        }
        // A web address is registered under its own lower-cased text, not the table's name.
        if (isWebName(name))
            return acquireTexture(name);
        return acquireTexture(key);
    }

    iDrawTexture* cResourceManager::getDrawTexture(const std::string& name)
    {
        return getTexture(name);
    }

    void cResourceManager::releaseDrawTexture(iDrawTexture* texture)
    {
        // The cast gives null for a null pointer and for a draw texture of another class, so
        // neither is released.
        if (auto* resource = dynamic_cast<cTexture*>(texture))
            resource->release();
    }

    cTexture* cResourceManager::acquireTexture(const std::string& name)
    {
        iResource* resource = acquireResource(name, kResourceTexture, [](const std::string& source) -> iResource* {
            // The address decides the class: a web name gets a texture filled later by the image
            // loader, any other name one read from a file at once.
            if (isWebName(source))
                return new cWebTexture(source);
            return new cTexture(source);
        });
        // The graphics device's resources are tracked here for file and web textures alike.
        m_deviceResources.insert(resource);
        return static_cast<cTexture*>(resource);
    }

    // Resolves names to files without loading anything. The set folds duplicates: two parts of the
    // atlas "ui.png" give the one entry "ui.png".
    std::set<std::string> cResourceManager::getTextureFiles(const std::set<std::string>& names)
    {
        std::set<std::string> files;
        const float scale = getDisplayScale();
        for (const std::string& name : names)
        {
            std::string key = makeKey(name);
            bool throughAtlas = false;
            const bool resolved = m_textureTable.resolve(key, scale, throughAtlas);
            // An atlas cycle, a key whose extension is not a texture's, and a web address are
            // logged and left out of the result.
            if (resolved && resourceTypeByExtension(key) == kResourceTexture && !isWebName(key))
                files.insert(key);
            else
                debugLog("Assert Message('%s') at %s:%d", "wrong texture", __FILE__, __LINE__);
        }
        return files;
    }

    bool cResourceManager::isAtlasTexture(cTexture* texture)
    {
        return texture && texture->isAtlas();
    }

    bool cResourceManager::isAtlasFile(const std::string& name)
    {
        return m_textureTable.isAtlasFile(name);
    }

    bool cResourceManager::isSubTextureResource(iResource* resource)
    {
        return resource && isSubTexture(resource->getName());
    }

    bool cResourceManager::isSubTexture(const std::string& name)
    {
        return m_textureTable.isSubTexture(name);
    }

    const sSubTextureInfo& cResourceManager::getSubTexture(const std::string& name)
    {
        // Static, because the method returns a reference that must outlive the call.
        static const sSubTextureInfo s_none;
        const sSubTextureInfo* record = m_textureTable.findSubTexture(name);
        if (record)
            return *record;
        // Callers are expected to ask isSubTexture first; an unknown name trips the assertion and
        // otherwise gets the empty record.
        ENGINE_ASSERT(false);
        return s_none;
    }

    // The name is both input and output, and stays as it was when the table has no file for it.
    void cResourceManager::getTextureFile(std::string& name)
    {
        m_textureTable.getTextureFile(name, getDisplayScale());
    }

    bool cResourceManager::hasTextureEntry(const std::string& name)
    {
        return m_textureTable.hasTextureEntry(name);
    }

    void cResourceManager::getTextureRect(const std::string& name, cRect& rect)
    {
        m_textureTable.getTextureRect(name, rect, getDisplayScale());
    }

    void cResourceManager::getFontFile(const std::string& name, std::string& font)
    {
        m_textureTable.getFontFile(name, font, getDisplayScale());
    }
}
