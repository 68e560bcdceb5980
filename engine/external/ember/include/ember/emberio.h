// What the particle library reads through: a file the caller opened, and shared bitmap atlases
// that a loader hands out by name and takes back when no shape uses them any more.
#pragma once

#include <cstdint>

namespace EmberParticles
{
    namespace EmberGraphics
    {
        class ITexture;
    }

    class IEmberFileIO
    {
    public:
        // The bytes read or written.
        virtual int32_t read(void* pBuffer, int32_t nCount) = 0;
        virtual int32_t write(const void* pBuffer, int32_t nCount) = 0;
        // Origin 0 from the start, 1 from the current position, 2 from the end.
        virtual int32_t seek(int32_t nOffset, int32_t nOrigin) = 0;
        // The current position.
        virtual int32_t tell() = 0;
        virtual ~IEmberFileIO() = default;
    };

    class IEmberBitmapsFile
    {
    public:
        virtual const char* getName() = 0;
        // The frames the atlas holds for a bitmap name; 0 when it holds none.
        virtual int32_t getFrameCount(const char* pName) = 0;
        // The atlas texture, with frame nFrame's pixel size and texture rectangle; null (outputs
        // untouched) when the name is absent.
        virtual EmberGraphics::ITexture* getBitmap(const char* pName, int32_t nFrame, int32_t* pWidth,
                                                   int32_t* pHeight, float* pLeft, float* pTop, float* pRight,
                                                   float* pBottom) = 0;
        virtual ~IEmberBitmapsFile() = default;
    };

    class IEmberBitmapsFileLoader
    {
    public:
        // The atlas of that file name, one use more; the shape name is for the loader's records.
        virtual IEmberBitmapsFile* load(const char* pFileName, const char* pShapeName) = 0;
        // One use less; the loader may delete the atlas.
        virtual void release(IEmberBitmapsFile* pFile) = 0;
        virtual ~IEmberBitmapsFileLoader() = default;
    };
}
