// Fuzzes the hero management view's reading of its layout and of the sale confirmation's with
// arbitrary XML (the bytes are both files): over a game state on a new profile, a view shows a
// hero with a commander, runs and draws a few frames, selects every skill, buys, asks for the
// sale and confirms it, then closes. Nothing may crash or hang. Each step's last frame is drawn
// (in the skill loop, the first and the last skill's): the frames between draw nothing new, and
// drawing fuzzed tiled images is most of an input's time.
//
// The file manager, the game state loaded from its profile and the renderer are shared by the
// inputs (nothing in them comes from the input, and making them took a quarter of an input's
// time): made before the first input and anew on every kRefresh-th (sharedfiles.h), as every
// input once made them, so that their code stays among what the inputs reach. Each input has its
// own resource manager, which reads the two layouts afresh (the second, holding the same bytes,
// as a copy of the first one's parse), and its own view. At its end the
// state is put back the way the game would: the hero with its commander goes into deck slot 1
// again, the commander its sale freed leaves the collection, and coins and stars are set anew.
// So every input starts from the same state and frees what it added (libFuzzer takes more
// allocations than frees in an input for a leak, and checks the heap after every such input).
#include "fuzzfolders.h"
#include "sharedfiles.h"

#include "../game/common/gamestatekit.h"

#include "common/commandersstore.h"
#include "common/herotowerproperties.h"
#include "common/pointer.h"
#include "file/filemanagerimpl.h"
#include "gfx/gfxrenderer.h"
#include "gui/guibutton.h"
#include "resource/resourcemanager.h"
#include "shop/collection/commandermanagementview.h"
#include "shop/collection/skillinfo.h"
#include "shop/collection/skillselector.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
    constexpr const char* kLayouts[] = {"shop/commander_management_view.xml", "game/confirmation_sale_of_hero.xml"};

    // What every input runs over; made once and left to the process's end.
    struct sFixture
    {
        std::string app;
        unsigned inputs = 0;
        std::unique_ptr<Engine::cFileManager> files;
        std::unique_ptr<cGameState> state;
        cFriendInfo owner;
        std::unique_ptr<cCommander> boss;
    };

    sFixture* s_fixture = nullptr;

    void frames(cCommanderManagementView& view, int count, bool draw = true)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            updatePointers();
            view.update(0.5f);
            if (draw && frame == count - 1)
                view.draw();
        }
    }

    void release(guiUnion* owner, const char* name)
    {
        if (auto* button = owner ? dynamic_cast<guiButton*>(owner->getChild(name)) : nullptr)
            button->fireRelease();
    }

    // Deck slot 1 holds the hero with its commander, the collection holds no commander of the
    // hero's owner (a sale puts it there), and coins and stars are 1000 each.
    void placeHero(sFixture& fixture)
    {
        cGameState& state = *fixture.state;
        cCommandersStore& store = state.getCommandersStore();
        for (unsigned index = store.findCommander(&fixture.owner); index < store.getCommanderCount();
             index = store.findCommander(&fixture.owner))
            store.removeCommander(&index);
        state.setCoins(1000);
        state.setStars(1000);
        state.setSlotHeroTower(1, cHeroTowerProperties(1, 0.0f, 0, 2, fixture.boss.get()));
    }

    // The file manager over the program folder, the game state loaded from its profile (made
    // and first saved when there is none) and the hero in place. The state is made while a
    // resource manager exists, as the game makes it.
    void build(sFixture& fixture)
    {
        fixture.files = std::make_unique<Engine::cFileManager>(Engine::utf8ToWide(fixture.app), "pack", Engine::readApplicationDirectory);
        fixture.state = std::make_unique<cGameState>();
        setGameState(fixture.state.get());
        fixture.state->load();
        placeHero(fixture);
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    s_fixture = new sFixture;
    s_fixture->app = fuzzfolders::makeAppWithTexture("fuzz-hero-management");
    s_fixture->owner.m_fuid = "fuzz";
    s_fixture->boss = std::make_unique<cCommander>(&s_fixture->owner);
    // The layouts exist before the file manager lists the data folder; each input rewrites them.
    for (const char* file : kLayouts)
        fuzzfolders::writeBytes(std::filesystem::path(s_fixture->app) / "data" / file, "", 0);
    Engine::cResourceManager resources;
    build(*s_fixture);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sFixture& fixture = *s_fixture;
    for (const char* file : kLayouts)
        fuzzfolders::writeBytes(std::filesystem::path(fixture.app) / "data" / file, data, size);
    // Every kRefresh-th input makes the fixture anew, as every input once did, so that the code
    // that makes it stays among what the inputs reach (libFuzzer counts only an input's own).
    const bool refresh = fuzzfolders::refreshes(true, fixture.inputs);
    if (refresh)
    {
        gamestatetest::endGameState(fixture.state);
        fixture.files.reset();
        gfxRenderer::destroyInstance();
    }
    Engine::cResourceManager resources;
    if (refresh)
        build(fixture);
    cGameState& state = *fixture.state;
    {
        cCommanderManagementView view(nullptr, nullptr, nullptr);
        const int mode = cCommanderManagementView::kFromDeck, index = 0;
        const bool flag = true;
        view.setHero(state.getSlotHeroTower(1), &mode, &index, &flag);
        view.showLocked(0);
        view.setActive(true);
        frames(view, 2);
        if (cSkillSelector* skills = view.getSkillSelector())
            for (int i = 0, count = std::min(skills->getSkillCount(), 16); i < count; ++i)
            {
                if (cSkillButton* button = skills->getButton(i))
                    button->fireRelease();
                release(skills->getSkillInfo(), "buy_btn");
                release(skills->getSkillInfo(), "train_btn");
                frames(view, 1, i == 0 || i == count - 1);
            }
        release(&view, "remove_hero_btn");
        release(view.getSaleConfirmation(), "remove_hero_btn");
        frames(view, 2);
        release(&view, "close_btn");
        frames(view, 1);
    }
    placeHero(fixture);
    resetPointers();
    gfxRenderer::getInstance()->flush();
    return 0;
}
