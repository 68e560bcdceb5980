// Fuzzes the hero management view's reading of its layout and of the sale confirmation's with
// arbitrary XML (the bytes are both files): over a game state on a new profile, a view shows a
// hero with a commander, runs and draws a few frames, selects every skill, buys, asks for the
// sale and confirms it, then closes. Nothing may crash or hang. Each step's last frame is drawn
// (in the skill loop, the first and the last skill's): the frames between draw nothing new, and
// drawing fuzzed tiled images is most of an input's time.
#include "fuzzfolders.h"

#include "../game/common/gamestatekit.h"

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
#include <memory>
#include <string>

namespace
{
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-hero-management");
        return s_app;
    }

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
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* file : {"shop/commander_management_view.xml", "game/confirmation_sale_of_hero.xml"})
        fuzzfolders::writeBytes(std::filesystem::path(appFolder()) / "data" / file, data, size);
    Engine::cFileManager files(Engine::utf8ToWide(appFolder()), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    {
        auto state = std::make_unique<cGameState>();
        setGameState(state.get());
        state->load();
        state->setCoins(1000);
        state->setStars(1000);
        cFriendInfo owner;
        owner.m_fuid = "fuzz";
        cCommander boss(&owner);
        state->setSlotHeroTower(1, cHeroTowerProperties(1, 0.0f, 0, 2, &boss));
        {
            cCommanderManagementView view(nullptr, nullptr, nullptr);
            const int mode = cCommanderManagementView::kFromDeck, index = 0;
            const bool flag = true;
            view.setHero(state->getSlotHeroTower(1), &mode, &index, &flag);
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
        gamestatetest::endGameState(state);
    }
    resetPointers();
    gfxRenderer::destroyInstance();
    return 0;
}
