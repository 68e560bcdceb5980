// The particle library's fixed array: created once with its element count, elements constructed in
// place and destroyed with the array; every access checks the index.
#pragma once

#include "ember/emberassert.h"

#include <cstddef>
#include <cstdlib>

namespace EmberParticles
{
    template <class T>
    class CFixedArray
    {
    public:
        CFixedArray() = default;
        CFixedArray(const CFixedArray&) = delete;
        CFixedArray& operator=(const CFixedArray&) = delete;
        ~CFixedArray() { Destroy(); }

        // Allocates count default-constructed elements; an array is created once (a second
        // creation is reported and changes nothing). A count of 0 or less makes an empty array.
        void Create(int count)
        {
            EMBER_ASSERT(m_pObjects == NULL);
            EMBER_ASSERT(m_nObjects == 0);
            if (m_pObjects != nullptr || m_nObjects != 0 || count <= 0)
                return;
            m_pObjects = new T[count];
            m_nObjects = count;
        }

        // Destroys the elements; the array may be created again.
        void Destroy()
        {
            delete[] m_pObjects;
            m_pObjects = nullptr;
            m_nObjects = 0;
        }

        int GetNumObjects() const { return m_nObjects; }

        // The element at index; an index outside the array is a programming error that stops the
        // program rather than touch memory the array does not own.
        T& operator[](int nObject) { return m_pObjects[Check(nObject)]; }
        const T& operator[](int nObject) const { return m_pObjects[Check(nObject)]; }

        T* begin() { return m_pObjects; }
        T* end() { return m_pObjects + m_nObjects; }
        const T* begin() const { return m_pObjects; }
        const T* end() const { return m_pObjects + m_nObjects; }

    private:
        int Check(int nObject) const
        {
            EMBER_ASSERT(nObject >= 0 && nObject < m_nObjects);
            if (nObject < 0 || nObject >= m_nObjects)
                std::abort();
            return nObject;
        }

        T* m_pObjects = nullptr;
        int m_nObjects = 0;
    };
}
