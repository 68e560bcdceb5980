// The resource loader and updater over the resource manager of the real engine: precache
// dedupe, last collected loaded first, everything at once with the bar off, release of what was
// loaded, and the updater restoring one name per frame.
#include "shelltestkit.h"

#include "common/loader/resourceloader.h"
#include "common/loader/resourceupdater.h"
#include "resource/resourcemanager.h"
#include "ui/progressbar.h"

#include <set>

using namespace shelltest;

namespace
{
    // Three pictures of the default content named twice over, and a "filename" beside a
    // texture already pending.
    const char* const kScreen =
        "<screen><a texture=\"splash/title.png\"/>"
        "<b texture=\"splash/studio.png\"><c texture=\"splash/title.png\"/></b>"
        "<d texture=\"gui/panels.png\" filename=\"splash/studio.png\"/>"
        "<e texture=\"gui/icons.png\"/></screen>";
    const char* const kPrecache =
        "<precached_pathes><main_menu><precache_dirs><dir path=\"screens/test.xml\"/><dir path=\"screens/missing.xml\"/>"
        "</precache_dirs></main_menu></precached_pathes>";

    std::set<std::string> heldNames()
    {
        std::set<std::string> names;
        Engine::iResourceManager::getInstance()->getResourceNames(names);
        return names;
    }
}

TEST_F(ShellTest, TheLoaderCollectsEachTextureOnceAndLoadsTheLastFirst)
{
    dataFile("screens/test.xml", kScreen);
    dataFile("common/precached_pathes.xml", kPrecache);
    ASSERT_NO_FATAL_FAILURE(startEngine());
    cResourceLoader loader;
    loader.readPrecacheDirsFrom(Engine::iResourceManager::getInstance()->getXML("common/precached_pathes.xml"), "main_menu");
    ASSERT_EQ(loader.getPrecacheList(), (std::vector<std::string>{"screens/test.xml", "screens/missing.xml"}));
    loader.startPrecache();
    EXPECT_EQ(loader.getPendingNames(), (std::list<std::string>{"splash/title.png", "splash/studio.png", "gui/icons.png"}));

    // One per step, from the last collected.
    EXPECT_FALSE(loader.loadPending());
    EXPECT_EQ(loader.getLoadedNames(), (std::list<std::string>{"gui/icons.png"}));
    EXPECT_TRUE(heldNames().count("gui/icons.png"));
    EXPECT_FALSE(loader.loadPending());
    EXPECT_TRUE(loader.loadPending());
    EXPECT_EQ(loader.getLoadedNames(), (std::list<std::string>{"gui/icons.png", "splash/studio.png", "splash/title.png"}));

    // Released, they leave the resource manager.
    loader.unloadAll();
    EXPECT_TRUE(loader.getLoadedNames().empty());
    EXPECT_FALSE(heldNames().count("gui/icons.png"));
    EXPECT_FALSE(heldNames().count("splash/title.png"));
    loader.unloadAll();
}

TEST_F(ShellTest, WithTheBarOnANameHeldAlreadyTakesNoStepOfItsOwn)
{
    dataFile("screens/test.xml", kScreen);
    dataFile("common/precached_pathes.xml", kPrecache);
    ASSERT_NO_FATAL_FAILURE(startEngine());
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    resources->getTexture("gui/icons.png");
    cResourceLoader loader;
    loader.readPrecacheDirsFrom(resources->getXML("common/precached_pathes.xml"), "main_menu");
    loader.startPrecache();

    // The held picture (collected last) and the next one, which had to be loaded, in one step.
    EXPECT_FALSE(loader.loadPending());
    EXPECT_EQ(loader.getLoadedNames(), (std::list<std::string>{"gui/icons.png", "splash/studio.png"}));
    EXPECT_TRUE(loader.loadPending());
    EXPECT_EQ(loader.getLoadedNames().size(), 3u);

    // A second screen over the same pictures finds them all held: done at its first step.
    cResourceLoader again;
    again.readPrecacheDirsFrom(resources->getXML("common/precached_pathes.xml"), "main_menu");
    again.startPrecache();
    EXPECT_TRUE(again.loadPending());
    EXPECT_EQ(again.getLoadedNames().size(), 3u);
    again.unloadAll();
    loader.unloadAll();
    resources->releaseResource("gui/icons.png");
    EXPECT_FALSE(heldNames().count("gui/icons.png"));
}

TEST_F(ShellTest, WithTheBarOffTheLoaderLoadsEverythingInOneStep)
{
    dataFile("screens/test.xml", kScreen);
    dataFile("common/precached_pathes.xml", kPrecache);
    ASSERT_NO_FATAL_FAILURE(startEngine());
    setLoadingProgressBar(new cProgressBar());
    cResourceLoader loader;
    loader.readPrecacheDirsFrom(Engine::iResourceManager::getInstance()->getXML("common/precached_pathes.xml"), "main_menu");
    loader.setShowProgress(false);
    loader.startPrecache();
    EXPECT_FALSE(getLoadingProgressBar()->isShown());
    EXPECT_TRUE(loader.loadPending());
    EXPECT_EQ(loader.getLoadedNames().size(), 3u);
    loader.unloadAll();

    // A screen without a section: nothing pending, done at the first step.
    cResourceLoader empty;
    empty.readPrecacheDirsFrom(Engine::iResourceManager::getInstance()->getXML("common/precached_pathes.xml"), "options");
    empty.startPrecache();
    EXPECT_TRUE(getLoadingProgressBar()->isShown());
    EXPECT_TRUE(empty.loadPending());
    EXPECT_TRUE(empty.getLoadedNames().empty());
}

TEST_F(ShellTest, TheUpdaterOwnsTheFrameAndRestoresOneNamePerFrame)
{
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    // The resource manager's restore request makes the updater.
    Engine::iResourceManager::getInstance()->restoreAll();
    cResourceUpdater* updater = getResourceUpdater();
    ASSERT_NE(updater, nullptr);
    const size_t total = updater->getRemainingCount();
    ASSERT_GT(total, 1u);
    frame();
    EXPECT_EQ(updater->getRemainingCount(), total - 1);
    EXPECT_NEAR(getLoadingProgressBar()->getPercent(), static_cast<int>(100.0f / total), 1);
    for (size_t i = 1; i < total && getResourceUpdater(); ++i)
        frame();
    EXPECT_EQ(getResourceUpdater(), nullptr) << "deleted once done";
    EXPECT_EQ(appMode, kModeMainMenu);
}

TEST_F(ShellTest, ANameLoadedAsAnotherKindIsSkippedAndKeepsItsUse)
{
    // The precache list names two pictures as documents: one already held as a texture (the
    // document is refused), one not (it is read as an empty document, and then the screen's
    // texture of that name is refused).
    dataFile("screens/test.xml", "<screen><a texture=\"gui/icons.png\"/><b texture=\"gui/panels.png\"/></screen>");
    dataFile("common/precached_pathes.xml",
             "<precached_pathes><main_menu><precache_dirs><dir path=\"screens/test.xml\"/><dir path=\"gui/icons.png\"/>"
             "<dir path=\"gui/panels.png\"/></precache_dirs></main_menu></precached_pathes>");
    ASSERT_NO_FATAL_FAILURE(startEngine());
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    resources->getTexture("gui/panels.png");
    cResourceLoader loader;
    loader.readPrecacheDirsFrom(resources->getXML("common/precached_pathes.xml"), "main_menu");
    loader.setShowProgress(false);
    loader.startPrecache();
    EXPECT_EQ(loader.getPendingNames(), (std::list<std::string>{"gui/icons.png", "gui/panels.png"}));
    EXPECT_TRUE(loader.loadPending());
    EXPECT_EQ(loader.getLoadedNames(), (std::list<std::string>{"gui/panels.png"}));
    loader.unloadAll();
    EXPECT_TRUE(heldNames().count("gui/icons.png")) << "the document keeps its use";
    EXPECT_TRUE(heldNames().count("gui/panels.png")) << "the texture keeps the use taken before";
}

TEST_F(ShellTest, AModelOrAnimationThatDoesNotReadIsSkipped)
{
    // A screen names models and animations where pictures belong: the readers refuse a missing
    // or damaged file, and the precache goes on past them.
    dataFile("models/broken.anim", "not an animation");
    dataFile("models/broken.mesh", "not a mesh");
    dataFile("screens/test.xml", "<screen><a texture=\"models/missing.anim\"/><b texture=\"models/broken.anim\"/>"
                                 "<c texture=\"models/broken.mesh\"/><d texture=\"gui/icons.png\"/></screen>");
    dataFile("common/precached_pathes.xml",
             "<precached_pathes><main_menu><precache_dirs><dir path=\"screens/test.xml\"/></precache_dirs></main_menu></precached_pathes>");
    ASSERT_NO_FATAL_FAILURE(startEngine());
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    cResourceLoader loader;
    loader.readPrecacheDirsFrom(resources->getXML("common/precached_pathes.xml"), "main_menu");
    loader.setShowProgress(false);
    loader.startPrecache();
    ASSERT_EQ(loader.getPendingNames().size(), 4u);
    EXPECT_TRUE(loader.loadPending());
    EXPECT_EQ(loader.getLoadedNames(), (std::list<std::string>{"gui/icons.png"}));
    loader.unloadAll();
    EXPECT_FALSE(heldNames().count("gui/icons.png"));
}
