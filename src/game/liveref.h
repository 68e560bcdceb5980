// cLiveObject and cLiveRef: a battle object remembered by another that may outlive it (a bullet
// in flight its target and firing tower, a hint its tower and the tower panel, a thrown
// construction its engineer, a burning enemy the tower that set it on fire). Every live object
// takes a place in one process-wide table with a run-unique serial when it is made and gives the
// place back when it is freed; a reference keeps the address, the place and the serial, and
// answers the address only while that place still holds that serial. So an object freed, and
// another made later at the same address, is never taken for the one remembered, and the check
// is one look into the table, whatever the number of objects.
#pragma once

#include <cstdint>

class cLiveObject
{
public:
    cLiveObject();
    // A copy is another object, with a place of its own.
    cLiveObject(const cLiveObject&);
    cLiveObject& operator=(const cLiveObject&) { return *this; }
    ~cLiveObject();

    // Run-unique: never given to two objects in one run, never saved.
    std::uint64_t getSerial() const { return m_serial; }
    std::uint32_t getLivePlace() const { return m_place; }

    // Whether the object that took that place with that serial still lives.
    static bool isLive(std::uint32_t place, std::uint64_t serial);

private:
    std::uint32_t m_place = 0;
    std::uint64_t m_serial = 0;
};

template <class T>
class cLiveRef
{
public:
    cLiveRef() = default;
    // Remembers the object (null: none).
    explicit cLiveRef(T* object) : m_object(object)
    {
        if (const cLiveObject* live = object)
        {
            m_place = live->getLivePlace();
            m_serial = live->getSerial();
        }
    }

    // The object while it lives; null once it is freed, or when none was remembered.
    T* getLive() const { return m_object && cLiveObject::isLive(m_place, m_serial) ? m_object : nullptr; }
    // Whether the reference names that very object, alive (a freed one is nobody).
    bool isLiveObject(const T* object) const { return object && getLive() == object; }
    void reset() { *this = cLiveRef(); }

private:
    T* m_object = nullptr;
    std::uint32_t m_place = 0;
    std::uint64_t m_serial = 0;
};
