// The texture resource: files read whole, decoded by the graphics device's resource creator, and
// the surface's bytes kept in the graphics device's texture-memory count.
#include "resource/texture.h"

#include "debug.h"
#include "file/filemanager.h"
#include "file/ifile.h"
#include "file/wholefile.h"
#include "graphics/graphics.h"

#include <exception>
#include <vector>

namespace Engine
{
    namespace
    {
        // The graphics device that keeps the texture-memory count, or null. Reached through its
        // interfaces only: the resource code does not depend on the device's class.
        iGraphics* countingGraphics()
        {
            iGraphResourceCreator* creator = iGraphResourceCreator::getInstance();
            iGraphics* graphics = iGraphics::getInstance();
            // Without either singleton nothing is counted, and callers must take null as "no count
            // to keep".
            if (!creator || !graphics)
                return nullptr;
            // Only the graphics device is both; make sure both singletons are that one object.
            return dynamic_cast<iGraphics*>(creator) == graphics ? graphics : nullptr;
        }

        // Counts four bytes for each pixel whatever the surface's real format: 256x128 gives
        // 131072 bytes, or 128 kb. Adding and subtracting both use this figure, so the count
        // balances.
        uint32_t textureBytes(int width, int height)
        {
            return static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4u;
        }
    }

    // Rounds up to a power of two: 100 gives 128, 128 stays 128, and both 0 and 1 give 1.
    uint32_t nextPowerOfTwo(uint32_t n)
    {
        if (n <= 1)
            return 1;
        uint32_t power = 1;
        // The upper bound ends the loop at the highest 32-bit power. One more shift would turn the
        // power into 0, which stays below n for ever.
        while (power < n && power < 0x80000000u)
            power <<= 1;
        return power;
    }

    cTexture::cTexture(const std::string& name) : cResource(name)
    {
        loadFromFile(name);
    }

    // Takes ownership of a surface made elsewhere, under an empty resource name; the size fields
    // are not read from it.
    cTexture::cTexture(std::unique_ptr<iTexture> texture) : cResource(std::string()), m_texture(std::move(texture))
    {
    }

    cTexture::cTexture(const std::shared_ptr<uint8_t[]>& bytes, uint32_t size) : cResource(std::string())
    {
        loadFromMemory(bytes, size);
    }

    cTexture::~cTexture()
    {
        // Dropping resets only the surface, so the size fields still hold the last dimensions for
        // the log line.
        dropTexture();
        debugLog("UnLoaded texture '%s' [%dx%d]=%dkb", getName().c_str(), m_texture_width, m_texture_height,
                 static_cast<int>(textureBytes(m_texture_width, m_texture_height) / 1024));
    }

    // Takes the surface's bytes out of the count and then frees it. The size fields must still be
    // those of the load that added the bytes. A second call finds no surface and changes nothing.
    void cTexture::dropTexture()
    {
        if (!m_texture)
            return;
        // Only what this texture added comes out: an invalidated texture has nothing counted.
        if (iGraphics* graphics = countingGraphics())
            graphics->subTextureMemory(textureBytes(m_texture_width, m_texture_height));
        m_texture.reset();
    }

    void cTexture::invalidate()
    {
        dropTexture();
    }

    void cTexture::restore()
    {
        // Reads the file again under the resource's name; loadFromFile returns at once for an
        // empty name, so such a texture stays empty.
        loadFromFile(getName());
    }

    void cTexture::loadFromFile(const std::string& name)
    {
        iFileManager* files = iFileManager::getInstance();
        if (name.empty() || !files)
            return;
        std::unique_ptr<iFile> file(files->openFile(name));
        if (!file)
            return;
        std::vector<uint8_t> bytes;
        const bool whole = readWholeFile(*file, bytes);
        file->close();
        file.reset();
        if (!whole)
        {
            debugLog("Texture '%s' could not be read whole", name.c_str());
            return;
        }

        // At least one byte is allocated for an empty file; loadFromMemory then refuses the size
        // 0.
        std::shared_ptr<uint8_t[]> buffer(new uint8_t[bytes.size() ? bytes.size() : 1]);
        std::copy(bytes.begin(), bytes.end(), buffer.get());
        iGraphics* graphics = countingGraphics();
        // The logged size is the change in the device's count around the load: a new 256x256
        // surface adds 262144 bytes and logs 256kb. Without a counting device both readings are 0.
        const uint32_t before = graphics ? graphics->getTextureMemory() : 0;
        loadFromMemory(buffer, static_cast<uint32_t>(bytes.size()));
        const uint32_t after = graphics ? graphics->getTextureMemory() : 0;
        debugLog("Loaded texture '%s' [%dx%d]=%dkb", name.c_str(), m_texture_width, m_texture_height,
                 static_cast<int>((after - before) >> 10));
    }

    void cTexture::loadFromMemory(const std::shared_ptr<uint8_t[]>& bytes, uint32_t size)
    {
        // The old surface goes first, while the size fields still describe it. A load that fails
        // after this point leaves the texture empty, not with its former picture.
        dropTexture();
        iGraphResourceCreator* creator = iGraphResourceCreator::getInstance();
        if (!creator || !bytes || size == 0)
            return;

        std::unique_ptr<iTexture> made;
        sImageSize image;
        try
        {
            // Decodes into a local pointer, so m_texture is set only once there is a whole
            // surface.
            creator->createTexture(bytes.get(), size, made, ePool::kManaged, image, 0, 0);
        }
        catch (const std::exception& error)
        {
            // A damaged picture must cost the game a texture, never its life.
            debugLog("Texture '%s' could not be decoded: %s", getName().c_str(), error.what());
            // Discards whatever the creator may have stored before it threw, so the check below
            // sees a failure.
            made.reset();
        }
        if (!made)
            return;

        m_texture = std::move(made);
        const uint32_t width = m_texture->getWidth();
        const uint32_t height = m_texture->getHeight();
        m_texture_width = static_cast<int>(width);
        m_texture_height = static_cast<int>(height);
        m_image_width = static_cast<int>(image.m_width);
        m_image_height = static_cast<int>(image.m_height);
        // The surface may be larger than the picture. A 100x60 picture on a 128x64 surface gives
        // the ratios 0.78125 and 0.9375, and a half texel across of 0.5/128 = 0.00390625. The zero
        // checks avoid a division by zero.
        m_width_ratio = width ? static_cast<float>(image.m_width) / static_cast<float>(width) : 1.0f;
        m_height_ratio = height ? static_cast<float>(image.m_height) / static_cast<float>(height) : 1.0f;
        m_half_texel_u = width ? 0.5f / static_cast<float>(width) : 0.0f;
        m_half_texel_v = height ? 0.5f / static_cast<float>(height) : 0.0f;
        // Counted only now that the size fields are set, since dropTexture later subtracts the
        // amount computed from the same fields.
        if (iGraphics* graphics = countingGraphics())
            graphics->addTextureMemory(textureBytes(m_texture_width, m_texture_height));
        // The bytes the surface would take with each side rounded up: 100x60 counts as 128*64*4 =
        // 32768.
        m_pot_size = static_cast<int>(nextPowerOfTwo(width) * nextPowerOfTwo(height) * 4u);
    }

    // Gives the part of the surface the picture covers, as texture coordinates of its far corner.
    void cTexture::getUsedFraction(float& u, float& v) const
    {
        u = m_width_ratio;
        v = m_height_ratio;
    }
}
