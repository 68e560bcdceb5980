// The registry that shares resources by lower-cased name and counts their uses, with the texture
// table and the atlases, device-reset operations, resource lists and the resource log.
//
// Each kind's getter is defined beside its kind: getXML in resourcemanager_xml.cpp, getTexture in
// resourcemanager_texture.cpp,
// getFont/getShader/getMesh/getAnimation in resourcemanager_font/_shader/_mesh/_animation.cpp,
// getSound in resourcemanager_sound.cpp.
#pragma once

#include "file/resourcekey.h"
#include "file/resourceregistry.h"
#include "graphics/drawsources.h"
#include "resource/texturetable.h"
#include "singleton.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine
{
    class iResource;
    class iXML;
    class cXML;
    class cTexture;
    class cFont;
    class cShader;
    class cSoundResource;
    class cAnimation;
    class iMesh;

    // The function restoreAll hands the restoring over to.
    using RestoreCallback = void (*)();

    // The files layer's registry (getXML, forgetResource, removeResource, releaseResource), the
    // graphics device's source of textures and fonts (getDrawTexture, getDrawFont and their
    // releases), and the rest.
    class iResourceManager : public cSingleton<iResourceManager>, public iResourceRegistry, public iDrawSources
    {
    public:
        ~iResourceManager() override = default;

        using cSingleton<iResourceManager>::getInstance;

        // Does nothing.
        virtual void update() {}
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

        // The texture of a name after the texture table and the atlases (an atlas texture for a
        // sub-texture name, a web texture for a web address); never null.
        virtual cTexture* getTexture(const std::string& name) = 0;
        // The font of a name; never null.
        virtual cFont* getFont(const std::string& name) = 0;
        // The vertex shader of a name (a device resource); never null.
        virtual cShader* getShader(const std::string& name) = 0;
        // The sound of a name; never null.
        virtual cSoundResource* getSound(const std::string& name) = 0;
        // The mesh of a name (a device resource); throws the mesh reader's text on a bad file.
        virtual iMesh* getMesh(const std::string& name) = 0;
        // The animation of a name; never null.
        virtual cAnimation* getAnimation(const std::string& name) = 0;
        // The texture files a set of names resolves to; nothing is loaded.
        virtual std::set<std::string> getTextureFiles(const std::set<std::string>& names) = 0;
        // False for null, otherwise the texture's atlas flag.
        virtual bool isAtlasTexture(cTexture* texture) = 0;
        // True when one atlas texture file equals the name exactly.
        virtual bool isAtlasFile(const std::string& name) = 0;
        // True when the resource's name is an atlas entry.
        virtual bool isSubTextureResource(iResource* resource) = 0;
        // True when the lower-cased name is an atlas entry.
        virtual bool isSubTexture(const std::string& name) = 0;
        // The atlas record of a name; a zero record (and an assertion) for a name without one.
        virtual const sSubTextureInfo& getSubTexture(const std::string& name) = 0;
        // Replaces the name by its texture-table file for the display scale, or leaves it.
        virtual void getTextureFile(std::string& name) = 0;
        // True when the texture table has the name exactly as passed.
        virtual bool hasTextureEntry(const std::string& name) = 0;
        // Fills the texture-table rectangle of a name for the display scale, or leaves it.
        virtual void getTextureRect(const std::string& name, cRect& rect) = 0;
        // Fills the texture-table font file of a name for the display scale, or leaves it.
        virtual void getFontFile(const std::string& name, std::string& font) = 0;

        // Deletes the sound resources among the registered ones.
        virtual void deleteSounds() = 0;
        // Frees the graphics-device objects of every device resource.
        virtual void invalidateAll() = 0;
        // Hands the restoring to the restore callback, or restores every device resource.
        virtual void restoreAll() = 0;
        // Invalidates and at once restores every registered texture.
        virtual void reloadTextures() = 0;
        // Writes the registry as a UTF-16 XML log file into the user folder.
        virtual void writeResourceLog(const std::string& fileName) = 0;
        // Loads the resources that the children [first, last) of the list name, leaving each
        // with the use count it had before.
        virtual void loadResourceList(iXML* list, uint32_t first, uint32_t last) = 0;
        // Sets the function restoreAll calls instead of restoring (null: none).
        virtual void setRestoreCallback(RestoreCallback callback) = 0;
    };

    // Lists every registered texture with its size and use count, and the total, on the debug trace.
    void logLoadedTextures();

    class cResourceManager : public iResourceManager
    {
    public:
        // Reads the atlases and the texture table.
        cResourceManager();
        // Deletes what is still registered, smallest key first.
        ~cResourceManager() override;

        // The registered document of a name with one more use, or the file read afresh and
        // registered. A file whose bytes equal those of a document read before in this manager's
        // life is not parsed again: its document is a copy of that read (see m_parsedDocuments).
        iXML* getXML(const std::string& name) override;
        void forgetResource(const std::string& name) override;
        void removeResource(iResource* resource) override;
        const std::string& getResourceName(iResource* resource) override;
        void deleteUnused() override;
        void purgeUnused() override;
        void getResourceNames(std::set<std::string>& out) override;
        iResource* getResource(const std::string& name) override;
        void releaseResource(const std::string& name) override;

        cTexture* getTexture(const std::string& name) override;
        std::set<std::string> getTextureFiles(const std::set<std::string>& names) override;
        bool isAtlasTexture(cTexture* texture) override;
        bool isAtlasFile(const std::string& name) override;
        bool isSubTextureResource(iResource* resource) override;
        bool isSubTexture(const std::string& name) override;
        const sSubTextureInfo& getSubTexture(const std::string& name) override;
        void getTextureFile(std::string& name) override;
        bool hasTextureEntry(const std::string& name) override;
        void getTextureRect(const std::string& name, cRect& rect) override;
        void getFontFile(const std::string& name, std::string& font) override;

        void deleteSounds() override;
        void invalidateAll() override;
        void restoreAll() override;
        void reloadTextures() override;
        void writeResourceLog(const std::string& fileName) override;
        void loadResourceList(iXML* list, uint32_t first, uint32_t last) override;
        void setRestoreCallback(RestoreCallback callback) override;

        cFont* getFont(const std::string& name) override;
        iDrawTexture* getDrawTexture(const std::string& name) override;
        iDrawFont* getDrawFont(const std::string& name) override;
        void releaseDrawTexture(iDrawTexture* texture) override;
        void releaseDrawFont(iDrawFont* font) override;
        cShader* getShader(const std::string& name) override;
        cSoundResource* getSound(const std::string& name) override;
        iMesh* getMesh(const std::string& name) override;
        cAnimation* getAnimation(const std::string& name) override;

        // The live manager as this class, or null (none, or another implementation).
        static cResourceManager* getInstance() { return dynamic_cast<cResourceManager*>(iResourceManager::getInstance()); }

        // The resource registered under exactly this key (no lower-casing), or null.
        iResource* findResource(const std::string& key) const;

        // The registry key of a name: ASCII letters lower-cased, nothing else changed.
        static std::string makeKey(const std::string& name) { return makeResourceKey(name); }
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
        // Reads "atlases.xml" and "textures.xml" through getXML (the constructor does this).
        void readTextureTables();
        // The display scale of the graphics device; 1 without one.
        static float getDisplayScale();
        // The texture of a resolved key or of a web address as written, registered under the
        // lower-cased name and entered into the device resources.
        cTexture* acquireTexture(const std::string& name);
        // A new document of a registry key read from its file: a copy of a kept parse of the
        // same bytes when there is one, else parsed, and kept when it may be.
        cXML* readDocument(const std::string& key);

        // A parse kept with the bytes it came from: the tree as the read left it and, when the
        // read failed, its error text without the file name.
        struct sParsedDocument
        {
            std::vector<uint8_t> bytes;
            std::unique_ptr<cXML> tree;
            bool failed = false;
            std::string error;
        };
        // Readers release a document and read the same file again, several readers read one
        // file, and equal files hold equal documents: a read of bytes met before copies its tree
        // instead of parsing. Only documents that copy from no other document are kept (theirs
        // depends on more than their bytes); a changed file has other bytes and is parsed. The
        // newest first, at most kParsedDocumentsMax of at most kParsedBytesMax bytes in all, so
        // memory stays bounded over the manager's life.
        std::list<sParsedDocument> m_parsedDocuments;
        size_t m_parsedBytes = 0;
        static constexpr size_t kParsedDocumentsMax = 16;
        static constexpr size_t kParsedBytesMax = 1024 * 1024;

        cTextureTable m_textureTable;
        RestoreCallback m_restoreCallback = nullptr;
        std::map<std::string, iResource*> m_resources;
        std::map<iResource*, std::string> m_resourceNames;

        static inline uint32_t s_xmlCreated = 0;
        static inline uint32_t s_xmlMilliseconds = 0;
    };
}
