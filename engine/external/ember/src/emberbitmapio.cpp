// The bitmap decoder: whole-file loading, TGA decoding (uncompressed and run-length, true-colour,
// grey and colour-mapped) and the hand-over of every other format to the engine's image decoder.
#include "ember/emberbitmapio.h"

#include "ember/emberexception.h"

#include "image/imagedecode.h"

#include <algorithm>
#include <cstring>

namespace EmberParticles
{
    namespace
    {
        constexpr int kTgaHeaderSize = 18;
        // An 8-bit pixel can index no more entries than this.
        constexpr int kMaxColourMapEntries = 256;

        // Holds the raw bytes and puts the fields together from single bytes, so alignment and
        // padding play no part.
        struct CTgaHeader
        {
            uint8_t bytes[kTgaHeaderSize];

            int IdLength() const { return bytes[0]; }
            int ImageType() const { return bytes[2]; }
            // The low byte comes first: 0x00 followed by 0x01 gives 256.
            int ColourMapLength() const { return bytes[5] | bytes[6] << 8; }
            int ColourMapEntrySize() const { return bytes[7]; }
            // The signed 16-bit cast turns sizes from 32768 up into negative numbers, which
            // IsSupported then refuses.
            int Width() const { return static_cast<int16_t>(bytes[12] | bytes[13] << 8); }
            int Height() const { return static_cast<int16_t>(bytes[14] | bytes[15] << 8); }
            int BitsPerPixel() const { return bytes[16]; }
            bool RightToLeft() const { return (bytes[17] & 0x10) != 0; }
            bool TopFirst() const { return (bytes[17] & 0x20) != 0; }
            bool RunLength() const { return (ImageType() & 8) != 0; }
            // The run-length bit is masked off before the comparison, so types 3 and 11 both count
            // as grey.
            bool Grey() const { return BitsPerPixel() == 8 && (ImageType() & ~8) == 3; }
            // An 8-bit image that is not grey is taken as colour-mapped whatever its type says,
            // and DecodeTga then expects a map.
            bool ColourMapped() const { return BitsPerPixel() == 8 && !Grey(); }

            // TGA has no signature at its start, so this test of depth and size is also how IsTga
            // recognises the format. The image type is not considered.
            bool IsSupported() const
            {
                const int bits = BitsPerPixel();
                return (bits == 8 || bits == 16 || bits == 24 || bits == 32) && Width() > 0 && Height() > 0;
            }
        };

        // Nothing is masked, so the components must already lie within 0 to 255. Blue 0, green 0,
        // red 255 and alpha 255 give 0xFFFF0000.
        uint32_t Pack(uint32_t blue, uint32_t green, uint32_t red, uint32_t alpha)
        {
            return alpha << 24 | red << 16 | green << 8 | blue;
        }

        // Five bits each of blue, green and red; bit 15 is not alpha here.
        uint32_t From16(const uint8_t* b, uint8_t defaultAlpha)
        {
            const uint32_t v = b[0] | b[1] << 8;
            // The shift by 3 moves a five-bit value to the top of its byte, so 31 becomes 248.
            return Pack((v & 31) << 3, ((v >> 5) & 31) << 3, ((v >> 10) & 31) << 3, defaultAlpha);
        }

        // Reads pixels in file order, one packet header at a time for run-length images.
        class CTgaReader
        {
        public:
            // Keeps references to the file and the header, so both must outlive the reader. The
            // header must have passed IsSupported, which makes a pixel 1 to 4 bytes.
            CTgaReader(CBitmapIO::CFile& file, const CTgaHeader& header, uint8_t defaultAlpha)
                : m_file(file), m_header(header), m_bytesPerPixel(header.BitsPerPixel() / 8), m_defaultAlpha(defaultAlpha)
            {
            }

            // Has to run before the pixels of a colour-mapped image are read, because the map lies
            // ahead of them and m_mapLength bounds the later lookups.
            bool ReadColourMap()
            {
                m_mapLength = m_header.ColourMapLength();
                if (m_mapLength > kMaxColourMapEntries)
                    return false;
                const int entrySize = m_header.ColourMapEntrySize();
                if (entrySize != 15 && entrySize != 16 && entrySize != 24 && entrySize != 32)
                    return false;
                // Rounds up to whole bytes: 15 and 16 bits give 2, 24 gives 3 and 32 gives 4, so
                // an entry fits in b.
                const int entryBytes = (entrySize + 1) / 8;
                for (int i = 0; i < m_mapLength; ++i)
                {
                    uint8_t b[4];
                    if (m_file.Read(b, entryBytes) != entryBytes)
                        return false;
                    if (entryBytes == 2)
                        m_map[i] = From16(b, m_defaultAlpha);
                    else
                        m_map[i] = Pack(b[0], b[1], b[2], entryBytes == 4 ? b[3] : m_defaultAlpha);
                }
                return true;
            }

            // The next pixel as 0xAARRGGBB; false for a short file or a colour index off the map.
            bool Next(uint32_t& pixel)
            {
                if (m_header.RunLength())
                {
                    if (m_packetLeft == 0)
                    {
                        uint8_t h;
                        if (m_file.Read(&h, 1) != 1)
                            return false;
                        m_inRun = h >= 128;
                        // Headers 0 to 127 announce 1 to 128 separate pixels, and 128 to 255 a run
                        // of 1 to 128 equal ones. A header of 130 is a run of 3.
                        m_packetLeft = m_inRun ? h - 127 : h + 1;
                        // A run stores its pixel once, right after the header, and it is kept for
                        // the calls that follow.
                        if (m_inRun && !ReadPixel(m_runPixel))
                            return false;
                    }
                    // The count lives in the reader, so a packet may continue past the end of a
                    // row.
                    --m_packetLeft;
                    if (m_inRun)
                    {
                        pixel = m_runPixel;
                        return true;
                    }
                }
                return ReadPixel(pixel);
            }

            // The fewest bytes that can still hold count pixels.
            int64_t MinimumBytes(int64_t count) const
            {
                // A packet covers at most 128 pixels and needs its header and one pixel. For 300
                // pixels of 3 bytes that is 3 packets of 4 bytes, 12 in all.
                if (m_header.RunLength())
                    return (count + 127) / 128 * (1 + m_bytesPerPixel);
                return count * m_bytesPerPixel;
            }

        private:
            bool ReadPixel(uint32_t& pixel)
            {
                uint8_t b[4];
                if (m_file.Read(b, m_bytesPerPixel) != m_bytesPerPixel)
                    return false;
                switch (m_bytesPerPixel)
                {
                case 4:
                    pixel = Pack(b[0], b[1], b[2], b[3]);
                    return true;
                case 3:
                    pixel = Pack(b[0], b[1], b[2], m_defaultAlpha);
                    return true;
                case 2:
                    pixel = From16(b, m_defaultAlpha);
                    return true;
                default:
                    if (m_header.Grey())
                    {
                        // With a default alpha of 0 the alpha follows the brightness; with 255 the
                        // pixel is opaque.
                        pixel = Pack(b[0], b[0], b[0], b[0] | m_defaultAlpha);
                        return true;
                    }
                    // An index past the entries read would pick a zeroed slot, so it ends the
                    // decoding instead.
                    if (b[0] >= m_mapLength)
                        return false;
                    pixel = m_map[b[0]];
                    return true;
                }
            }

            CBitmapIO::CFile& m_file;
            const CTgaHeader& m_header;
            const int m_bytesPerPixel;
            const uint8_t m_defaultAlpha;
            uint32_t m_map[kMaxColourMapEntries] = {};
            int m_mapLength = 0;
            int m_packetLeft = 0;
            bool m_inRun = false;
            uint32_t m_runPixel = 0;
        };

        bool ReadHeader(CBitmapIO::CFile& file, CTgaHeader& header)
        {
            return file.Read(header.bytes, kTgaHeaderSize) == kTgaHeaderSize;
        }
    }

    // Data that cannot be decoded gives false, while a file that delivers fewer bytes than its
    // size throws. The default alpha goes to the TGA decoder and not to the other one.
    bool CBitmapIO::Load(CFile& file, uint8_t defaultAlpha)
    {
        // Emptied first, so a failed load leaves no earlier image behind.
        Clear();
        const int32_t size = std::max(file.GetSize(), 0);
        std::vector<uint8_t> buffer(static_cast<size_t>(size));
        if (size > 0 && file.Read(buffer.data(), size) != size)
            throw CEmberException("Error to read ember image file");
        CMemoryFile memory(buffer.data(), size);
        if (IsTga(memory))
            return DecodeTga(memory, defaultAlpha);
        ::Engine::sDecodedImage image;
        // The pixel data must be exactly 4 bytes per pixel, or the memcpy below would not match
        // the array sized from width and height.
        if (!::Engine::decodeMngImage(buffer.data(), buffer.size(), image) ||
            image.m_format != ::Engine::eImagePixelFormat::kA8R8G8B8 ||
            image.m_pixels.size() != size_t(image.m_width) * image.m_height * 4)
            return false;
        m_width = static_cast<int32_t>(image.m_width);
        m_height = static_cast<int32_t>(image.m_height);
        m_pixels.resize(size_t(image.m_width) * image.m_height);
        std::memcpy(m_pixels.data(), image.m_pixels.data(), image.m_pixels.size());
        return true;
    }

    bool CBitmapIO::Load(FILE* pStream, uint8_t defaultAlpha)
    {
        CStdioFile file(pStream);
        return Load(file, defaultAlpha);
    }

    bool CBitmapIO::Load(const void* pData, int32_t nSize, uint8_t defaultAlpha)
    {
        // Loading only reads: the memory file never writes into the caller's bytes.
        CMemoryFile file(const_cast<void*>(pData), nSize);
        return Load(file, defaultAlpha);
    }

    // Puts the file position back after the test, because DecodeTga reads the same header again.
    bool CBitmapIO::IsTga(CFile& file)
    {
        const int32_t position = file.Tell();
        CTgaHeader header;
        const bool tga = ReadHeader(file, header) && header.IsSupported();
        file.Seek(position, 0);
        return tga;
    }

    bool CBitmapIO::DecodeTga(CFile& file, uint8_t defaultAlpha)
    {
        Clear();
        CTgaHeader header;
        if (!ReadHeader(file, header) || !header.IsSupported())
            return false;
        const int width = header.Width(), height = header.Height();
        // Bounds the pixel array before anything is sized from the header.
        if (width > int(::Engine::kMaxImageDimension) || height > int(::Engine::kMaxImageDimension))
            return false;
        file.Seek(header.IdLength(), 1);
        CTgaReader reader(file, header, defaultAlpha);
        if (header.ColourMapped() && !reader.ReadColourMap())
            return false;
        const int64_t count = int64_t(width) * height;
        // Refuses a header that promises more pixels than the remaining bytes could hold, before
        // memory is taken for them. Run-length data may pass and still end early, so Next is
        // checked as well.
        if (int64_t(file.GetSize()) - file.Tell() < reader.MinimumBytes(count))
            return false;

        // Decoded into a local array that is moved over at the end, so a failure half way leaves
        // the object empty.
        std::vector<uint32_t> pixels(static_cast<size_t>(count));
        for (int row = 0; row < height; ++row)
        {
            uint32_t* line = pixels.data() + size_t(header.TopFirst() ? row : height - 1 - row) * width;
            for (int col = 0; col < width; ++col)
                if (!reader.Next(line[header.RightToLeft() ? width - 1 - col : col]))
                    return false;
        }
        m_width = width;
        m_height = height;
        m_pixels = std::move(pixels);
        return true;
    }

    void CBitmapIO::Clear()
    {
        m_pixels.clear();
        // On its own, clear would keep the capacity allocated.
        m_pixels.shrink_to_fit();
        m_width = m_height = 0;
    }

    namespace
    {
        // The order is the numbering: a kind is the index here plus 1, and 0 means unknown. Both
        // functions below have the count of six written in, so they must change with the list.
        const char* const kImageKindNames[] = {"jpg", "j2k", "tga", "dds", "psd", "png"};
    }

    // The comparison is exact, so tga gives 3 while TGA in capitals gives 0.
    int ImageKindFromName(const char* name)
    {
        if (!name)
            return 0;
        for (int i = 0; i < 6; ++i)
            if (std::strcmp(name, kImageKindNames[i]) == 0)
                return i + 1;
        return 0;
    }

    // Reverses ImageKindFromName: 3 gives tga, while 0 or 7 gives null.
    const char* ImageKindName(int kind)
    {
        return kind >= 1 && kind <= 6 ? kImageKindNames[kind - 1] : nullptr;
    }
}
