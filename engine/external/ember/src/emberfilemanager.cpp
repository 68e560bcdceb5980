// Opening files by path through the file manager and on pack streams.
#include "ember/emberfilemanager.h"

#include "ember/emberassert.h"
#include "ember/emberexception.h"
#include "ember/emberlog.h"

#include <cstring>

namespace EmberParticles
{
    namespace Engine
    {
        // ---- CFile ----

        CFile::~CFile() { Close(); }

        bool CFile::Open(const char* pPath)
        {
            // Closing first is needed because OpenFile refuses a file that is already open. After
            // a failed Open the previous file is therefore gone as well.
            Close();
            if (!CFileManager::Instance().OpenFile(*this, pPath))
            {
                CEmberLog::Instance().PrintLine("CFile::Open(...) : Unable to open file '%s'", pPath ? pPath : "");
                return false;
            }
            // Reached only with a path that is not null, since OpenFile returns false for null.
            m_path = pPath;
            return true;
        }

        // Wraps the whole stream, from 0 to its end, with tag 0. Once attached, the stream belongs
        // to this file, and Close closes it.
        void CFile::AttachStdio(FILE* pFile)
        {
            EMBER_ASSERT(pFile != NULL);
            if (pFile)
                OpenWindow(new CStdioFile(pFile), true, 0, -1, 0);
        }

        // Opens one entry of a pack through a stream this file takes over: Close closes the pack
        // stream too. To share one stream among several entries, use the overload that takes a
        // CStdioFile.
        void CFile::OpenPack(FILE* pPakFile, int32_t nOffset, int32_t nSize, int32_t nTag)
        {
            EMBER_ASSERT(pPakFile != NULL);
            if (pPakFile)
                OpenWindow(new CStdioFile(pPakFile), true, nOffset, nSize, nTag);
        }

        // The pack file stays its caller's: Close only forgets the pointer, so the pack file must
        // outlive every window opened on it.
        void CFile::OpenPack(CStdioFile* pPakFile, int32_t nOffset, int32_t nSize, int32_t nTag)
        {
            EMBER_ASSERT(pPakFile != NULL);
            if (pPakFile)
                OpenWindow(pPakFile, false, nOffset, nSize, nTag);
        }

        void CFile::OpenWindow(CStdioFile* pStdioFile, bool owned, int32_t nOffset, int32_t nSize, int32_t nTag)
        {
            EMBER_ASSERT(m_pStdioFile == NULL);
            EMBER_ASSERT(m_pInFile == NULL);
            if (m_pStdioFile || m_pInFile)
            {
                if (owned)
                    delete pStdioFile; // the stream itself stays its caller's
                return;
            }
            // Both members are set before the window is built, so that Close in the handler below
            // can release the stream if CInFile rejects the range and throws. A shared pack file
            // is only let go, not closed.
            m_pStdioFile = pStdioFile;
            m_ownsStdio = owned;
            try
            {
                m_pInFile = new CInFile(m_pStdioFile, nOffset, nSize);
            }
            catch (...)
            {
                Close();
                throw;
            }
            m_packTag = nTag;
        }

        // Can be called repeatedly and on a file that was never opened. The window goes first
        // because it points to the stdio file.
        void CFile::Close()
        {
            m_path.Empty();
            delete m_pInFile;
            m_pInFile = nullptr;
            if (m_pStdioFile && m_ownsStdio)
            {
                // The stream has to be fetched and closed while its wrapper still exists; the
                // wrapper is deleted after that.
                FILE* pFile = m_pStdioFile->GetStream();
                EMBER_ASSERT(pFile != NULL);
                if (pFile)
                    std::fclose(pFile);
                delete m_pStdioFile;
            }
            m_pStdioFile = nullptr;
            m_ownsStdio = false;
            m_packTag = 0;
        }

        int32_t CFile::Read(void* pBuffer, int32_t nCount)
        {
            EMBER_ASSERT(m_pInFile != NULL);
            return m_pInFile ? m_pInFile->Read(pBuffer, nCount) : 0;
        }

        // Files opened here are read-only: every write reports 0 bytes.
        int32_t CFile::Write(const void*, int32_t) { return 0; }

        int32_t CFile::Seek(int32_t nOffset, int nOrigin)
        {
            EMBER_ASSERT(m_pInFile != NULL);
            return m_pInFile ? m_pInFile->Seek(nOffset, nOrigin) : 0;
        }

        int32_t CFile::Tell()
        {
            EMBER_ASSERT(m_pInFile != NULL);
            return m_pInFile ? m_pInFile->Tell() : 0;
        }

        int32_t CFile::GetSize()
        {
            EMBER_ASSERT(m_pInFile != NULL);
            return m_pInFile ? m_pInFile->GetSize() : 0;
        }

        // The throwing form of Open: the base class has already closed the old file and logged the
        // failure when the exception is raised.
        void CFileManager::CFile::Open(const char* pPath)
        {
            if (!Engine::CFile::Open(pPath))
                throw CException("CFileManager::CFile::Open(...) : FAILED : Can't open file '%s'", pPath ? pPath : "");
        }

        // ---- CFileManager ----

        CFileManager& CFileManager::Instance()
        {
            // Built on the first call; the language guarantees a single initialization even if
            // threads arrive together.
            static CFileManager manager;
            return manager;
        }

        bool CFileManager::SetPath(const char* pPath)
        {
            EMBER_ASSERT(pPath);
            const size_t length = pPath ? std::strlen(pPath) : 0;
            m_basePath[0] = 0;
            // The comparison is strict because the terminating zero needs a place too. A path that
            // is null or too long leaves the base path marked invalid, and OpenFile then fails
            // until SetPath succeeds.
            m_basePathValid = pPath && length < sizeof(m_basePath);
            if (!m_basePathValid)
                return false;
            std::memcpy(m_basePath, pPath, length + 1);
            return true;
        }

        bool CFileManager::OpenFile(Engine::CFile& file, const char* pFileName)
        {
            EMBER_ASSERT(pFileName);
            // An open file is turned away before fopen, so AttachStdio below does not meet a file
            // in use, a case in which it would not take over the stream.
            if (!pFileName || !m_enabled || !m_basePathValid || file.IsOpen())
                return false;
            char path[kMaxPath];
            const size_t length = std::strlen(pFileName);
            if (length >= sizeof(path))
                return false;
            // Running up to and including length copies the terminating zero. Backslashes become
            // slashes, so "fx\smoke" is opened as "fx/smoke"; the base path is used as it was
            // given.
            for (size_t i = 0; i <= length; ++i)
                path[i] = pFileName[i] == '\\' ? '/' : pFileName[i];
            // Only the given name is limited to kMaxPath; the joined path is a CString and may be
            // longer.
            const CString name = m_basePath[0] ? CString(m_basePath) + '/' + CString(path) : CString(path);
            FILE* stream = std::fopen(name.GetString(), "rb");
            if (!stream)
                return false;
            try
            {
                file.AttachStdio(stream);
            }
            catch (const CException&)
            {
                // A stream without a measurable size (a folder): AttachStdio closed it.
                return false;
            }
            return true;
        }
    }
}
