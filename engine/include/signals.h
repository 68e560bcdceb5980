// Signals: an event tells its listeners by calling one of their member functions, passing back
// the 32-bit user value each listener chose when it connected. Main thread only.
#pragma once

#include "debug.h"

#include <cstdint>
#include <set>
#include <vector>

// A connection with no argument.
class iSlot0
{
public:
    virtual ~iSlot0() = default;

    // Calls the listener; the interface itself does nothing.
    virtual void invoke() {}
};

// A connection of `owner->method(userValue)`.
template <class T>
class cSlot0 final : public iSlot0
{
public:
    using Method = void (T::*)(std::uint32_t);

    cSlot0(T* owner, Method method, std::uint32_t userValue)
        : m_owner(owner), m_method(method), m_userValue(userValue)
    {
    }

    void invoke() override { (m_owner->*m_method)(m_userValue); }

    // True when the connection binds exactly these three values.
    bool matches(const T* owner, Method method, std::uint32_t userValue) const
    {
        return m_owner == owner && m_method == method && m_userValue == userValue;
    }

private:
    T* m_owner;
    Method m_method;
    std::uint32_t m_userValue;
};

// A connection with one argument of type A.
template <class A>
class iSlot
{
public:
    virtual ~iSlot() = default;

    // Calls the listener with the argument.
    virtual void invoke(A arg) = 0;
};

// A connection of `owner->method(arg, userValue)`.
template <class T, class A>
class cSlot final : public iSlot<A>
{
public:
    using Method = void (T::*)(A, std::uint32_t);

    cSlot(T* owner, Method method, std::uint32_t userValue)
        : m_owner(owner), m_method(method), m_userValue(userValue)
    {
    }

    void invoke(A arg) override { (m_owner->*m_method)(arg, m_userValue); }

    // True when the connection binds exactly these three values.
    bool matches(const T* owner, Method method, std::uint32_t userValue) const
    {
        return m_owner == owner && m_method == method && m_userValue == userValue;
    }

private:
    T* m_owner;
    Method m_method;
    std::uint32_t m_userValue;
};

namespace signal_detail
{
    // The owned slots of a many-listener signal. A slot disconnected while an emission runs is
    // taken out of the set at once (so no emission calls it again) but freed only when the
    // outermost emission ends, because a running emission may still hold its pointer.
    template <class S>
    class cSlotSet
    {
    public:
        cSlotSet() = default;
        cSlotSet(const cSlotSet&) = delete;
        cSlotSet& operator=(const cSlotSet&) = delete;

        // Slots still connected when the signal dies are freed with it.
        ~cSlotSet()
        {
            for (S* slot : m_slots)
                delete slot;
            for (S* slot : m_retired)
                delete slot;
        }

        // Returns the first slot of class `tSlot` that `match` accepts, or null.
        template <class tSlot, class Match>
        tSlot* find(Match match) const
        {
            for (S* slot : m_slots)
            {
                auto* typed = dynamic_cast<tSlot*>(slot);
                if (typed != nullptr && match(*typed))
                    return typed;
            }
            return nullptr;
        }

        void insert(S* slot) { m_slots.insert(slot); }

        // Disconnects `slot`; it is never called again.
        void erase(S* slot)
        {
            if (m_slots.erase(slot) == 0)
                return;
            if (m_emitting > 0)
                m_retired.push_back(slot);
            else
                delete slot;
        }

        // Calls `call(slot)` for every slot connected when the emission began and still connected.
        template <class Call>
        void emit(Call call)
        {
            const std::vector<S*> copy(m_slots.begin(), m_slots.end());
            sEmitGuard guard(*this);
            for (S* slot : copy)
            {
                if (m_slots.count(slot) != 0)
                    call(slot);
            }
        }

    private:
        struct sEmitGuard
        {
            explicit sEmitGuard(cSlotSet& set) : m_set(set) { ++m_set.m_emitting; }
            ~sEmitGuard()
            {
                if (--m_set.m_emitting > 0)
                    return;
                for (S* slot : m_set.m_retired)
                    delete slot;
                m_set.m_retired.clear();
            }
            cSlotSet& m_set;
        };

        std::set<S*> m_slots; // ordered by address
        std::vector<S*> m_retired;
        int m_emitting = 0;
    };
}

// An event with no argument and any number of listeners.
class cSignal0
{
public:
    // Connects `owner->mf(userValue)`, replacing an equal connection; reports "mf != nullptr"
    // and connects nothing when the member function is null.
    template <class T>
    void connect(T* owner, void (T::*mf)(std::uint32_t), std::uint32_t userValue = 0)
    {
        ENGINE_ASSERT(mf != nullptr);
        if (mf == nullptr)
            return;
        disconnect(owner, mf, userValue);
        m_slots.insert(new cSlot0<T>(owner, mf, userValue));
    }

    // Removes the connection of exactly these three values; no-op when there is none.
    template <class T>
    void disconnect(T* owner, void (T::*mf)(std::uint32_t), std::uint32_t userValue = 0)
    {
        ENGINE_ASSERT(mf != nullptr);
        auto* slot = m_slots.find<cSlot0<T>>(
            [&](const cSlot0<T>& s) { return s.matches(owner, mf, userValue); });
        if (slot != nullptr)
            m_slots.erase(slot);
    }

    // Calls every listener connected when the emission begins and not disconnected since.
    void emit()
    {
        m_slots.emit([](iSlot0* slot) { slot->invoke(); });
    }

private:
    signal_detail::cSlotSet<iSlot0> m_slots;
};

// An event with one argument of type A and any number of listeners.
template <class A>
class cSignal1
{
public:
    // Connects `owner->_mf(arg, userValue)` unless an equal connection exists; reports
    // "_mf != nullptr" and connects nothing when the member function is null.
    template <class T>
    void connect(T* owner, void (T::*_mf)(A, std::uint32_t), std::uint32_t userValue = 0)
    {
        ENGINE_ASSERT(_mf != nullptr);
        if (_mf == nullptr)
            return;
        auto* slot = new cSlot<T, A>(owner, _mf, userValue);
        if (findSlot(owner, _mf, userValue) != nullptr)
            delete slot;
        else
            m_slots.insert(slot);
    }

    // Removes the connection of exactly these three values; no-op when there is none.
    template <class T>
    void disconnect(T* owner, void (T::*_mf)(A, std::uint32_t), std::uint32_t userValue = 0)
    {
        ENGINE_ASSERT(_mf != nullptr);
        if (auto* slot = findSlot(owner, _mf, userValue))
            m_slots.erase(slot);
    }

    // Calls every listener connected when the emission begins and not disconnected since,
    // each with `arg` and its own user value.
    void emit(A arg)
    {
        m_slots.emit([&arg](iSlot<A>* slot) { slot->invoke(arg); });
    }

private:
    template <class T>
    cSlot<T, A>* findSlot(T* owner, void (T::*mf)(A, std::uint32_t), std::uint32_t userValue) const
    {
        return m_slots.template find<cSlot<T, A>>(
            [&](const cSlot<T, A>& s) { return s.matches(owner, mf, userValue); });
    }

    signal_detail::cSlotSet<iSlot<A>> m_slots;
};

// An event with no argument and at most one listener.
class cSingleSignal0
{
public:
    cSingleSignal0() = default;
    cSingleSignal0(const cSingleSignal0&) = delete;
    cSingleSignal0& operator=(const cSingleSignal0&) = delete;
    ~cSingleSignal0() { delete m_listener; }

    // Makes `owner->mf(userValue)` the listener; reports "m_listener == nullptr" when one is
    // already connected, which the new one then replaces.
    template <class T>
    void connect(T* owner, void (T::*mf)(std::uint32_t), std::uint32_t userValue = 0)
    {
        ENGINE_ASSERT(m_listener == nullptr);
        delete m_listener;
        m_listener = new cSlot0<T>(owner, mf, userValue);
    }

    // Calls the listener, if any.
    void emit()
    {
        if (m_listener != nullptr)
            m_listener->invoke();
    }

private:
    iSlot0* m_listener = nullptr;
};

// An event with one argument of type A and at most one listener.
template <class A>
class cSingleSignal1
{
public:
    cSingleSignal1() = default;
    cSingleSignal1(const cSingleSignal1&) = delete;
    cSingleSignal1& operator=(const cSingleSignal1&) = delete;
    ~cSingleSignal1() { delete m_listener; }

    // Makes `owner->mf(arg, userValue)` the listener; reports "m_listener == nullptr" when one
    // is already connected, which the new one then replaces.
    template <class T>
    void connect(T* owner, void (T::*mf)(A, std::uint32_t), std::uint32_t userValue = 0)
    {
        ENGINE_ASSERT(m_listener == nullptr);
        delete m_listener;
        m_listener = new cSlot<T, A>(owner, mf, userValue);
    }

    // Calls the listener with `arg`, if any.
    void emit(A arg)
    {
        if (m_listener != nullptr)
            m_listener->invoke(arg);
    }

private:
    iSlot<A>* m_listener = nullptr;
};
