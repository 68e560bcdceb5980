// The manager's textures over a real data folder (no graphics device, so every texture stays
// empty): atlases and the texture table in getTexture, web and missing names, purging across
// kinds, resource lists, the resource log, and the device-reset operations.
#include "../file/filetestkit.h"

#include "debug.h"
#include "enginestring.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
    // invalidate / restore calls of the counting resources, in order ("i:name", "r:name").
    std::vector<std::string> g_calls;
    int g_callbackCalls = 0;
    // Expressions of failed assertions, filled by the handler that a test installs.
    std::vector<std::string> g_assertions;

    // Takes its kind from the caller and only records the calls it gets, so one class can stand
    // for a texture, a sound or a document and the device operations can be followed without a
    // device.
    class cCountingResource : public cResource
    {
    public:
        cCountingResource(const std::string& name, int type) : cResource(name), m_type(type) {}
        int getType() const override { return m_type; }
        void invalidate() override { g_calls.push_back("i:" + getName()); }
        void restore() override { g_calls.push_back("r:" + getName()); }

    private:
        int m_type;
    };

    // Reaches into acquireResource and m_deviceResources so that a test can place a counting
    // resource in the registry, among the device resources, or both.
    class cTextureCountingManager : public cResourceManager
    {
    public:
        // A registered resource of that kind; a device resource when asked.
        iResource* addCounting(const std::string& name, int type, bool device)
        {
            // The resource comes back with one use counted, so a test that wants it unused has to
            // release it.
            iResource* resource = acquireResource(name, type, [type](const std::string& source) {
                return new cCountingResource(source, type);
            });
            if (device)
                m_deviceResources.insert(resource);
            return resource;
        }
        bool isDeviceResource(iResource* resource) const { return m_deviceResources.count(resource) != 0; }
    };

    // Builds the atlas list from pairs of page path and map file. The strings go in unescaped, so
    // they must not hold characters that are special in XML.
    std::string atlasList(const std::vector<std::pair<std::string, std::string>>& atlases)
    {
        std::string text = "<Atlases>";
        for (const auto& atlas : atlases)
            text += "<Atlas><Path>" + atlas.first + "</Path><Map>" + atlas.second + "</Map></Atlas>";
        return text + "</Atlases>";
    }

    // Gives every sub-texture the same place and size, position 1,2 and size 3,4, which is where
    // the expected size.y of 4 comes from.
    std::string map(const std::vector<std::string>& names)
    {
        std::string text = "<Map>";
        for (const std::string& name : names)
            text += "<Sub><Name>" + name + "</Name><Pos>1,2</Pos><Size>3,4</Size></Sub>";
        return text + "</Map>";
    }

    class TextureRegistryTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The lists are globals because captureless callbacks write to them, so what an
            // earlier test left has to go first.
            g_calls.clear();
            g_callbackCalls = 0;
            g_assertions.clear();
        }

        void TearDown() override
        {
            // The manager was built over the files, so it is destroyed before them. The handler is
            // taken out last because it would otherwise stay installed for later tests.
            m_resources.reset();
            m_files.reset();
            setAssertHandler(nullptr);
        }

        // Write the data files first: the manager reads the atlas list, the maps and the texture
        // table as it starts, and files added to the tree later would not be taken in.
        void start()
        {
            m_files = m_tree.build();
            m_resources = std::make_unique<cTextureCountingManager>();
        }

        std::set<std::string> names()
        {
            std::set<std::string> out;
            m_resources->getResourceNames(out);
            return out;
        }

        filetest::cGameTree m_tree;
        std::unique_ptr<cFileManager> m_files;
        std::unique_ptr<cTextureCountingManager> m_resources;
    };
}

TEST_F(TextureRegistryTest, SubTextureNamesGiveTheCountedAtlasPage)
{
    // The backslash and the capitals are folded when the list is read, so the page is registered
    // as "atlas/page.png".
    m_tree.writeData("atlases.xml", atlasList({{"Atlas\\Page.PNG", "Maps/Page.xml"}}));
    m_tree.writeData("maps/page.xml", map({"UI\\Ok.PNG"}));
    // The table leads from "logo" to UI/OK.png, which is itself a sub-texture, so one request
    // passes through both translations.
    m_tree.writeData("textures.xml", "<T><E name='Logo' texture1='UI/OK.png'/></T>");
    m_tree.writeData("ui/ok.png", "a file the atlas hides");
    start();
    // Only documents are registered after the start; a page is not made until something asks for
    // it.
    EXPECT_EQ(names(), (std::set<std::string>{"atlases.xml", "maps/page.xml", "textures.xml"}));

    cTexture* page = m_resources->getTexture("UI/OK.png");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getName(), "atlas/page.png");
    EXPECT_TRUE(m_resources->isAtlasTexture(page));
    EXPECT_FALSE(m_resources->isAtlasTexture(nullptr));
    EXPECT_TRUE(m_resources->isDeviceResource(page));
    EXPECT_EQ(m_resources->getTexture("ui/ok.png"), page);
    EXPECT_EQ(m_resources->getTexture("logo"), page); // table first, then the atlas
    // Three requests under three spellings counted on the one page.
    EXPECT_EQ(page->getUseCount(), 3);

    // The sub-texture name itself is never registered.
    EXPECT_EQ(m_resources->findResource("ui/ok.png"), nullptr);
    // No entry has this name, so nothing is counted down. Whoever got the page through a
    // sub-texture has to release the page itself.
    m_resources->releaseResource("ui/ok.png");
    EXPECT_EQ(page->getUseCount(), 3);
    // getResource goes the same way as getTexture and counts a use, taking the page to 4; the
    // release below puts it back to 3.
    EXPECT_EQ(m_resources->getResource("UI/Ok.png"), page);
    page->release();

    // A request keeps its backslashes, so it does not meet the stored name.
    cTexture* file = m_resources->getTexture("ui\\ok.png");
    EXPECT_NE(file, page);
    // The name with the backslash is found in no map, so it gets a plain texture of its own.
    EXPECT_FALSE(file->isAtlas());

    EXPECT_TRUE(m_resources->isSubTexture("UI/OK.PNG"));
    // The page is the atlas and not a sub-texture, so asking by resource says no where asking by
    // the sub-texture's name says yes.
    EXPECT_FALSE(m_resources->isSubTextureResource(page));
    EXPECT_TRUE(m_resources->isAtlasFile("atlas/page.png"));
    const sSubTextureInfo& info = m_resources->getSubTexture("ui/ok.png");
    EXPECT_EQ(info.atlasIndex, 0);
    EXPECT_EQ(info.size.y, 4.0f);

    // Records the assertion so that the test can go on and look at the value returned after it.
    setAssertHandler([](const char* expression, const char*, int) { g_assertions.push_back(expression); });
    const sSubTextureInfo& none = m_resources->getSubTexture("nothing.png");
    EXPECT_EQ(g_assertions, std::vector<std::string>{"false"});
    // The blank entry has atlas index 0, the same as a real entry of the first atlas, so the index
    // alone does not tell a caller that the name was unknown.
    EXPECT_EQ(none.atlasIndex, 0);
    EXPECT_EQ(none.pos.x, 0.0f);

    // The first two names lead to the same page and give one entry. Plain.PNG is only folded,
    // since no file of that name has to exist, and the text file and the web address are left out.
    EXPECT_EQ(m_resources->getTextureFiles({"UI/OK.png", "Logo", "Plain.PNG", "notes.txt", "http://host/a.png"}),
              (std::set<std::string>{"atlas/page.png", "plain.png"}));
}

TEST_F(TextureRegistryTest, AtlasesThatHoldEachOtherEndInsteadOfLoopingForEver)
{
    // The names form a ring: icon.png lies on one.png, one.png on two.png, and two.png on one.png
    // again.
    m_tree.writeData("atlases.xml", atlasList({{"one.png", "one.xml"}, {"two.png", "two.xml"}}));
    m_tree.writeData("one.xml", map({"two.png", "icon.png"}));
    m_tree.writeData("two.xml", map({"one.png"}));
    start();
    cTexture* texture = m_resources->getTexture("icon.png");
    ASSERT_NE(texture, nullptr);
    // Which page the search stops at is left open; what counts is that it ends and gives a
    // texture.
    EXPECT_TRUE(texture->getName() == "one.png" || texture->getName() == "two.png") << texture->getName();
    // For the file list a name caught in the ring gives no file at all, where getTexture still
    // gives a page.
    EXPECT_TRUE(m_resources->getTextureFiles({"icon.png"}).empty());
}

TEST_F(TextureRegistryTest, MissingFilesAndWebAddressesGiveRegisteredEmptyTextures)
{
    // This entry would send the address to local.png if web addresses went through the table; the
    // last check shows that local.png was never requested.
    m_tree.writeData("textures.xml", "<T><E name='http://host/a.png' texture1='local.png'/></T>");
    start();

    cTexture* missing = m_resources->getTexture("Missing.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->isEmpty());
    // The ratios of an empty texture are 1 although its sizes are 0.
    EXPECT_EQ(missing->getWidthRatio(), 1.0f);
    EXPECT_EQ(missing->getHeightRatio(), 1.0f);
    EXPECT_EQ(missing->getTextureWidth(), 0);
    EXPECT_EQ(missing->getImageHeight(), 0);
    EXPECT_EQ(missing->getPotSize(), 0);
    // Restoring cannot fill a texture whose file is missing, but it must leave it usable and
    // empty.
    missing->restore();
    EXPECT_TRUE(missing->isEmpty());
    EXPECT_EQ(m_resources->findResource("missing.png"), missing);

    // A web address is not translated by the table and keeps the caller's spelling.
    cTexture* web = m_resources->getTexture("http://Host/A.png");
    EXPECT_EQ(web->getName(), "http://Host/A.png");
    // The key is folded even though the name is not, so the resource is found only by the folded
    // address.
    EXPECT_EQ(m_resources->findResource("http://host/a.png"), web);
    EXPECT_EQ(m_resources->findResource("local.png"), nullptr);
}

TEST_F(TextureRegistryTest, DeleteUnusedTakesTexturesOfEveryRoadButNoDocument)
{
    m_tree.writeData("atlases.xml", atlasList({{"page.png", "page.xml"}}));
    m_tree.writeData("page.xml", map({"sub.png"}));
    m_tree.writeData("x.xml", "<x/>");
    start();

    // Three ways in follow, each left at a count of 0: a plain file, the page behind a
    // sub-texture, and a resource placed in the registry directly.
    m_resources->getTexture("a.png")->release();
    cTexture* held = m_resources->getTexture("b.png");
    m_resources->getTexture("sub.png")->release();
    iXML* document = m_resources->getXML("x.xml");
    document->release();
    iResource* counted = m_resources->addCounting("c.png", kResourceTexture, true);
    counted->release();
    // Folds to "a.png", which is registered but unused. A count of 0 does not free the name for
    // another kind.
    EXPECT_THROW(m_resources->getXML("A.PNG"), cString<char>);

    m_resources->deleteUnused();
    // a.png, page.png and c.png are gone. b.png is still held, and the documents stay although
    // x.xml was released.
    EXPECT_EQ(names(), (std::set<std::string>{"atlases.xml", "b.png", "page.xml", "x.xml"}));
    EXPECT_EQ(held->getUseCount(), 1);

    // A page made anew carries no atlas flag until it is handed out for a sub-texture again.
    cTexture* page = m_resources->getTexture("page.png");
    EXPECT_FALSE(page->isAtlas());
    // The same object is handed out for the sub-texture, and that request is what sets the flag.
    EXPECT_EQ(m_resources->getTexture("sub.png"), page);
    EXPECT_TRUE(page->isAtlas());
}

TEST_F(TextureRegistryTest, ResourceListsPreloadWithTheCountsTheyFound)
{
    m_tree.writeData("d.xml", "<d/>");
    // Positions count from 0: T.png is 0, untyped.png is 6 and late.png is 7. The types 7, -1 and
    // 8 and the missing type are there to be passed over.
    m_tree.writeData("lists/menu.xml", "<List>"
                                       "<Res Path='T.png' Type='0'/>"
                                       "<Res Path='held.png' Type='0'/>"
                                       "<Res Path='d.xml' Type='1'/>"
                                       "<Res Path='seven.png' Type='7'/>"
                                       "<Res Path='minus.png' Type='-1'/>"
                                       "<Res Path='eight.png' Type='8'/>"
                                       "<Res Path='untyped.png'/>"
                                       "<Res Path='late.png' Type='0'/>"
                                       "</List>");
    m_tree.writeData("lists/wrong.xml", "<L><Res Path='d.xml' Type='0'/><Res Path='after.png' Type='0'/></L>");
    start();
    cTexture* held = m_resources->getTexture("held.png");
    iXML* list = m_resources->getXML("lists/menu.xml");
    // Taken after the list and held.png are registered, so the comparison shows only what loading
    // the list adds.
    const std::set<std::string> before = names();

    // The end is exclusive: 0 to 7 covers T.png up to untyped.png and leaves late.png out. Of
    // those seven only T.png and d.xml become new entries.
    m_resources->loadResourceList(list, 0, 7);
    std::set<std::string> expected = before;
    expected.insert({"t.png", "d.xml"});
    EXPECT_EQ(names(), expected);
    auto* preloaded = static_cast<cTexture*>(m_resources->findResource("t.png"));
    ASSERT_NE(preloaded, nullptr);
    // Preloading leaves no use behind: a new texture stays at 0, and held.png keeps the 1 it had
    // before.
    EXPECT_EQ(preloaded->getUseCount(), 0);
    EXPECT_EQ(held->getUseCount(), 1);

    m_resources->loadResourceList(list, 7, 100); // indexes past the end are skipped
    EXPECT_NE(m_resources->findResource("late.png"), nullptr);

    // The first real request takes over the preloaded object and moves its count from 0 to 1.
    EXPECT_EQ(m_resources->getTexture("t.png"), preloaded);
    EXPECT_EQ(preloaded->getUseCount(), 1);
    preloaded->release();
    m_resources->deleteUnused();
    // A preloaded texture that nobody holds goes with the next purge, so lists have to be used
    // before deleteUnused runs; the document d.xml stays.
    EXPECT_EQ(m_resources->findResource("t.png"), nullptr);
    EXPECT_NE(m_resources->findResource("d.xml"), nullptr);

    // A listed name already registered as another kind ends the whole call.
    EXPECT_THROW(m_resources->loadResourceList(m_resources->getXML("lists/wrong.xml"), 0, 2), cString<char>);
    // The first entry asks for d.xml as a texture and throws, so the second entry is never
    // reached.
    EXPECT_EQ(m_resources->findResource("after.png"), nullptr);
}

TEST_F(TextureRegistryTest, ResourceLogIsUtf16WithKeysAsTheyStand)
{
    start();
    // Writes the log, reads it back through the file manager and keeps the low byte of each pair.
    // The high byte must be 0, so this suits plain ASCII content only, and a byte order mark at
    // the front would fail the check.
    auto logText = [this](const std::string& file) {
        m_resources->writeResourceLog(file);
        const std::string bytes = filetest::readIndexed(*m_files, file);
        std::string narrow;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        {
            EXPECT_EQ(bytes[i + 1], '\0') << "unit " << i / 2;
            narrow += bytes[i];
        }
        // The loop above skips a lone last byte, so an odd length has to be caught here.
        EXPECT_EQ(bytes.size() % 2, 0u);
        return narrow;
    };
    // There is no line break after the closing tag, and with no data files the registry starts
    // empty.
    EXPECT_EQ(logText("empty.log"), "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ResourceLog>\n</ResourceLog>");

    // The letters are folded, while the quote and the ampersand go into the log as they are.
    m_resources->getTexture("Say\"&B.png");
    m_resources->getXML("a.xml");
    // Lines follow the order of the keys and not of the requests: a.xml comes first although it
    // was asked for last.
    EXPECT_EQ(logText("logs/res.log"), "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ResourceLog>\n"
                                       "<Tag Path=\"a.xml\" Type=\"1\" />\n"
                                       "<Tag Path=\"say\"&b.png\" Type=\"0\" />\n"
                                       "</ResourceLog>");
    EXPECT_TRUE(m_files->isUserFile("logs/res.log"));
}

TEST_F(TextureRegistryTest, DeviceResetRestoresThroughTheCallbackOrEachResource)
{
    start();
    m_resources->setRestoreCallback([] { ++g_callbackCalls; });
    m_resources->addCounting("plain.xml", kResourceXML, false);
    m_resources->restoreAll();
    EXPECT_EQ(g_callbackCalls, 0); // no device resources: nothing to restore

    m_resources->addCounting("a.png", kResourceTexture, true);
    m_resources->invalidateAll();
    // With a callback set, restoreAll calls it once and leaves the resources alone, which is why
    // no "r:a.png" follows. invalidateAll always goes to the resources.
    m_resources->restoreAll();
    EXPECT_EQ(g_callbackCalls, 1);
    EXPECT_EQ(g_calls, std::vector<std::string>{"i:a.png"});

    // Without a callback restoreAll turns to each device resource instead.
    m_resources->setRestoreCallback(nullptr);
    g_calls.clear();
    m_resources->restoreAll();
    EXPECT_EQ(g_calls, std::vector<std::string>{"r:a.png"});

    // Every registered texture, device resource or not; a forgotten one is out of reach.
    m_resources->addCounting("b.png", kResourceTexture, false);
    // Placed among the device resources on purpose: forgetting has to put it out of reach although
    // it was in both places.
    iResource* forgotten = m_resources->addCounting("c.png", kResourceTexture, true);
    m_resources->forgetResource("c.png");
    g_calls.clear();
    m_resources->reloadTextures();
    // Each texture is invalidated and restored before the next one is touched, in key order.
    // plain.xml is left out because of its kind.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"i:a.png", "r:a.png", "i:b.png", "r:b.png"}));
    EXPECT_EQ(g_callbackCalls, 1);
    // The manager gave this one up, so it would not delete it at its end.
    delete forgotten;

    // Sounds among the device resources are deleted; other kinds stay.
    m_resources->addCounting("s.ogg", kResourceSound, true);
    // s.ogg still has the use counted when it was added, so sounds are deleted here without regard
    // to their count.
    m_resources->deleteSounds();
    EXPECT_EQ(names(), (std::set<std::string>{"a.png", "b.png", "plain.xml"}));
}

TEST_F(TextureRegistryTest, EveryKindIsReachedByExtensionAndByListAndPurgedAlike)
{
    // Each list type number matches one kind: 0 is a texture, 2 a font, 3 a shader and 4 a sound.
    // None of the files exist, and the entries are registered all the same.
    m_tree.writeData("list.xml", "<L>"
                                 "<Res Path='a.png' Type='0'/><Res Path='b.fnt' Type='2'/><Res Path='c.vsh' Type='3'/>"
                                 "<Res Path='d.ogg' Type='4'/>"
                                 "</L>");
    start();
    m_resources->loadResourceList(m_resources->getXML("list.xml"), 0, 4);
    const struct
    {
        const char* name;
        int type;
    } listed[] = {{"a.png", kResourceTexture}, {"b.fnt", kResourceFont}, {"c.vsh", kResourceShader}, {"d.ogg", kResourceSound}};
    for (const auto& entry : listed)
    {
        iResource* resource = m_resources->findResource(entry.name);
        ASSERT_NE(resource, nullptr) << entry.name;
        EXPECT_EQ(resource->getType(), entry.type) << entry.name;
        // Loading the list left the count at 0, as it does for textures.
        EXPECT_FALSE(resource->isUsed()) << entry.name;
        // getResource chooses the same getter by the extension.
        EXPECT_EQ(m_resources->getResource(entry.name), resource);
        // Gives back the use that getResource counted; without it the purge below would leave the
        // entry in place.
        resource->release();
    }
    // Missing model files are refused by their kinds' readers; nothing is registered.
    EXPECT_ANY_THROW(m_resources->getResource("e.mesh"));
    EXPECT_ANY_THROW(m_resources->getResource("f.anim"));

    m_resources->deleteUnused();
    // Only the document is left, which also shows that the two refused model names never got an
    // entry.
    EXPECT_EQ(names(), (std::set<std::string>{"list.xml"}));
}
