// The resource log file (the registry as UTF-16 XML in the user folder) and the list of loaded
// textures on the debug trace.
#include "resource/resourcemanager.h"

#include "debug.h"
#include "file/filemanager.h"
#include "file/ifile.h"
#include "resource/texture.h"

#include <memory>
#include <vector>

namespace Engine
{
    namespace
    {
        // Reports on the registry in two ways without taking or dropping a use. writeResourceLog
        // builds the whole document in memory as 16-bit units through appendUnits, then splits
        // them into bytes and writes them in one call. logLoadedTextures copies the names into a
        // set and looks each one up again, keeping only textures.
        void appendUnits(std::vector<uint16_t>& units, const std::string& text)
        {
            // Each byte widened to one unit, as the registry keys are written.
            for (unsigned char c : text)
                units.push_back(c);
        }
    }

    void cResourceManager::writeResourceLog(const std::string& fileName)
    {
        std::vector<uint16_t> units;
        appendUnits(units, "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ResourceLog>\n");
        for (const auto& entry : m_resources)
        {
            appendUnits(units, "<Tag Path=\"");
            appendUnits(units, entry.first);
            // The kind is written as its number, the same form loadResourceList reads from a
            // "Type" attribute.
            appendUnits(units, "\" Type=\"" + std::to_string(entry.second->getType()) + "\" />\n");
        }
        appendUnits(units, "</ResourceLog>");

        iFileManager* files = iFileManager::getInstance();
        if (!files)
            return;
        std::unique_ptr<iFile> file(files->createFile(fileName, true));
        if (!file)
            return;
        // Little-endian units whatever the machine.
        std::vector<uint8_t> bytes;
        bytes.reserve(units.size() * 2);
        for (uint16_t unit : units)
        {
            // Low byte first: the unit 0x003C for '<' becomes 3C 00.
            bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
        file->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        file->close();
    }

    void logLoadedTextures()
    {
        debugLogString("-----------------Loaded textures: ----------------");
        cResourceManager* manager = cResourceManager::getInstance();
        uint32_t total = 0;
        if (manager)
        {
            std::set<std::string> names;
            manager->getResourceNames(names);
            for (const std::string& name : names)
            {
                // findResource adds no use, so the count printed below is the one the holders
                // made.
                iResource* resource = manager->findResource(name);
                if (!resource || resource->getType() != kResourceTexture)
                    continue;
                auto* texture = static_cast<cTexture*>(resource);
                // Integer division rounds down, so 1536 bytes print as 1kb.
                debugLog("%s [%dx%d] %dkb using=%d", texture->getName().c_str(), texture->getTextureWidth(),
                         texture->getTextureHeight(), texture->getPotSize() / 1024, texture->getUseCount());
                // Bytes are summed rather than the rounded sizes, so the rounding does not build
                // up: two textures of 1536 bytes total 3Kb, not 2.
                total += static_cast<uint32_t>(texture->getPotSize());
            }
        }
        debugLog("--------- %dKb ---- %d Mb ------------------", static_cast<int>(total / 1024), static_cast<int>(total / 1048576));
    }
}
