// The achievements system: the game's achievement names and the stores that keep a number per
// achievement; the one built in keeps them in the open profile's UInt table.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;

    // A store of achievement numbers.
    class cAchievementsDelegate
    {
    public:
        virtual ~cAchievementsDelegate() = default;

        // Records the number of an achievement.
        virtual void setValue(const std::string& name, int32_t value) = 0;
        // Told that an achievement was unlocked.
        virtual void onUnlocked(const std::string& name) = 0;
        // Told that an achievement was reported.
        virtual void onReported(const std::string& name) = 0;
        // The number of an achievement; -1 when the store has none.
        virtual int32_t getValue(const std::string& name) = 0;
        // Writes the store's numbers wherever it keeps them.
        virtual void save() = 0;
        // Reads them back.
        virtual void load() = 0;

    protected:
        // Free for a store that needs a cache of its own.
        std::map<std::string, uint32_t> m_cache;
    };

    // The store in the open profile's UInt table, saved and loaded with the profile.
    class cProfileAchievementsDelegate : public cAchievementsDelegate
    {
    public:
        // Stores the value in the UInt table; nothing while no profile is open.
        void setValue(const std::string& name, int32_t value) override;
        // Does nothing.
        void onUnlocked(const std::string& name) override;
        // Does nothing.
        void onReported(const std::string& name) override;
        // The UInt value of the name; -1 while no profile is open or the table lacks the name.
        int32_t getValue(const std::string& name) override;
        // Does nothing: the profile saves the table.
        void save() override;
        // Does nothing: the profile loads the table.
        void load() override;
        // False: no platform service stands behind this store.
        virtual bool isPlatformBacked() const { return false; }
    };

    // The name the profile store is registered under.
    const std::string& getProfileAchievementsDelegateName();

    class cAchievementsSystem
    {
    public:
        // Registers its own profile store, then synchronizes.
        cAchievementsSystem();
        // Deletes its own profile store (unless it was taken out); stores added by others stay theirs.
        virtual ~cAchievementsSystem();

        cAchievementsSystem(const cAchievementsSystem&) = delete;
        cAchievementsSystem& operator=(const cAchievementsSystem&) = delete;

        // Hands the number to every store, in store-name order.
        virtual void setValue(const std::string& name, int32_t value);
        // Asks every store to save, in store-name order.
        virtual void saveAll();
        // Asks every store to load, in store-name order.
        virtual void loadAll();
        // Replaces the names with the "name" attributes (first word) of the children of the
        // element's "items" child; nothing for a null element, an empty list without "items".
        virtual void loadNames(iXML* element);
        // Appends a name (a name added twice is listed twice).
        virtual void addName(const std::string& name);
        // Gives every listed achievement a profile number (0 when it had none) and hands the
        // profile's numbers to every other store.
        virtual void synchronize();
        // The profile store's number of an achievement; -1 without a profile store.
        virtual int32_t getValue(const std::string& name);

        // Registers a store under a name (replacing, not deleting, one there), then synchronizes.
        // The caller keeps owning it.
        void addDelegate(const std::string& name, cAchievementsDelegate* store);
        // Unregisters a store and gives it back, the system's own profile store into the caller's
        // ownership; null when none has that name.
        cAchievementsDelegate* removeDelegate(const std::string& name);

    private:
        std::map<std::string, cAchievementsDelegate*> m_delegates;
        std::vector<std::string> m_achievementNames;
        // The profile store this system made, kept apart from the registry: a store registered
        // later under the same name is someone else's and must not be deleted here.
        std::unique_ptr<cProfileAchievementsDelegate> m_profileStore;
    };

    // The engine's achievements system: the setter deletes the previous one and keeps the new
    // one (null clears it); the getter gives it, or null.
    void setAchievementsSystem(cAchievementsSystem* system);
    cAchievementsSystem* getAchievementsSystem();
}
