// Decoding of the images inside particle files into 32-bit pixels: Truevision TGA here, every
// other format through the engine's PNG/MNG/JNG decoder. Pixels are delivered as the texture
// copy wants them: bytes blue, green, red, alpha (the little-endian word 0xAARRGGBB).
#pragma once

#include "ember/emberfile.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace EmberParticles
{
    class CBitmapIO
    {
    public:
        // The file interface the decoder reads through.
        class CFile
        {
        public:
            virtual ~CFile() = default;
            virtual int32_t Read(void* pBuffer, int32_t nCount) = 0;
            virtual int32_t Write(const void* pBuffer, int32_t nCount) = 0;
            virtual int32_t GetSize() = 0;
            // Origin 0 from the start, 1 from the current position, 2 to the end.
            virtual int32_t Seek(int32_t nOffset, int nOrigin) = 0;
            virtual int32_t Tell() = 0;
        };
        class CStdioFile;
        class CMemoryFile;

        CBitmapIO() = default;
        CBitmapIO(const CBitmapIO&) = delete;
        CBitmapIO& operator=(const CBitmapIO&) = delete;

        // Decodes the whole file. False when the image is damaged or no known format (the bitmap
        // is empty then); throws CEmberException "Error to read ember image file" when the file
        // delivers fewer bytes than its size.
        bool Load(CFile& file, uint8_t defaultAlpha);
        bool Load(FILE* pStream, uint8_t defaultAlpha);
        bool Load(const void* pData, int32_t nSize, uint8_t defaultAlpha);

        // True when the next bytes hold a TGA header this decoder takes (8, 16, 24 or 32 bits per
        // pixel, positive sides). The position is left where it was.
        static bool IsTga(CFile& file);
        // Decodes a TGA image from the file's position. False, with an empty bitmap, for a short
        // file, sides above the engine's image limit, an unusable colour map or a pixel outside it.
        bool DecodeTga(CFile& file, uint8_t defaultAlpha);
        // Frees the pixels; width and height 0.
        void Clear();

        int32_t GetWidth() const { return m_width; }
        int32_t GetHeight() const { return m_height; }
        // Rows top to bottom, each pixel the word 0xAARRGGBB; null when empty.
        const uint32_t* GetPixels() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }

    private:
        int32_t m_width = 0;
        int32_t m_height = 0;
        std::vector<uint32_t> m_pixels;
    };

    // A bitmap file over a file of the library's file layer (not owned); writes nothing.
    class CBitmapFile : public CBitmapIO::CFile
    {
    public:
        explicit CBitmapFile(Engine::CAbstractFile* pFile) : m_file(pFile) {}

        int32_t Read(void* pBuffer, int32_t nCount) override { return m_file->Read(pBuffer, nCount); }
        int32_t Write(const void*, int32_t) override { return 0; }
        int32_t GetSize() override { return m_file->GetSize(); }
        int32_t Seek(int32_t nOffset, int nOrigin) override { return m_file->Seek(nOffset, nOrigin); }
        int32_t Tell() override { return m_file->Tell(); }

    protected:
        Engine::CAbstractFile* m_file;
    };

    // A C-runtime stream (not owned).
    class CBitmapIO::CStdioFile : public CBitmapFile
    {
    public:
        explicit CStdioFile(FILE* pFile) : CBitmapFile(&m_stream), m_stream(pFile) {}
        int32_t Write(const void* pBuffer, int32_t nCount) override { return m_stream.Write(pBuffer, nCount); }

    private:
        Engine::CStdioFile m_stream;
    };

    // Bytes in memory: a caller's buffer (not owned), or a growable buffer of its own.
    class CBitmapIO::CMemoryFile : public CBitmapFile
    {
    public:
        CMemoryFile() : CBitmapFile(&m_memory) {}
        CMemoryFile(void* pData, int32_t nSize) : CBitmapFile(&m_memory), m_memory(pData, nSize) {}
        int32_t Write(const void* pBuffer, int32_t nCount) override { return m_memory.Write(pBuffer, nCount); }

    private:
        Engine::CMemoryFile m_memory;
    };

    // Image kinds of the bitmap records: "jpg" 1, "j2k" 2, "tga" 3, "dds" 4, "psd" 5, "png" 6.
    // The code of a name (0 when unknown), and the name of a code (null when unknown).
    int ImageKindFromName(const char* name);
    const char* ImageKindName(int kind);
}
