// The library string: shared blocks with atomic reference counts, private blocks for writing,
// locked blocks that are copied instead of shared, printf-style formatting and concatenation.
#include "ember/emberstring.h"

#include "ember/emberassert.h"

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

namespace EmberParticles
{
    // The header in front of a string's characters.
    struct CStringData
    {
        // Above 0: the number of strings sharing the block; -1: locked; 0: the shared empty block.
        std::atomic<int32_t> m_nRefs{0};
        // Characters in use and characters there is room for, neither counting the terminator;
        // AllocBuffer reserves one byte more for that.
        int32_t m_nDataLength = 0;
        int32_t m_nMaxChars = 0;

        char* GetChars() { return reinterpret_cast<char*>(this + 1); }
    };

    namespace
    {
        // The block every empty string points into: a header of zeros and its terminator.
        struct CEmptyBlock
        {
            CStringData header;
            char terminator[4] = {0, 0, 0, 0};
        };
        CEmptyBlock s_emptyBlock;
        // GetData finds the header by stepping back from the characters. The empty block has to
        // have the same layout as an allocated one, with no padding between header and terminator,
        // or an empty string would read a wrong length.
        static_assert(sizeof(CStringData) == 12 && offsetof(CEmptyBlock, terminator) == sizeof(CStringData));

        // This address is itself the mark of an empty string: code compares m_pBuffer with it to
        // know that there is no block to count, write or free.
        char* EmptyChars() { return s_emptyBlock.terminator; }

        int Length(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }
    }

    static_assert(sizeof(std::atomic<int32_t>) == 4 && std::atomic<int32_t>::is_always_lock_free);

    CStringData* CString::GetData() const
    {
        return reinterpret_cast<CStringData*>(m_pBuffer) - 1;
    }

    CString::CString() : m_pBuffer(EmptyChars()) {}

    CString::CString(const char* text) : CString(text, Length(text)) {}

    // The buffer must point at the empty block before AssignCopy runs, because that reads the
    // header of the current block.
    CString::CString(const char* text, int length) : m_pBuffer(EmptyChars())
    {
        AssignCopy(text, length);
    }

    CString::CString(const CString& other) : m_pBuffer(EmptyChars())
    {
        *this = other;
    }

    // Takes the block as it is, without touching its count; a locked block stays locked and keeps
    // its address.
    CString::CString(CString&& other) noexcept : m_pBuffer(other.m_pBuffer)
    {
        other.m_pBuffer = EmptyChars();
    }

    CString::~CString() { Release(); }

    // Shares the other string's block where it can and copies the characters when either side is
    // locked.
    CString& CString::operator=(const CString& other)
    {
        if (m_pBuffer == other.m_pBuffer)
            return *this;
        CStringData* source = other.GetData();
        // Someone may be writing through the pointer of a locked block, so it cannot be shared. A
        // locked target is filled in place as long as the text fits its capacity.
        if (source->m_nRefs.load() < 0 || GetData()->m_nRefs.load() < 0)
        {
            AssignCopy(other.m_pBuffer, source->m_nDataLength);
            return *this;
        }
        Release();
        // The empty block is not counted; its count stays 0, which is neither shared nor locked.
        if (other.m_pBuffer != EmptyChars())
            source->m_nRefs.fetch_add(1);
        m_pBuffer = other.m_pBuffer;
        return *this;
    }

    CString& CString::operator=(CString&& other) noexcept
    {
        // Moving a string onto itself would otherwise release the very block it is about to take.
        if (this != &other)
        {
            Release();
            m_pBuffer = other.m_pBuffer;
            other.m_pBuffer = EmptyChars();
        }
        return *this;
    }

    CString& CString::operator=(const char* text)
    {
        AssignCopy(text, Length(text));
        return *this;
    }

    int CString::GetLength() const { return GetData()->m_nDataLength; }

    int CString::GetCapacity() const { return GetData()->m_nMaxChars; }

    // An empty string answers null, not a pointer to "". The constructor and assignment from text
    // take null as empty, so the value survives the round trip.
    const char* CString::GetText() const { return GetLength() == 0 ? nullptr : m_pBuffer; }

    // Gives up this string's share and leaves it empty. fetch_sub answers the count before the
    // subtraction, so of two owners the first sees 2 and leaves, and the second sees 1 and frees
    // the block.
    void CString::Release()
    {
        if (m_pBuffer == EmptyChars())
            return;
        CStringData* data = GetData();
        EMBER_ASSERT(GetData()->m_nRefs != 0);
        // A locked block belongs to this string alone.
        if (data->m_nRefs.load() < 0 || data->m_nRefs.fetch_sub(1) == 1)
        {
            data->~CStringData();
            ::operator delete(data);
        }
        m_pBuffer = EmptyChars();
    }

    // Overwrites m_pBuffer without releasing it, so the string must hold the empty block when this
    // is called. The new block has one owner and length 0.
    void CString::AllocBuffer(int capacity)
    {
        if (capacity <= 0)
        {
            m_pBuffer = EmptyChars();
            return;
        }
        void* block = ::operator new(sizeof(CStringData) + static_cast<size_t>(capacity) + 1);
        CStringData* data = new (block) CStringData;
        data->m_nRefs.store(1);
        data->m_nDataLength = 0;
        data->m_nMaxChars = capacity;
        data->GetChars()[0] = 0;
        m_pBuffer = data->GetChars();
    }

    // Gives room for n characters to write, to be followed by ReleaseBuffer, which sets the
    // length. A block that is shared or too small is replaced and its text is not carried over;
    // other owners keep theirs. With n of 0 the answer can be the common empty block, which must
    // not be written.
    char* CString::GetBuffer(int n)
    {
        if (n < 0)
            n = 0;
        CStringData* data = GetData();
        if (data->m_nRefs.load() > 1 || n > data->m_nMaxChars)
        {
            Release();
            AllocBuffer(n);
        }
        return m_pBuffer;
    }

    // Ends a write: sets the length, held to the capacity, and puts the terminator. A negative n
    // measures the text up to its first zero.
    void CString::ReleaseBuffer(int n)
    {
        if (m_pBuffer == EmptyChars())
            return;
        CStringData* data = GetData();
        if (n < 0)
            n = static_cast<int>(strnlen(m_pBuffer, static_cast<size_t>(data->m_nMaxChars)));
        const int nNewChars = n;
        EMBER_ASSERT(nNewChars <= GetData()->m_nMaxChars);
        if (n > data->m_nMaxChars)
            n = data->m_nMaxChars;
        data->m_nDataLength = n;
        m_pBuffer[n] = 0;
    }

    void CString::AssignCopy(const char* text, int length)
    {
        if (length <= 0 || text == nullptr)
        {
            // A locked string keeps its block when emptied, so the pointer that LockBuffer gave
            // stays valid; an unlocked one drops its share.
            if (GetData()->m_nRefs.load() < 0)
                ReleaseBuffer(0);
            else
                Release();
            return;
        }
        // The text may live in this string's own block (a locked copy of itself).
        if (text >= m_pBuffer && text <= m_pBuffer + GetLength())
        {
            // The text is copied out before the old block is released, since that may free the
            // memory it lies in. The new block is then taken over, and the temporary is emptied so
            // that its destructor does not release it.
            CString copy(text, length);
            Release();
            m_pBuffer = copy.m_pBuffer;
            copy.m_pBuffer = EmptyChars();
            return;
        }
        std::memcpy(GetBuffer(length), text, static_cast<size_t>(length));
        ReleaseBuffer(length);
    }

    void CString::MakeUnique()
    {
        if (GetData()->m_nRefs.load() > 1)
        {
            // Built from characters and length on purpose: copying the string object would only
            // share the block once more.
            CString copy(m_pBuffer, GetLength());
            *this = std::move(copy);
        }
    }

    char* CString::LockBuffer()
    {
        MakeUnique();
        // The common empty block cannot be locked, as that would mark every empty string as
        // locked; an empty string gets a small block of its own first.
        if (m_pBuffer == EmptyChars())
            AllocBuffer(1);
        GetData()->m_nRefs.store(-1);
        return m_pBuffer;
    }

    void CString::UnlockBuffer()
    {
        // A locked block has exactly one owner, so the count goes back to 1.
        if (m_pBuffer != EmptyChars() && GetData()->m_nRefs.load() < 0)
            GetData()->m_nRefs.store(1);
    }

    void CString::Format(const char* pFormat, ...)
    {
        va_list args;
        va_start(args, pFormat);
        FormatV(pFormat, args);
        va_end(args);
    }

    // The arguments must not point into this string's own text, because its block is overwritten,
    // and perhaps replaced, while they are read.
    void CString::FormatV(const char* pFormat, va_list args)
    {
        EMBER_ASSERT(pFormat != NULL);
        if (pFormat == nullptr)
        {
            Empty();
            return;
        }
        // The formatter answers how long the whole text is; the block doubles until it holds that.
        int64_t capacity = static_cast<int64_t>(std::strlen(pFormat)) + 1;
        for (;;)
        {
            char* buffer = GetBuffer(static_cast<int>(capacity));
            va_list copy;
            // vsnprintf uses up its argument list, so each attempt needs a fresh copy.
            va_copy(copy, args);
            const int needed = std::vsnprintf(buffer, static_cast<size_t>(capacity), pFormat, copy);
            va_end(copy);
            if (needed < 0)
            {
                Empty();
                return;
            }
            // The capacity passed on includes the terminator. For "%s" with a text of 10
            // characters it goes 3, 6, 12, and the third attempt fits.
            if (needed <= capacity - 1)
            {
                ReleaseBuffer(needed);
                return;
            }
            capacity *= 2;
            if (capacity > INT32_MAX - 1)
            {
                Empty();
                return;
            }
        }
    }

    void CString::Empty() { Release(); }

    // Compares by length and bytes, so zeros inside the text count as well.
    bool CString::operator==(const CString& other) const
    {
        return GetLength() == other.GetLength() &&
               std::memcmp(m_pBuffer, other.m_pBuffer, static_cast<size_t>(GetLength())) == 0;
    }

    bool CString::operator==(const char* text) const
    {
        const int length = Length(text);
        return GetLength() == length && std::memcmp(m_pBuffer, text ? text : "", static_cast<size_t>(length)) == 0;
    }

    CString CString::Concat(const char* a, int lengthA, const char* b, int lengthB)
    {
        CString result;
        const int64_t total = int64_t(lengthA) + lengthB;
        if (total == 0)
            return result;
        // Capacities run 7, 15, 31 and so on, which with the terminator makes powers of two: a
        // total of 20 gets 31. Past the int limit the exact total is used instead.
        int64_t capacity = 7;
        while (capacity < total)
            capacity = capacity * 2 + 1;
        if (capacity > INT32_MAX - 1)
            capacity = total;
        result.AllocBuffer(static_cast<int>(capacity));
        std::memcpy(result.m_pBuffer, a, static_cast<size_t>(lengthA));
        std::memcpy(result.m_pBuffer + lengthA, b, static_cast<size_t>(lengthB));
        result.ReleaseBuffer(static_cast<int>(total));
        return result;
    }

    CString operator+(const CString& a, const CString& b)
    {
        return CString::Concat(a.m_pBuffer, a.GetLength(), b.m_pBuffer, b.GetLength());
    }

    CString operator+(const CString& a, char c)
    {
        return CString::Concat(a.m_pBuffer, a.GetLength(), &c, 1);
    }
}
