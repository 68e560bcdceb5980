// The achievements system and its profile store: names, stores by name, and bringing the
// stores in line with the open profile's numbers.
#include "logic/achievements.h"

#include "convert.h"
#include "debug.h"
#include "logic/profile.h"
#include "logic/properties.h"
#include "xml/xml.h"

namespace Engine
{
    namespace
    {
        // Keeps a list of achievement names and a map of stores by name, and passes each value
        // that is set to every registered store. The store under the profile's fixed name is the
        // one values are read from, and synchronize copies its numbers into the others. Loading or
        // adding names touches no store until synchronize runs next. The current system lives in
        // this pointer, which owns it.
        std::unique_ptr<cAchievementsSystem> s_system;
    }

    const std::string& getProfileAchievementsDelegateName()
    {
        static const std::string s_name = "profile_achievents_delegate";
        return s_name;
    }

    // --- the profile store ---

    void cProfileAchievementsDelegate::setValue(const std::string& name, int32_t value)
    {
        // Without an open profile the write is dropped. The value is kept as unsigned, so -1 is
        // stored as 4294967295 and the cast in getValue turns it back into -1, the same answer as
        // for a missing value.
        if (cProfile::getInstance())
            cUIntProperties::setValue(name, static_cast<uint32_t>(value));
    }

    void cProfileAchievementsDelegate::onUnlocked(const std::string&) {}

    void cProfileAchievementsDelegate::onReported(const std::string&) {}

    int32_t cProfileAchievementsDelegate::getValue(const std::string& name)
    {
        if (!cProfile::getInstance() || !cUIntProperties::hasValue(name))
            return -1;
        return static_cast<int32_t>(cUIntProperties::getValue(name));
    }

    void cProfileAchievementsDelegate::save() {}

    void cProfileAchievementsDelegate::load() {}

    // --- the system ---

    cAchievementsSystem::cAchievementsSystem()
        : m_profileStore(std::make_unique<cProfileAchievementsDelegate>())
    {
        m_delegates[getProfileAchievementsDelegateName()] = m_profileStore.get();
        synchronize();
    }

    cAchievementsSystem::~cAchievementsSystem()
    {
        m_achievementNames.clear();
        // The map holds bare pointers, so clearing it deletes no store; m_profileStore frees the
        // built-in one afterwards, unless removeDelegate gave it away.
        m_delegates.clear();
    }

    void cAchievementsSystem::setValue(const std::string& name, int32_t value)
    {
        for (const auto& [storeName, store] : m_delegates)
            store->setValue(name, value);
    }

    void cAchievementsSystem::saveAll()
    {
        for (const auto& [storeName, store] : m_delegates)
            store->save();
    }

    void cAchievementsSystem::loadAll()
    {
        for (const auto& [storeName, store] : m_delegates)
            store->load();
    }

    void cAchievementsSystem::loadNames(iXML* element)
    {
        if (!element)
            return;
        // Cleared before the lookup: an element without "items" leaves the list empty, while a
        // null element leaves the old names in place.
        m_achievementNames.clear();
        iXML* items = nullptr;
        if (!element->getChild("items", items))
            return;
        const int count = items->getChildCount();
        m_achievementNames.resize(static_cast<size_t>(count));
        // Walked by count: the interface gives no end position.
        auto child = items->childrenBegin();
        for (int i = 0; i < count; ++i, ++child)
            wstringToString(m_achievementNames[static_cast<size_t>(i)], child->second.getAttribute("name"));
    }

    void cAchievementsSystem::addName(const std::string& name)
    {
        m_achievementNames.push_back(name);
    }

    void cAchievementsSystem::synchronize()
    {
        const auto found = m_delegates.find(getProfileAchievementsDelegateName());
        if (found == m_delegates.end())
            return;
        cAchievementsDelegate* profile = found->second;
        for (const std::string& name : m_achievementNames)
        {
            if (profile->getValue(name) == -1)
                profile->setValue(name, 0);
            // Read again rather than taken as 0: the profile store drops the write above when no
            // profile is open, and the value then stays -1.
            const int32_t value = profile->getValue(name);
            for (const auto& [storeName, store] : m_delegates)
                if (store != profile)
                    store->setValue(name, value);
        }
    }

    int32_t cAchievementsSystem::getValue(const std::string& name)
    {
        const auto found = m_delegates.find(getProfileAchievementsDelegateName());
        return found == m_delegates.end() ? -1 : found->second->getValue(name);
    }

    void cAchievementsSystem::addDelegate(const std::string& name, cAchievementsDelegate* store)
    {
        ENGINE_ASSERT(store != nullptr);
        if (!store)
            return;
        // A name already in use gets the new pointer, and the store it replaces is not deleted.
        // Synchronizing afterwards gives the newcomer the profile's numbers at once.
        m_delegates[name] = store;
        synchronize();
    }

    // With the profile's store taken out, getValue answers -1 and synchronize returns early until
    // a store is added under that name again.
    cAchievementsDelegate* cAchievementsSystem::removeDelegate(const std::string& name)
    {
        const auto found = m_delegates.find(name);
        if (found == m_delegates.end())
            return nullptr;
        cAchievementsDelegate* store = found->second;
        m_delegates.erase(found);
        // Whoever takes our own store out owns it from now on.
        if (store == m_profileStore.get())
            static_cast<void>(m_profileStore.release());
        return store;
    }

    void setAchievementsSystem(cAchievementsSystem* system)
    {
        // Takes ownership: the previous system is destroyed, and null leaves none, a case
        // cProfile::open checks for.
        s_system.reset(system);
    }

    cAchievementsSystem* getAchievementsSystem()
    {
        return s_system.get();
    }
}
