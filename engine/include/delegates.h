// Callbacks of fixed arity (none to four const-reference arguments) bound to an object and
// member function or to a free function, and multi-delegates that hold many of them as one event.
#pragma once

#include <list>
#include <new>
#include <type_traits>
#include <typeinfo>

namespace zbq::delegates
{
    // The callback interface for one argument list; arguments are always passed as const references.
    template <class... Args>
    class IDelegate
    {
    public:
        virtual ~IDelegate() = default;

        // True exactly when `type` is the delegate's own most-derived class.
        virtual bool isType(const std::type_info& type) const = 0;

        // Calls the bound target with the arguments; a result of the target is discarded.
        virtual void invoke(const Args&... args) = 0;

        // True when the delegate carries the unlink tag; false for delegates without one.
        virtual bool compareUnlink(const void* tag) const
        {
            (void)tag;
            return false;
        }

        // True when `other` is non-null, of the same class and bound to the same target.
        virtual bool compare(const IDelegate* other) const = 0;
    };

    // A callback bound to an object (not owned) and one of its member functions.
    template <class T, class... Args>
    class cMethodDelegate final : public IDelegate<Args...>
    {
    public:
        using Method = void (T::*)(const Args&...);

        cMethodDelegate(T* object, Method method) : m_object(object), m_method(method) {}

        bool isType(const std::type_info& type) const override { return type == typeid(cMethodDelegate); }

        void invoke(const Args&... args) override { (m_object->*m_method)(args...); }

        bool compareUnlink(const void* tag) const override { return tag == m_unlink; }

        bool compare(const IDelegate<Args...>* other) const override
        {
            if (other == nullptr || !other->isType(typeid(cMethodDelegate)))
                return false;
            const auto* same = static_cast<const cMethodDelegate*>(other);
            return same->m_object == m_object && same->m_method == m_method;
        }

    private:
        const void* m_unlink = nullptr;
        T* m_object;
        Method m_method;
    };

    // A callback bound to a free function.
    template <class... Args>
    class cStaticDelegate final : public IDelegate<Args...>
    {
    public:
        using Function = void (*)(const Args&...);

        explicit cStaticDelegate(Function function) : m_function(function) {}

        bool isType(const std::type_info& type) const override { return type == typeid(cStaticDelegate); }

        void invoke(const Args&... args) override { m_function(args...); }

        bool compare(const IDelegate<Args...>* other) const override
        {
            if (other == nullptr || !other->isType(typeid(cStaticDelegate)))
                return false;
            return static_cast<const cStaticDelegate*>(other)->m_function == m_function;
        }

    private:
        Function m_function;
    };

    // Returns a new delegate bound to `object` and `method` (owned by the caller), null when
    // allocation fails. The object may be of a class derived from the method's class.
    template <class T, class... Args>
    IDelegate<Args...>* newDelegate(std::type_identity_t<T>* object, void (T::*method)(const Args&...))
    {
        return new (std::nothrow) cMethodDelegate<T, Args...>(object, method);
    }

    // Returns a new delegate bound to `function` (owned by the caller), null when allocation fails.
    template <class... Args>
    IDelegate<Args...>* newDelegate(void (*function)(const Args&...))
    {
        return new (std::nothrow) cStaticDelegate<Args...>(function);
    }

    // An event: any number of owned delegates of one argument list, called in the order added.
    template <class... Args>
    class cMultiDelegate
    {
    public:
        using Delegate = IDelegate<Args...>;

        cMultiDelegate() = default;
        cMultiDelegate(const cMultiDelegate&) = delete;
        cMultiDelegate& operator=(const cMultiDelegate&) = delete;

        // Destroys the held delegates without calling them.
        ~cMultiDelegate()
        {
            for (Delegate* d : m_delegates)
                delete d;
        }

        // Takes ownership of `d` and appends it, even when an equal one is already held;
        // returns this multi-delegate so adds can be chained.
        cMultiDelegate& add(Delegate* d)
        {
            m_delegates.push_back(d);
            return *this;
        }

        // Takes ownership of `d`, destroys the first held delegate equal to it and then `d`;
        // returns this multi-delegate. A delegate that matches nothing is only destroyed.
        cMultiDelegate& remove(Delegate* d)
        {
            for (Delegate*& held : m_delegates)
            {
                if (held != nullptr && held->compare(d))
                {
                    if (held != d)
                        delete held;
                    // The node stays: a running invoke may stand on it.
                    held = nullptr;
                    break;
                }
            }
            delete d;
            return *this;
        }

        // Calls every held delegate; ones added during the pass are called in it, removed ones are not.
        void invoke(const Args&... args)
        {
            sDepthGuard guard(m_depth);
            auto it = m_delegates.begin();
            while (it != m_delegates.end())
            {
                if (*it == nullptr)
                {
                    // An outer pass may stand on a cleared node, so only the outermost pass unlinks.
                    if (m_depth == 1)
                        it = m_delegates.erase(it);
                    else
                        ++it;
                    continue;
                }
                (*it)->invoke(args...);
                // The next node is read only now: the call may have appended or cleared entries.
                ++it;
            }
        }

    private:
        struct sDepthGuard
        {
            explicit sDepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
            ~sDepthGuard() { --m_depth; }
            int& m_depth;
        };

        std::list<Delegate*> m_delegates;
        int m_depth = 0;
    };

    // Named arities; the arity-0 interface and multi-delegate are plain types.
    using IDelegate0 = IDelegate<>;
    template <class A1>
    using IDelegate1 = IDelegate<A1>;
    template <class A1, class A2>
    using IDelegate2 = IDelegate<A1, A2>;
    template <class A1, class A2, class A3>
    using IDelegate3 = IDelegate<A1, A2, A3>;
    template <class A1, class A2, class A3, class A4>
    using IDelegate4 = IDelegate<A1, A2, A3, A4>;

    template <class T>
    using cMethodDelegate0 = cMethodDelegate<T>;
    template <class T, class A1>
    using cMethodDelegate1 = cMethodDelegate<T, A1>;
    template <class T, class A1, class A2>
    using cMethodDelegate2 = cMethodDelegate<T, A1, A2>;
    template <class T, class A1, class A2, class A3>
    using cMethodDelegate3 = cMethodDelegate<T, A1, A2, A3>;
    template <class T, class A1, class A2, class A3, class A4>
    using cMethodDelegate4 = cMethodDelegate<T, A1, A2, A3, A4>;

    template <class A1>
    using cStaticDelegate1 = cStaticDelegate<A1>;
    template <class A1, class A2>
    using cStaticDelegate2 = cStaticDelegate<A1, A2>;
    template <class A1, class A2, class A3>
    using cStaticDelegate3 = cStaticDelegate<A1, A2, A3>;

    using cMultiDelegate0 = cMultiDelegate<>;
    template <class A1>
    using cMultiDelegate1 = cMultiDelegate<A1>;
    template <class A1, class A2>
    using cMultiDelegate2 = cMultiDelegate<A1, A2>;
    template <class A1, class A2, class A3>
    using cMultiDelegate3 = cMultiDelegate<A1, A2, A3>;
    template <class A1, class A2, class A3, class A4>
    using cMultiDelegate4 = cMultiDelegate<A1, A2, A3, A4>;
}
