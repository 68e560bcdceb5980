// The resource registry: sharing by case-folded name, use counts, release and revival, kind
// mismatches, XML documents deleted at their first release, forgetting and purging.
#include "resource/resourcemanager.h"

#include "enginestring.h"
#include "file/resource.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace
{
    // Names of resources of the test kind in the order they were destroyed.
    std::vector<std::string> g_destroyed;

    // A counted kind standing in for the textures that plug in later.
    class cTestTexture : public cResource
    {
    public:
        explicit cTestTexture(const std::string& source) : cResource(source) {}
        // The name can still be read here, because the cResource part is destroyed after this body
        // has run.
        ~cTestTexture() override { g_destroyed.push_back(getName()); }
        int getType() const override { return kResourceTexture; }
    };

    // Gives the tests a way to acquireResource with a kind of their own, so counting and sharing
    // can be checked without real textures.
    class cTestManager : public cResourceManager
    {
    public:
        cTestTexture* getTestTexture(const std::string& name)
        {
            // The factory runs only when the key is not registered yet. The cast holds because a
            // name registered as another kind throws, and the tests here register no other class
            // as kResourceTexture.
            return static_cast<cTestTexture*>(acquireResource(
                name, kResourceTexture, [](const std::string& source) { return new cTestTexture(source); }));
        }
    };

    class ResourceManagerTest : public ::testing::Test
    {
    protected:
        // Clearing has to happen here and not in TearDown: m_manager is a member, so it is
        // destroyed after TearDown and adds its remaining names to the list then.
        void SetUp() override { g_destroyed.clear(); }
        cTestManager m_manager;
    };
}

TEST_F(ResourceManagerTest, NamesFoldToOneKeyOnlyForLetters)
{
    cTestTexture* first = m_manager.getTestTexture("UI/Button.PNG");
    cTestTexture* second = m_manager.getTestTexture("ui/button.png");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->getUseCount(), 2);
    EXPECT_EQ(first->getName(), "ui/button.png");
    // Only letters are folded. A backslash stays a backslash, so this is a second resource beside
    // "ui/button.png".
    EXPECT_NE(m_manager.getTestTexture("ui\\button.png"), first);
    EXPECT_EQ(m_manager.getResourceName(first), "ui/button.png");
    EXPECT_EQ(m_manager.findResource("ui/button.png"), first);
    // findResource takes the key as it stands and does not fold its argument, unlike the getters.
    EXPECT_EQ(m_manager.findResource("UI/Button.PNG"), nullptr);

    // A web name keeps the caller's spelling; the key is still folded.
    cTestTexture* web = m_manager.getTestTexture("http://Host/A.png");
    EXPECT_EQ(web->getName(), "http://Host/A.png");
    EXPECT_EQ(m_manager.getTestTexture("HTTP://HOST/A.PNG"), web);

    // The stale entry shows that getResourceNames replaces what the set held instead of adding to
    // it.
    std::set<std::string> names{"stale"};
    m_manager.getResourceNames(names);
    EXPECT_EQ(names, (std::set<std::string>{"http://host/a.png", "ui/button.png", "ui\\button.png"}));
}

TEST_F(ResourceManagerTest, ReleasedToZeroStaysCachedUntilPurged)
{
    cTestTexture* texture = m_manager.getTestTexture("a.png");
    EXPECT_TRUE(texture->release());
    EXPECT_FALSE(texture->isUsed());
    // A count of 0 does not delete. The next request finds the same object and takes its count
    // from 0 back to 1.
    EXPECT_EQ(m_manager.getTestTexture("a.png"), texture);
    EXPECT_EQ(texture->getUseCount(), 1);
    texture->release();

    m_manager.deleteUnused();
    EXPECT_EQ(g_destroyed, std::vector<std::string>{"a.png"});
    EXPECT_EQ(m_manager.findResource("a.png"), nullptr);
    m_manager.getTestTexture("a.png");
    // The new request made a second object after the purge, and that one is alive, so the list
    // still holds one name.
    EXPECT_EQ(g_destroyed.size(), 1u);
}

TEST_F(ResourceManagerTest, ReleaseResourceCountsDownThenDeletes)
{
    m_manager.getTestTexture("b.png");
    m_manager.getTestTexture("B.png");
    // releaseResource folds its argument. The two requests above made the count 2; this call takes
    // it to 1 and the next to 0, which deletes at once, where release() on the resource would
    // leave it cached.
    m_manager.releaseResource("B.PNG");
    EXPECT_TRUE(g_destroyed.empty());
    m_manager.releaseResource("b.png");
    EXPECT_EQ(g_destroyed, std::vector<std::string>{"b.png"});
    EXPECT_EQ(m_manager.findResource("b.png"), nullptr);
    m_manager.releaseResource("b.png"); // unknown now: nothing happens
    m_manager.purgeUnused();
    EXPECT_EQ(g_destroyed.size(), 1u);
}

TEST_F(ResourceManagerTest, WrongKindIsRefusedAndTheRegistryIsUnchanged)
{
    cTestTexture* texture = m_manager.getTestTexture("a.xml");
    iXML* document = m_manager.getXML("doc.xml");
    try
    {
        // Folds to "a.xml", which a texture holds. The registered kind decides and the extension
        // plays no part.
        m_manager.getXML("A.XML");
        FAIL() << "no exception";
    }
    catch (const cString<char>& error)
    {
        EXPECT_EQ(error, "Wrong resource type.");
    }
    EXPECT_THROW(m_manager.getTestTexture("doc.xml"), cString<char>);
    // A refused request must not leave a use behind, or the texture could never be purged.
    EXPECT_EQ(texture->getUseCount(), 1);
    // iXML and iResource are two sides of one object, so the pointer has to be cross-cast before
    // it can be compared.
    EXPECT_EQ(m_manager.findResource("doc.xml"), dynamic_cast<iResource*>(document));

    // Never registered, so the manager throws instead of answering with the resource's own name.
    cTestTexture stray("stray");
    EXPECT_THROW(m_manager.getResourceName(&stray), cString<char>);
}

TEST_F(ResourceManagerTest, XmlDocumentIsDeletedAtItsFirstRelease)
{
    // The counter is static and runs on across tests, so only the difference from this value means
    // anything.
    const uint32_t created = cResourceManager::getXMLCreatedCount();
    iXML* document = m_manager.getXML("Missing.xml");
    ASSERT_NE(document, nullptr);
    // A document whose file is missing is an empty document, not a null pointer.
    EXPECT_EQ(document->getChildCount(), 0);
    EXPECT_EQ(m_manager.getXML("missing.XML"), document);
    EXPECT_EQ(cResourceManager::getXMLCreatedCount(), created + 1);
    auto* resource = dynamic_cast<cXML*>(document);
    EXPECT_EQ(resource->getUseCount(), 2);
    EXPECT_EQ(resource->getName(), "missing.xml");
    EXPECT_EQ(resource->getType(), kResourceXML);

    // Releasing never counts a document down, so purging leaves it.
    EXPECT_TRUE(document->release());
    m_manager.deleteUnused();
    EXPECT_NE(m_manager.findResource("missing.xml"), nullptr);

    // One call is enough although the use count is 2; a texture in the same state would only go
    // down to 1.
    m_manager.releaseResource("missing.xml");
    EXPECT_EQ(m_manager.findResource("missing.xml"), nullptr);
    EXPECT_NE(m_manager.getXML("missing.xml"), nullptr);
}

TEST_F(ResourceManagerTest, ForgottenResourceBelongsToItsHolder)
{
    iXML* document = m_manager.getXML("x.xml");
    // Drops the entry without deleting the object, which the test now owns and has to delete.
    m_manager.forgetResource("X.xml");
    EXPECT_EQ(m_manager.findResource("x.xml"), nullptr);
    iXML* fresh = m_manager.getXML("x.xml");
    EXPECT_NE(fresh, document);
    // Deleting the forgotten one leaves the new registration alone.
    delete document;
    // A resource being destroyed must be matched with the registry by its address and not only by
    // its name, since "x.xml" now belongs to fresh.
    EXPECT_EQ(m_manager.findResource("x.xml"), dynamic_cast<iResource*>(fresh));
    m_manager.forgetResource("never.xml");
}

TEST_F(ResourceManagerTest, KindsComeFromTheExtension)
{
    // An unknown extension gives null and leaves no entry behind, as the empty name set below
    // confirms.
    EXPECT_EQ(m_manager.getResource("notes.txt"), nullptr);
    EXPECT_EQ(m_manager.getResource("noextension"), nullptr);
    std::set<std::string> names;
    m_manager.getResourceNames(names);
    EXPECT_TRUE(names.empty());
    iResource* document = m_manager.getResource("A.XML");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->getType(), kResourceXML);

    // The part after the last dot decides, in either case: "a.b.png" is a texture. A name with no
    // dot or with nothing after it has no kind, and neither has "jpeg", although "jpg" does.
    struct sCase
    {
        const char* name;
        int type;
    } cases[] = {
        {"a.dds", kResourceTexture}, {"a.JNG", kResourceTexture}, {"a.b.png", kResourceTexture},
        {"a.jpg", kResourceTexture}, {"a.tga", kResourceTexture}, {"a.bmp", kResourceTexture},
        {"a.pvr", kResourceTexture}, {"a.xml", kResourceXML},     {"a.fnt", kResourceFont},
        {"a.vsh", kResourceShader},  {"a.OGG", kResourceSound},   {"a.wav", kResourceSound},
        {"a.mesh", kResourceMesh},   {"a.anim", kResourceAnimation}, {"a.jpeg", kResourceNone},
        {"png", kResourceNone},      {"a.", kResourceNone},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(cResourceManager::resourceTypeByExtension(c.name), c.type) << c.name;
}

TEST(ResourceManagerLife, DestructionDeletesInKeyOrderAndSecondManagerIsRefused)
{
    g_destroyed.clear();
    cTestTexture* forgotten = nullptr;
    {
        cTestManager manager;
        // The constructor throws while another manager lives, and the first one stays usable, as
        // the requests below show.
        EXPECT_THROW(cResourceManager(), cString<char>);
        manager.getTestTexture("c.png");
        manager.getTestTexture("a.png");
        manager.getTestTexture("b.png");
        forgotten = manager.getTestTexture("f.png");
        manager.forgetResource("f.png");
    }
    // Requested as c, a, b but deleted as a, b, c. The forgotten f.png is missing because the
    // manager no longer owned it.
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"a.png", "b.png", "c.png"}));
    // Without a manager a deleted resource has nobody to tell.
    delete forgotten;
    EXPECT_EQ(g_destroyed.back(), "f.png");
}
