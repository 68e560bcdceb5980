// Fuzzes the hero lists' reading of their settings XML: a towers list control loads the
// document's root and its per-world element, slots of every kind and the floated slots are
// built from them and shown heroes of every kind, and buy-slot buttons read their prices for
// several flag indexes; then drops, hovers, frames and drawing. Nothing may crash or hang.
#include "fuzzfolders.h"

#include "common/herotowerproperties.h"
#include "common/pointer.h"
#include "file/filemanagerimpl.h"
#include "gfx/gfxrenderer.h"
#include "resource/resourcemanager.h"
#include "shop/collection/additionalslots.h"
#include "shop/collection/floated_slot.h"
#include "shop/collection/listslots.h"
#include "shop/collection/towerslistcontrol.h"
#include "textencoding.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <cstdint>
#include <memory>
#include <string>

namespace
{
    // The folder is made on the first call and its path is kept for the process, so later inputs
    // only reuse it; the bytes under test are parsed from memory and never written there.
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-herolists");
        return s_app;
    }

    // A list control that fills its list with one slot of each kind for the kinds -1 to 5.
    class cFuzzList : public cTowersListControl
    {
    public:
        explicit cFuzzList(Engine::iXML* element) : m_element(element)
        {
            // Index and kind differ by one: m_towers[0] has kind -1 and m_towers[6] has kind 5. So
            // m_towers[2] below is the hero of kind 1, and the only one whose commander kind is
            // set here.
            for (int kind = -1; kind <= 5; ++kind)
                m_towers[kind + 1].m_kind = kind;
            m_towers[2].m_commander.m_kind = 1;
        }

        void rebuild() override
        {
            if (!m_list)
                return;
            m_list->clear();
            for (int i = 0; i < 7; ++i)
            {
                // The remainder picks the slot class: i = 0, 3, 6 give deck slots, 1 and 4
                // collection slots, 2 and 5 commander slots. The casts give the branches one
                // common type. The number passed is i + 1, while the list index set below starts
                // at 0.
                cListSlot* slot = i % 3 == 0 ? static_cast<cListSlot*>(new cHeroDeckTowerSlot(this, i + 1, m_element, {}, {}))
                                  : i % 3 == 1 ? static_cast<cListSlot*>(new cHeroCollectionTowerSlot(this, i + 1, m_element, {}, {}))
                                               : static_cast<cListSlot*>(new cCommanderSlot(this, i + 1, m_element));
                slot->addActionListener("release", &cTowersListControl::onSlotReleased, reinterpret_cast<intptr_t>(this));
                slot->setTower(&m_towers[i]);
                slot->setListIndex(i);
                m_list->addItem(slot);
            }
            m_list->addItem(new cAdditionalSlotInHeroDeck(9, m_element, "slot", 0));
        }

    private:
        Engine::iXML* m_element;
        cHeroTowerProperties m_towers[7];
    };

    // The control loads its settings from node, while rebuild() makes the slots from element.
    // load() has to come first, because rebuild() does nothing while m_list is null.
    void driveList(Engine::iXML* node, Engine::iXML* element)
    {
        cFuzzList list(element);
        list.load(node);
        list.recount();
        list.rebuild();
        cHeroTowerProperties displaced;
        // The second point is far outside any screen, so position arithmetic also meets huge
        // values of both signs.
        for (const Engine::cVector2& point : {Engine::cVector2(60, 140), Engine::cVector2(-1e30f, 1e30f), Engine::cVector2(300, 120)})
        {
            list.setForceDrop(true);
            list.dropAt(point, displaced, displaced);
            list.hoverAt(point);
            list.getItemCentre(list.getSelection());
        }
        // rebuild() adds eight items, so 0, 2 and 6 pick a deck, a commander and a deck slot, and
        // 40 is past the end. Each floated slot is owned here and freed before the next selection.
        for (int selection : {0, 2, 6, 40})
        {
            list.setSelection(selection);
            std::unique_ptr<cFloatedSlot> floated(list.createFloatedSlot(&list));
        }
        const int size[2] = {960, 640};
        list.placeInParent(Engine::cVector2(480, 320), size);
        for (float dt : {0.0f, 0.05f})
        {
            updatePointers();
            list.update(dt);
            list.draw();
        }
        list.setSelectionKept(false);
        list.update(0.05f);
        list.removeDragged(true, displaced);
    }

    void driveFloated(Engine::iXML* element)
    {
        cCollectionPageFloatedSlot floated(element, nullptr);
        for (int kind = -1; kind <= 5; ++kind)
        {
            cHeroTowerProperties tower;
            tower.m_kind = kind;
            // The lowest bit alternates the commander kind: odd hero kinds, -1 included, get 1 and
            // even ones get 0.
            tower.m_commander.m_kind = kind & 1;
            floated.setTower(&tower);
            floated.update(0.05f);
            floated.draw();
        }
        // This slot is drawn without setTower() ever being called on it.
        cFloatedSlot plain(element);
        plain.draw();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::cFileManager files(Engine::utf8ToWide(appFolder()), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    Engine::cXML root;
    std::string error;
    // The result is not checked: after a failed parse the controls are still driven with whatever
    // root holds.
    root.parseText(data, size, error);
    {
        Engine::iXML* worlds = nullptr;
        Engine::iXML* world = nullptr;
        if (root.getChild("worlds", worlds))
            worlds->getChildAt(0, world, nullptr);
        // The cast gives both list entries the same pointer type. world stays null when the
        // document has no "worlds" element or that element is empty, and is then skipped.
        for (Engine::iXML* node : {static_cast<Engine::iXML*>(&root), world})
        {
            if (!node)
                continue;
            driveList(node, node);
            Engine::iXML* floated = nullptr;
            if (node->getChild("floated_slot", floated))
                driveFloated(floated);
            // The node itself also serves as floated slot settings, so this path runs even without
            // a "floated_slot" child.
            driveFloated(node);
            Engine::iXML* additional = nullptr;
            node->getChild("additional_slot", additional);
            for (int flag : {-1, 0, 1, 7})
            {
                cAdditionalSlotInHeroDeck button(9, additional ? additional : node, "slot", flag);
                button.buy(nullptr);
                button.update(0.05f);
                button.draw();
            }
        }
        gfxRenderer::getInstance()->setClipRect(nullptr);
    }
    resetPointers();
    // The renderer goes while the file and resource managers still exist, since those locals are
    // destroyed only on return.
    gfxRenderer::destroyInstance();
    return 0;
}
