// The particle library's string: narrow characters in one heap block after a small header
// (reference count, length, capacity). Copies share the block (counts change atomically) unless
// it is locked; every empty string shares one static block.
#pragma once

#include <cstdarg>
#include <cstdint>

namespace EmberParticles
{
    struct CStringData;

    class CString
    {
    public:
        CString();
        CString(const char* text);
        CString(const char* text, int length);
        CString(const CString& other);
        CString(CString&& other) noexcept;
        ~CString();

        CString& operator=(const CString& other);
        CString& operator=(CString&& other) noexcept;
        CString& operator=(const char* text);

        // Number of characters, without the terminator.
        int GetLength() const;
        // The largest length the current block holds without a new allocation.
        int GetCapacity() const;
        bool IsEmpty() const { return GetLength() == 0; }
        // The characters, or null for the empty string.
        const char* GetText() const;
        // The characters; "" for the empty string (never null).
        const char* GetString() const { return m_pBuffer; }

        // Makes the block private and at least n characters large for direct writing; a shared or
        // too small block is dropped (its text is not kept). Finish with ReleaseBuffer.
        char* GetBuffer(int n);
        // Sets the length after direct writing: n characters, or the text's own length when n is
        // negative; terminates the text. n must not exceed the capacity.
        void ReleaseBuffer(int n = -1);
        // Replaces a shared block by a private copy of the same text.
        void MakeUnique();
        // Makes the block private and locked: copies of a locked string copy its characters
        // instead of sharing them. Returns the characters.
        char* LockBuffer();
        // Ends a lock; the block may be shared again.
        void UnlockBuffer();

        // Formats printf-style into this string, growing the block by doubling until it fits.
        void Format(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
        void FormatV(const char* pFormat, va_list args) __attribute__((format(printf, 2, 0)));

        // Back to the shared empty string.
        void Empty();

        // Byte comparison of the texts.
        bool operator==(const CString& other) const;
        bool operator==(const char* text) const;

        // A new string of both texts; its capacity is the smallest 2^k - 1 (k >= 3) that holds it.
        friend CString operator+(const CString& a, const CString& b);
        friend CString operator+(const CString& a, char c);

    private:
        CStringData* GetData() const;
        void Release();
        void AllocBuffer(int capacity);
        void AssignCopy(const char* text, int length);
        static CString Concat(const char* a, int lengthA, const char* b, int lengthB);

        char* m_pBuffer;
    };
}
