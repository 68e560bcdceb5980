// Fuzzes the atlas list, the atlas maps and the texture table read from arbitrary documents, then
// resolves names through them. The input is split at zero bytes: the atlas list, the texture
// table, then the maps, handed out in the order the atlas list asks for them.
#include "resource/texturetable.h"

#include "xml/xml.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    while (parts.size() < 3)
        parts.emplace_back();

    std::vector<std::unique_ptr<Engine::cXML>> documents;
    for (const std::string& part : parts)
        documents.push_back(std::make_unique<Engine::cXML>(part.data(), part.size()));

    Engine::cTextureTable table;
    size_t nextMap = 2;
    std::vector<std::string> mapNames;
    table.readAtlases(*documents[0], [&](const std::string& name) -> Engine::iXML* {
        mapNames.push_back(name);
        Engine::iXML* map = documents[nextMap].get();
        nextMap = nextMap + 1 < documents.size() ? nextMap + 1 : 2;
        return map;
    });
    table.readTextureTable(*documents[1]);

    std::vector<std::string> names = {"a.png", "ui/ok.png", "button", "", "http://host/a.png"};
    for (const std::string& atlas : table.getAtlasNames())
        names.push_back(atlas);
    names.insert(names.end(), mapNames.begin(), mapNames.end());
    for (const std::string& name : names)
        for (float scale : {1.0f, 1.9f, 2.0f})
        {
            std::string key = name;
            bool throughAtlas = false;
            // A chain that ends must end at no sub-texture.
            if (table.resolve(key, scale, throughAtlas) && table.isSubTexture(key))
                std::abort();
            Engine::cRect rect;
            table.getTextureRect(name, rect, scale);
            std::string font;
            table.getFontFile(name, font, scale);
            if (const Engine::sSubTextureInfo* info = table.findSubTexture(name))
                (void)table.getAtlasName(info->atlasIndex);
            (void)table.isAtlasFile(name);
            (void)table.hasTextureEntry(name);
        }
    return 0;
}
