// Fuzzes the battle's marker and button readers: the bytes are at once the wave marker's
// settings, the wave trails' styles, the prize box's layout and the buy buttons' layout. The
// markers are built from every kind description and driven through frames and spawns over a
// road, the trails run over two roads, the prize box rocks and flies, the buy buttons slide;
// nothing may crash or hang.
#include "fuzzfolders.h"

#include "common/gamestate.h"
#include "common/readranges.h"
#include "events/battle/amenities.h"
#include "events/battle/evilview.h"
#include "events/battle/nasties.h"
#include "file/filemanagerimpl.h"
#include "game/entrypointmarker.h"
#include "game/mainwavemarker.h"
#include "game/mission/buybuttons.h"
#include "game/mission/prizebox.h"
#include "game/typemarker.h"
#include "game/wave.h"
#include "game/wavetrails.h"
#include "gfx/gfxrenderer.h"
#include "motion/path.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <cstdint>
#include <memory>
#include <string>

namespace
{
    // The folder is made on the first call and its path is kept for the process, so later inputs
    // overwrite files in the same place.
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-battle-markers");
        return s_app;
    }

    // Gives a level road at height y with base points at x = -100, 50, 200, 350 and 500; the
    // caller owns it.
    std::unique_ptr<cPath> road(float y)
    {
        auto path = std::make_unique<cPath>(8);
        for (int i = 0; i < 5; ++i)
            path->addBasePoint(Engine::cVector2(-100.0f + 150.0f * static_cast<float>(i), y));
        // Building comes after the last base point, because the path is computed from the points
        // added so far.
        path->build();
        return path;
    }

    // A null node gives null, so lookups can be chained without a test between them; a refused
    // lookup also gives null, whatever was left in out.
    Engine::iXML* child(Engine::iXML* node, const char* name)
    {
        Engine::iXML* out = nullptr;
        return node && node->getChild(name, out) ? out : nullptr;
    }

    // Every child of the first world section as a kind description, in queue and row markers.
    void driveMarkers(Engine::iXML* document)
    {
        // The manager is driven before the world section is looked up, so it runs even for input
        // that has none.
        cMainWaveMarker manager(nullptr, nullptr);
        manager.start(false);
        manager.update(0.5f);
        manager.draw();
        Engine::iXML* worlds = child(document, "worlds");
        Engine::iXML* world = nullptr;
        if (!worlds || !worlds->getChildAt(0, world, nullptr) || !world)
            return;
        tKindDescriptions descriptions;
        // Indexing creates the entry that getChildAt then fills, so the keys run from 0 to at most
        // 15 and double as the kind numbers below.
        for (int i = 0; i < world->getChildCount() && i < 16; ++i)
            world->getChildAt(static_cast<unsigned>(i), descriptions[i], nullptr);
        std::vector<sUpcomingSpawn> records;
        // Six spawns two units apart, from 0 to 10; the last field goes 0, 1, 2, 3, 4 and back to
        // 0, so two records share a value.
        for (int i = 0; i < 6; ++i)
            records.push_back({2.0f * static_cast<float>(i), static_cast<float>(i), 1.0f, i % 5});
        cArray<float, 4> borders;
        // The limits passed here hold for all four borders, on both the negative and the positive
        // side.
        borders.load(world->getAttribute("borders"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
        Engine::cVector2 delta(36.0f, 36.0f);
        cEntryPointMarkerExt entry(records, descriptions, 0, nullptr, nullptr, borders, delta, 3, world);
        entry.placePointer();
        for (int frame = 0; frame < 6; ++frame)
        {
            // Each frame advances, draws and then reports one spawn, with indexes 0 to 5 matching
            // the six records made above.
            entry.update(0.7f);
            entry.draw();
            entry.onUnitSpawned(frame, static_cast<float>(frame));
        }
        for (auto& [kind, node] : descriptions)
        {
            cTypeMarker plain(node);
            plain.drawAt(Engine::cVector2(10.0f, 10.0f));
            // The kind wraps around the six records, so kind 7 takes record 1; keys are never
            // negative here, which keeps the cast to an unsigned index valid.
            cTypeMarker queued(node, records[static_cast<size_t>(kind) % records.size()], 0.5f);
            for (int frame = 0; frame < 5; ++frame)
                queued.update(1.5f);
            queued.drawShifted(Engine::cVector2(5.0f, 5.0f), 2.0f);
        }
    }

    void driveTrails()
    {
        // The roads read nothing of the bytes: built once for the process.
        static const std::unique_ptr<cPath> s_first = road(100.0f);
        // The trails receive bare pointers to both roads; as statics the roads outlive each local
        // cWaveTrails.
        static const std::unique_ptr<cPath> s_second = road(300.0f);
        cWaveTrails trails;
        std::vector<cWaveTrails::sMark> marks;
        // Marks are collected from one road before the trails start, so this call does not depend
        // on a running effect.
        trails.collectMarks(*s_first, 3.0f, marks);
        trails.start({s_first.get(), s_second.get()});
        // Forty steps of 0.25 cover ten units of time.
        for (int frame = 0; frame < 40; ++frame)
        {
            trails.update(0.25f);
            trails.draw();
        }
    }

    void drivePrizeBox(Engine::iXML* document)
    {
        // Without a prize_button section the button is skipped, but the plain box below is still
        // driven.
        if (Engine::iXML* element = child(document, "prize_button"))
        {
            cPrizeBoxButton box(1, element);
            box.setPosition(Engine::cVector2(50.0f, 50.0f));
            for (int frame = 0; frame < 40; ++frame)
            {
                box.update(0.2f);
                box.draw();
            }
        }
        // This box reads the document's root node, not the prize_button child used above.
        cPrizeBox plain(document);
        plain.setPosition(Engine::cVector2(5.0f, 5.0f));
        for (int frame = 0; frame < 20; ++frame)
        {
            plain.update(0.3f);
            plain.draw();
        }
    }

    void driveBuyButtons(Engine::iXML* document, cGameState& state)
    {
        cBuyGameMoneyButton money(13, document, "buy_game_money_btn");
        cBuyHealthsButton lives(12, document, "buy_healths_btn");
        // The lives go down, to zero, far up and down again, so both buttons see changes in each
        // direction.
        for (int l : {30, 24, 0, 100, 7})
        {
            // The state changes before the updates, so both buttons meet the new count in the same
            // frame.
            state.setLives(l);
            money.update(0.3f);
            lives.update(0.3f);
            money.draw();
            lives.draw();
        }
        // The last pass left the lives at 7, and these queries are asked in that state.
        lives.getPriceForMissing();
        lives.isProtectionOver();
        if (sSlideAnimator* animator = lives.getAnimator())
            for (int frame = 0; frame < 10; ++frame)
            {
                // The animator is shown again in every frame, so the call also arrives while an
                // earlier slide may still be under way.
                animator->show();
                animator->update(0.2f);
            }
    }

    // Every kind read from the bytes and driven through frames (without a battle they only load
    // and draw nothing).
    void driveModifiers(Engine::iXML* document)
    {
        // The model may be null; child passes that on, so the create calls below then get a null
        // section.
        Engine::iXML* model = child(document, "model");
        sAmenityList amenities;
        sNastyList nasties;
        for (int i = 0; i < 4; ++i)
        {
            // The names run from a00 to a03 and from n00 to n03; input without such entries still
            // goes through each create call.
            createAmenity(amenities, child(model, "amenities"), "a0" + std::to_string(i));
            createNasty(nasties, child(model, "nasties"), "n0" + std::to_string(i));
        }
        // Everything is activated before the first frame, so the updates and draws below work on
        // started items.
        for (auto& amenity : amenities.items)
            amenity->activate();
        for (auto& nasty : nasties.items)
            nasty->activate();
        for (int frame = 0; frame < 8; ++frame)
        {
            updateAmenities(amenities, 0.4f);
            updateNasties(nasties, 0.4f);
            drawAmenities(amenities);
            drawNasties(nasties);
        }
        // Deactivation comes first because it needs the items that the destroy calls then remove.
        deactivateAmenities(amenities);
        deactivateNasties(nasties);
        destroyAmenities(amenities);
        destroyNasties(nasties);
    }

    // The evil view and its bubble laid out from the bytes, the appearance rolled.
    void driveEvilView()
    {
        cEvilView view;
        view.rollAppearance(0);
        view.rollAppearance(1);
        // The negative roll is last, so the update and the name taken below follow from it.
        view.rollAppearance(-1);
        view.update(0.5f);
        cHalloween2013ComplexitySelector selector(view.getEvilName());
        (void)selector.getEvilNames();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& app = appFolder();
    const char* const files[] = {"game/main_wave_marker.xml", "game/wave_trails.xml", "game/prize_box_control.xml", "game/buttons.xml",
                                 "game/halloween_2013_complexity_selector_view.xml"};
    // The same bytes go into all five files, and they must be on disk before the managers below
    // are made and start reading.
    for (const char* name : files)
        fuzzfolders::writeBytes(app + "data/" + name, data, size);
    Engine::cFileManager fileManager(Engine::utf8ToWide(app), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    // One state serves the whole process and is never deleted; its lives carry over, so the next
    // input starts with the 7 left by driveBuyButtons.
    static cGameState* s_state = nullptr;
    if (!s_state)
    {
        s_state = new cGameState();
        setGameState(s_state);
    }
    // All five files hold the same bytes, so this one document can stand for any section the
    // drivers look up.
    Engine::iXML* document = resources.getXML("game/buttons.xml");
    driveMarkers(document);
    driveTrails();
    drivePrizeBox(document);
    driveBuyButtons(document, *s_state);
    driveModifiers(document);
    driveEvilView();
    // The renderer goes while the resource and file managers still exist; those two locals are
    // destroyed on return.
    gfxRenderer::destroyInstance();
    return 0;
}
