// The atlases and the texture table: which texture file and which rectangle a logical texture
// name stands for. Read once from "atlases.xml" and "textures.xml"; needs no graphics device.
#pragma once

#include "rect.h"
#include "vector2.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;

    // Where a sub-texture lies inside its atlas texture.
    struct sSubTextureInfo
    {
        int32_t atlasIndex = 0;
        cVector2 pos;
        cVector2 size;
    };

    // One logical name of the texture table: a normal and a high-resolution choice.
    struct sTextureEntry
    {
        std::string texture1;
        std::string texture2;
        cRect rect1;
        cRect rect2;
        std::string font1;
        std::string font2;
    };

    class cTextureTable
    {
    public:
        // The document of a file name (never null); the manager passes its getXML.
        using DocumentSource = std::function<iXML*(const std::string& name)>;

        // Reads the atlas list and every map it names, in order; the first entry of a name wins.
        void readAtlases(iXML& atlases, const DocumentSource& documents);
        // Reads the texture table; the last element of a name wins.
        void readTextureTable(iXML& table);
        // Forgets every atlas, sub-texture and table entry.
        void clear();

        // High resolution is a display scale above 1.9.
        static bool isHighResolution(float scale);

        // Replaces the name by its table texture file for that scale, or leaves it.
        void getTextureFile(std::string& name, float scale) const;
        // True when the table has the name exactly as passed.
        bool hasTextureEntry(const std::string& name) const;
        // Fills the rectangle that goes with the chosen table texture file, or leaves it.
        void getTextureRect(const std::string& name, cRect& rect, float scale) const;
        // Fills the table font file for that scale, or leaves it.
        void getFontFile(const std::string& name, std::string& font, float scale) const;

        // True when the lower-cased name is an atlas entry.
        bool isSubTexture(const std::string& name) const;
        // The record of the lower-cased name, or null.
        const sSubTextureInfo* findSubTexture(const std::string& name) const;
        // True when one atlas texture file equals the name exactly.
        bool isAtlasFile(const std::string& name) const;
        // The atlas texture file of an index ("" outside the list).
        const std::string& getAtlasName(int32_t index) const;

        // Takes a lower-cased name through the table and the atlases to the texture file it ends
        // at, following atlas files that are themselves sub-textures; throughAtlas tells whether
        // an atlas was reached. False when the chain comes back to a name it has passed (a
        // cycle): the name is then the one where the cycle closed.
        bool resolve(std::string& key, float scale, bool& throughAtlas) const;

        // Every atlas texture file, by atlas index.
        const std::vector<std::string>& getAtlasNames() const { return m_atlas_names; }

    private:
        std::vector<std::string> m_atlas_names;
        std::map<std::string, sSubTextureInfo> m_subTextures;
        std::map<std::string, sTextureEntry> m_textureEntries;
    };
}
