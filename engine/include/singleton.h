// Base of every engine service and many game managers: one instance per type.
#pragma once

#include "enginestring.h"

namespace Engine
{
    // A second construction of the same type throws the text "Object already exist.";
    // the destructor clears the instance.
    template <class T>
    class cSingleton
    {
    public:
        cSingleton()
        {
            if (s_instance)
                throw cString<char>("Object already exist.");
            s_instance = this; // T is not constructed yet: cast only when asked for it

        }
        virtual ~cSingleton() { s_instance = nullptr; }

        cSingleton(const cSingleton&) = delete;
        cSingleton& operator=(const cSingleton&) = delete;

        // The live instance, or null when none exists.
        static T* getInstance() { return static_cast<T*>(s_instance); }

    private:
        static inline cSingleton* s_instance = nullptr;
    };
}
