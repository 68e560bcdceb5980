// Files opened by path through the library's file manager, which prefixes a base folder, and
// files opened on a pack stream as a window onto part of it.
#pragma once

#include "ember/emberfile.h"
#include "ember/emberstring.h"

#include <cstdio>

namespace EmberParticles
{
    namespace Engine
    {
        // A read-only file: all reading goes through a window onto a C-runtime stream.
        class CFile : public CAbstractFile
        {
        public:
            CFile() = default;
            ~CFile() override;
            CFile(const CFile&) = delete;
            CFile& operator=(const CFile&) = delete;

            // Opens the path through the file manager; a failure is logged to the library log and
            // answers false.
            bool Open(const char* pPath);
            // Takes a stream (owned from now on) as the whole file.
            void AttachStdio(FILE* pFile);
            // A window (offset, size) onto a pack stream, owned from now on; the tag is kept.
            // Throws CException when the stream is shorter than the window.
            void OpenPack(FILE* pPakFile, int32_t nOffset, int32_t nSize, int32_t nTag);
            // The same over a stream file that stays its owner's.
            void OpenPack(CStdioFile* pPakFile, int32_t nOffset, int32_t nSize, int32_t nTag);
            // Forgets the path and the window and closes an owned stream.
            void Close();

            int32_t Read(void* pBuffer, int32_t nCount) override;
            // Writes nothing.
            int32_t Write(const void* pBuffer, int32_t nCount) override;
            int32_t Seek(int32_t nOffset, int nOrigin) override;
            int32_t Tell() override;
            int32_t GetSize() override;

            bool IsOpen() const { return m_pInFile != nullptr; }
            const CString& GetPath() const { return m_path; }
            int32_t GetPackTag() const { return m_packTag; }

        private:
            // Makes the window (offset, size) onto the stream file; an owned one is deleted, and
            // its stream closed, with this file (or at once when the window cannot be made).
            void OpenWindow(CStdioFile* pStdioFile, bool owned, int32_t nOffset, int32_t nSize, int32_t nTag);

            CStdioFile* m_pStdioFile = nullptr;
            CInFile* m_pInFile = nullptr;
            int32_t m_packTag = 0;
            CString m_path;
            bool m_ownsStdio = false;
        };

        class CFileManager
        {
        public:
            // A file whose Open throws instead of answering false.
            class CFile : public Engine::CFile
            {
            public:
                // Throws CException "CFileManager::CFile::Open(...) : FAILED : Can't open file '%s'".
                void Open(const char* pPath);
            };

            // The one manager, made on first use.
            static CFileManager& Instance();

            // The folder that relative paths are opened in; false (and every open failing until a
            // path that fits is set) when it does not fit the 260-byte path buffer.
            bool SetPath(const char* pPath);
            // A disabled manager opens nothing.
            void SetEnabled(bool enabled) { m_enabled = enabled; }
            // Opens base folder + "/" + path for reading and attaches it to file; backslashes
            // count as slashes. False for a disabled manager, a path longer than 259 bytes, or a
            // file that cannot be opened.
            bool OpenFile(Engine::CFile& file, const char* pFileName);

        private:
            CFileManager() = default;

            static constexpr int kMaxPath = 260;

            bool m_enabled = true;
            bool m_basePathValid = true;
            char m_basePath[kMaxPath] = {};
        };
    }
}
