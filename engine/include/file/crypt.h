// The masked-file wrapper: files the game writes into the user folder start with "SECF" and every
// later byte is combined with a fixed four-byte key. Plain files pass through unchanged.
#pragma once

#include "file/ifile.h"

#include <string>

namespace Engine
{
    class cCryptFile : public iFile
    {
    public:
        // Wraps a file and takes ownership of it (null gives a closed wrapper).
        explicit cCryptFile(iFile* inner);
        // Wraps a new disk file; throws the disk file's error when it cannot be opened.
        cCryptFile(const std::string& path, uint32_t access, uint32_t disposition);
        cCryptFile(const std::wstring& path, uint32_t access, uint32_t disposition);
        ~cCryptFile() override;

        cCryptFile(const cCryptFile&) = delete;
        cCryptFile& operator=(const cCryptFile&) = delete;

        // Content size without the signature when masked; 0 when closed.
        uint32_t getSize() override;
        // The wrapped file's seek (positions count the signature); 0 when closed.
        int32_t seek(int32_t offset, int origin) override;
        // Bytes delivered, unmasked when the file is masked; 0 when closed.
        uint32_t read(void* buffer, uint32_t count) override;
        // Bytes of data written (the signature not counted); 0 when closed or when the signature
        // of an empty file cannot be written whole.
        uint32_t write(const void* buffer, uint32_t count) override;
        // Closes and frees the wrapped file.
        void close() override;
        // True when the wrapped file starts with "SECF"; its position is kept.
        bool isEncrypted() override;

    private:
        iFile* m_inner = nullptr;
    };
}
