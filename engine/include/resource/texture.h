// The texture resource: one device texture made from an image file (RAW, JPEG or PNG, told
// apart by content), its picture and surface sizes, and its share of the texture-memory count.
#pragma once

#include "file/resource.h"
#include "graphics/drawsources.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine
{
    class iTexture;

    // 1 for 0 and 1, else the smallest power of two not below n.
    uint32_t nextPowerOfTwo(uint32_t n);

    class cTexture : public cResource, public iDrawTexture
    {
    public:
        // Named after a file and filled from it; stays empty when it is missing or unreadable.
        explicit cTexture(const std::string& name);
        // Takes over a device texture; no name, sizes 0, ratios 1.
        explicit cTexture(std::unique_ptr<iTexture> texture);
        // Filled from encoded bytes; no name.
        cTexture(const std::shared_ptr<uint8_t[]>& bytes, uint32_t size);
        // Takes its bytes out of the texture-memory count and frees the device texture.
        ~cTexture() override;

        int getType() const override { return kResourceTexture; }
        // Frees the device texture and takes its bytes out of the count.
        void invalidate() override;
        // Fills the texture again from the file of its name.
        void restore() override;

        // Fills the texture from the file of a name; a missing file leaves it as it is.
        void loadFromFile(const std::string& name);
        // Fills the texture from encoded bytes; content no decoder reads leaves it empty.
        void loadFromMemory(const std::shared_ptr<uint8_t[]>& bytes, uint32_t size);

        iTexture* getDeviceTexture() const override { return m_texture.get(); }
        void getUsedFraction(float& u, float& v) const override;

        // True while the texture holds no device texture.
        bool isEmpty() const { return !m_texture; }
        // The atlas flag: set when the texture is handed out for a sub-texture name.
        bool isAtlas() const { return m_is_atlas; }
        // Marks the texture as the page of an atlas.
        void setAtlas(bool atlas) { m_is_atlas = atlas; }

        // Picture width over surface width (1 while empty).
        float getWidthRatio() const { return m_width_ratio; }
        // Picture height over surface height (1 while empty).
        float getHeightRatio() const { return m_height_ratio; }
        // Half a texel of the surface, horizontally.
        float getHalfTexelU() const { return m_half_texel_u; }
        // Half a texel of the surface, vertically.
        float getHalfTexelV() const { return m_half_texel_v; }
        // The surface's width as the device made it.
        int getTextureWidth() const { return m_texture_width; }
        // The surface's height as the device made it.
        int getTextureHeight() const { return m_texture_height; }
        // The decoded picture's width.
        int getImageWidth() const { return m_image_width; }
        // The decoded picture's height.
        int getImageHeight() const { return m_image_height; }
        // Power-of-two width x height x 4 of the surface.
        int getPotSize() const { return m_pot_size; }

    private:
        // Frees the device texture and takes its bytes out of the count.
        void dropTexture();

        std::unique_ptr<iTexture> m_texture;
        float m_width_ratio = 1.0f;
        float m_height_ratio = 1.0f;
        float m_half_texel_u = 0.0f;
        float m_half_texel_v = 0.0f;
        int m_texture_width = 0;
        int m_texture_height = 0;
        int m_image_width = 0;
        int m_image_height = 0;
        int m_pot_size = 0;
        bool m_is_atlas = false;
    };
}
