// Achievements: numbers kept in the open profile's UInt table and synchronised after every
// load, other stores fed with the profile's numbers, and the names read from XML.
#include "profilefixture.h"

#include "logic/achievements.h"
#include "logic/profile.h"
#include "logic/properties.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Engine;
using namespace profiletest;

namespace
{
    // A store that remembers what it was given.
    class cRecordingStore : public cAchievementsDelegate
    {
    public:
        // The flag belongs to the test and outlives the store; the destructor raises it, so a test
        // can tell whether the system deleted the store. Null, the default, means nobody asks.
        explicit cRecordingStore(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
        ~cRecordingStore() override
        {
            if (m_destroyed)
                *m_destroyed = true;
        }
        void setValue(const std::string& name, int32_t value) override { m_values[name] = value; }
        void onUnlocked(const std::string&) override {}
        void onReported(const std::string&) override {}
        // The count comes first because operator[] would insert a missing name as 0, and the tests
        // compare m_values whole. An unknown name answers -1, as the system itself does.
        int32_t getValue(const std::string& name) override { return m_values.count(name) ? m_values[name] : -1; }
        void save() override {}
        void load() override {}

        std::map<std::string, int32_t> m_values;

    private:
        bool* m_destroyed;
    };

    std::string uintRecord(const std::string& key, unsigned value)
    {
        return "<p n=\"" + key + "\" v=\"" + std::to_string(value) + "\" t=\"UInt\" />\n";
    }

    // Puts a new achievements system in place for each test, on top of the world and hooks of the
    // base fixture. The tests change the system's names and stores freely, so nothing may carry
    // over from one test to the next.
    class AchievementsTest : public ProfileTest
    {
    protected:
        AchievementsTest()
        {
            setAchievementsSystem(new cAchievementsSystem);
            m_system = getAchievementsSystem();
        }
        ~AchievementsTest() override
        {
            // The base destructor runs only after this body, so without this reset the profile
            // would close, and save, after the system had been taken away.
            m_profile.reset();
            setAchievementsSystem(nullptr);
        }

        // A plain pointer that the fixture never deletes. It must be fetched again after every
        // setAchievementsSystem call.
        cAchievementsSystem* m_system = nullptr;
    };
}

TEST_F(AchievementsTest, EveryListedAchievementHasAProfileNumberAfterALoad)
{
    // The stored file below holds only a, so b can get its number only from the synchronising
    // after the load. Adding b twice must still give one record.
    m_system->addName("a");
    m_system->addName("b");
    m_system->addName("b");
    m_world.writePlain("profiles.xml", listText(2, "P", false, entry("P", 1)));
    m_world.writePlain("00000001.xml", propsText(uintRecord("a", 5)));
    // The index is built when the services start, so files written by hand are seen only after a
    // restart.
    m_world.restart();

    open("P");
    EXPECT_EQ(cUIntProperties::getValue("a"), 5u);
    EXPECT_EQ(cUIntProperties::getValue("b"), 0u);
    ASSERT_TRUE(m_profile->save());
    // The file had no coins: the starting hook set them before the load. Int records are written
    // ahead of UInt ones.
    EXPECT_EQ(m_world.read("00000001.xml"), propsText(intRecord("coins", kStartingCoins) + uintRecord("a", 5) + uintRecord("b", 0)));

    // Switching profiles switches the numbers.
    m_system->setValue("a", 9);
    // Opening Q first closes P, which saves the 9 in P's file. Q is new, so its a starts at 0.
    open("Q");
    EXPECT_EQ(m_system->getValue("a"), 0);
    open("P");
    EXPECT_EQ(m_system->getValue("a"), 9);
}

TEST_F(AchievementsTest, NumbersGoThroughTheProfileOnlyWhileOneIsOpen)
{
    // With no profile open the number is dropped, not kept for the next one: neither the system
    // nor the UInt table knows it afterwards.
    m_system->setValue("a", 7);
    EXPECT_EQ(m_system->getValue("a"), -1);
    EXPECT_FALSE(cUIntProperties::hasValue("a"));

    open("P");
    EXPECT_EQ(m_system->getValue("never"), -1);
    EXPECT_FALSE(cUIntProperties::hasValue("never")) << "reading creates no key";
    m_system->setValue("a", 7);
    EXPECT_EQ(m_system->getValue("a"), 7);
    // The largest stored number reads as "none".
    m_system->setValue("max", -1);
    // Stored as unsigned, -1 becomes 4294967295; read back as int32_t it is -1 again, the same
    // answer as for a missing key.
    EXPECT_EQ(cUIntProperties::getValue("max"), 4294967295u);
    EXPECT_EQ(m_system->getValue("max"), -1);
    close();

    EXPECT_EQ(m_system->getValue("a"), -1);
    open("P");
    EXPECT_EQ(m_system->getValue("a"), 7);
}

TEST_F(AchievementsTest, OtherStoresReceiveTheProfileNumbersAndStayTheirOwners)
{
    m_system->addName("a");
    m_system->addName("b");
    open("P");
    m_system->setValue("a", 3);

    cRecordingStore store;
    m_system->addDelegate("other", &store);
    // A new store is filled at once, without waiting for a load: a was set to 3 above, and b has
    // the 0 it got when P was opened.
    EXPECT_EQ(store.m_values, (std::map<std::string, int32_t>{{"a", 3}, {"b", 0}}));
    m_system->setValue("b", 4);
    EXPECT_EQ(store.m_values["b"], 4);
    // Removal hands the pointer back and ends the updates, so the later 5 never reaches this
    // store, which keeps its 4.
    EXPECT_EQ(m_system->removeDelegate("other"), &store);
    EXPECT_EQ(m_system->removeDelegate("other"), nullptr);
    m_system->setValue("b", 5);
    EXPECT_EQ(store.m_values["b"], 4);

    // A store registered under the profile store's name answers in its place, yet is never
    // deleted by the system.
    bool destroyed = false;
    // Made on the heap so that a delete by the system would be noticed through the flag. The test
    // deletes it itself once the system is gone.
    auto* replacement = new cRecordingStore(&destroyed);
    m_system->addDelegate(getProfileAchievementsDelegateName(), replacement);
    // Written straight into the store, past the system, so 42 can only have come from the
    // replacement and not from the profile's own 3.
    replacement->m_values["a"] = 42;
    EXPECT_EQ(m_system->getValue("a"), 42);
    close();
    setAchievementsSystem(nullptr);
    EXPECT_FALSE(destroyed);
    delete replacement;

    // Without a profile store the system answers -1 and synchronizes nothing.
    setAchievementsSystem(new cAchievementsSystem);
    m_system = getAchievementsSystem();
    // The removed profile store now belongs to the caller, hence the delete at the end of the
    // test.
    cAchievementsDelegate* own = m_system->removeDelegate(getProfileAchievementsDelegateName());
    ASSERT_NE(own, nullptr);
    m_system->addName("a");
    open("P");
    EXPECT_EQ(m_system->getValue("a"), -1);
    delete own;
}

TEST_F(AchievementsTest, NamesLoadFromTheFirstWordOfEachItem)
{
    m_system->addName("old");
    // The second name is cut at the space to y, and the item without a name counts as the empty
    // name, which gets a key like the others.
    const std::string text = "<a><items><i name=\"x\"/><i name=\"y z\"/><i/><i name=\"w\"/></items></a>";
    cXML document(text.data(), text.size());
    m_system->loadNames(&document);
    open("P");
    for (const char* name : {"x", "y", "", "w"})
        EXPECT_TRUE(cUIntProperties::hasValue(name)) << name;
    EXPECT_FALSE(cUIntProperties::hasValue("old"));
    close();

    const std::string bare = "<a/>";
    cXML noItems(bare.data(), bare.size());
    m_system->loadNames(nullptr);
    m_system->loadNames(&noItems);
    // Q is new, so no stored number can bring x back; the key could come only from a name still in
    // the list.
    open("Q");
    EXPECT_FALSE(cUIntProperties::hasValue("x")) << "no names are left";
}
