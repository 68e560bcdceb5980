// What the particle library reads through: particle files opened through the engine's file
// manager (so they come from the data packs), and the shared bitmaps files (atlases) with their
// loader, which makes one texture per atlas through the particle device.
#pragma once

#include "ember/emberio.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class iFile;
}

namespace EmberParticles
{
    namespace EmberGraphics
    {
        class IDevice;
    }

    class cEmberFile : public IEmberFileIO
    {
    public:
        // Opens the named file when there is a name.
        explicit cEmberFile(const char* name = nullptr);
        ~cEmberFile() override;
        cEmberFile(const cEmberFile&) = delete;
        cEmberFile& operator=(const cEmberFile&) = delete;

        // The bytes read; 0 without a file.
        int32_t read(void* buffer, int32_t count) override;
        // The bytes written; 0 without a file.
        int32_t write(const void* buffer, int32_t count) override;
        // The engine file's answer; -1 without a file. Origins 1 (current) and 2 (end) pass as
        // they are, any other counts from the start.
        int32_t seek(int32_t offset, int32_t origin) override;
        // The position: bytes read and written, moved by every seek.
        int32_t tell() override { return m_position; }

        // Closes what is open and opens the named file for reading; whether a file is open.
        bool open(const char* name);
        bool isOpen() const { return m_file != nullptr; }

    private:
        ::Engine::iFile* m_file = nullptr;
        int32_t m_position = 0;
    };
}

// Jenkins's one-at-a-time hash of a name's bytes (taken as signed); 0 for the empty name.
uint32_t hashBitmapName(const char* name);

class EmberBitmapsFile : public EmberParticles::IEmberBitmapsFile
{
public:
    // A name record: hash, first frame record, frame count.
    struct sNameRecord
    {
        uint32_t hash;
        uint32_t firstFrame;
        uint32_t frameCount;
    };
    // A frame's texture rectangle in the atlas.
    struct sFrameRecord
    {
        float uFrom, vFrom, uTo, vTo;
    };

    EmberBitmapsFile(const char* name, EmberParticles::EmberGraphics::IDevice* device);
    ~EmberBitmapsFile() override;
    EmberBitmapsFile(const EmberBitmapsFile&) = delete;
    EmberBitmapsFile& operator=(const EmberBitmapsFile&) = delete;

    // Reads the records and pixels from bytes and makes the atlas texture. A damaged file (counts,
    // records or pixels that do not fit its size) leaves the file empty; false then.
    bool readFrom(const uint8_t* bytes, size_t size);
    // The same from an engine file.
    bool readFrom(::Engine::iFile& file);

    const char* getName() override { return m_name.c_str(); }
    // The frames of the name; 0 when the file does not hold it.
    int32_t getFrameCount(const char* name) override;
    // The atlas texture and frame's rectangle and pixel size; null (outputs untouched) for a
    // name it does not hold or a frame past the name's frames.
    EmberParticles::EmberGraphics::ITexture* getBitmap(const char* name, int32_t frame, int32_t* width,
                                                       int32_t* height, float* uFrom, float* vFrom, float* uTo,
                                                       float* vTo) override;

    EmberParticles::EmberGraphics::ITexture* getTexture() const { return m_texture.get(); }
    int getUseCount() const { return m_useCount; }

private:
    friend class EmberBitmapsFileLoader;
    const sNameRecord* find(const char* name) const;
    void clear();

    std::string m_name;
    EmberParticles::EmberGraphics::IDevice* m_device;
    int m_useCount = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::vector<sNameRecord> m_nameIndex;
    std::vector<sFrameRecord> m_frames;
    std::unique_ptr<EmberParticles::EmberGraphics::ITexture> m_texture;
};

class EmberBitmapsFileLoader : public EmberParticles::IEmberBitmapsFileLoader
{
public:
    explicit EmberBitmapsFileLoader(EmberParticles::EmberGraphics::IDevice* device) : m_device(device) {}
    // Forgets the files still loaded without deleting them: shapes may still point at them.
    ~EmberBitmapsFileLoader() override = default;
    EmberBitmapsFileLoader(const EmberBitmapsFileLoader&) = delete;
    EmberBitmapsFileLoader& operator=(const EmberBitmapsFileLoader&) = delete;

    // The bitmaps file of that name, read on its first load, one use more. A file that cannot
    // be opened or is damaged gives an empty file (no names, no texture).
    EmberParticles::IEmberBitmapsFile* load(const char* fileName, const char* shapeName) override;
    // One use less; the last deletes the file.
    void release(EmberParticles::IEmberBitmapsFile* file) override;

    size_t getFileCount() const { return m_files.size(); }

private:
    EmberParticles::EmberGraphics::IDevice* m_device;
    std::map<uint32_t, EmberBitmapsFile*> m_files;
};
