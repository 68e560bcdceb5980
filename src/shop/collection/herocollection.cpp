// The hero collection: its items from the game state's collection, the caption, and the drops
// that add heroes or hand commanders over.
#include "shop/collection/herocollection.h"

#include "common/anchors.h"
#include "common/commandersstore.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/placeholders.h"
#include "common/profilekeys.h"
#include "convert.h"
#include "gfx/gfxsprite.h"
#include "gui/guitext.h"
#include "shop/collection/collectionlistsettings.h"
#include "shop/collection/commandermanagementview.h"
#include "shop/collection/listslots.h"
#include "shop/collection/managementhooks.h"
#include "signals.h"
#include "xml/xml.h"

#include <algorithm>

namespace
{
    // "hero_towers_in_collection_additional" in the profile key table.
    constexpr int kKeyCollectionAdditional = 42;

    const char* additionalKey()
    {
        return getProfileKeyName(kKeyCollectionAdditional);
    }
}

cHeroCollection::cHeroCollection()
{
    // A friend leaving takes its commander off the heroes while the page may be open.
    if (cGameState* state = getGameState())
        state->getHeroTowersChangedSignal().connect(this, &cHeroCollection::onHeroTowersChanged);
}

cHeroCollection::~cHeroCollection()
{
    // The signal must not keep a handler on a destroyed collection. If the game state is already
    // gone, there is nothing to disconnect from.
    if (cGameState* state = getGameState())
        state->getHeroTowersChangedSignal().disconnect(this, &cHeroCollection::onHeroTowersChanged);
    m_captionTemplate.clear();
    m_caption.reset();
}

void cHeroCollection::onHeroTowersChanged(std::uint32_t)
{
    rebuild();
}

void cHeroCollection::load(Engine::iXML* node)
{
    Engine::iXML* world = findNodeForCurrentWorld(node);
    if (!world)
        return;
    cTowersListControl::load(world);
    // The deck alone writes its bought-slot flags, from its own counts.
    m_count += additionalCount();
    // Loaded before the rebuild below, which hands the background and the rank offsets to each
    // slot.
    loadTowerIconSettings(world, {m_towerIconProto, m_rankDelta, m_rankIconDelta, m_slotSize});
    Engine::iXML* caption = nullptr;
    if (world->getChild("caption", caption) && caption)
    {
        m_caption = std::make_unique<guiText>(0, caption);
        // The text with its "%d" is kept apart, because after the first rebuild the caption on
        // show no longer has a placeholder to fill.
        m_captionTemplate = m_caption->getText();
        m_captionPosition = m_caption->getPosition();
    }
    // The whole node is kept, not the current world's part, since each hero's slot looks up its
    // layout by the hero's own shop number. The node must stay alive as long as rebuilds can come,
    // and until it is set rebuild does nothing.
    m_node = node;
    rebuild();
}

int cHeroCollection::additionalCount()
{
    cGameState* state = getGameState();
    // A count of slots: never more than the collection's records can be.
    return state ? state->getIntWithin(additionalKey(), 0, 0, cGameState::kMaxHeroTowerRecords) : 0;
}

void cHeroCollection::rebuild()
{
    if (!m_list || !m_node)
        return;
    if (m_caption)
    {
        std::wstring text = m_captionTemplate;
        replaceFirstPlaceholder(text, L"%d", intToWString(m_count));
        m_caption->setText(text);
    }
    // Read before the clear and set again after the refill, so the same place stays selected.
    const int selected = m_list->getSelection();
    m_list->clear();
    cGameState* state = getGameState();
    if (!state)
        return;
    for (int i = 1; i <= m_count; ++i)
    {
        cHeroTowerProperties* tower = state->getCollectionHeroTower(i - 1);
        // The first missing record ends the list: with a count of 8 and null for the sixth record,
        // five slots are made.
        if (!tower)
            return;
        // Slot ids start at 1 and records at 0, so slot 1 shows record 0.
        auto* slot = new cHeroCollectionTowerSlot(this, i, findWorldNode(m_node, tower->m_shopNumber), m_rankIconDelta, m_rankDelta);
        slot->addActionListener("release", &cTowersListControl::onSlotReleased, reinterpret_cast<intptr_t>(this));
        slot->setTower(tower);
        slot->setBackground(m_towerIconProto.get());
        // Taken before the slot is added, so the item count is the very index it will get: 0 for
        // the first.
        slot->setListIndex(static_cast<int>(m_list->getItemCount()));
        m_list->addItem(slot);
    }
    m_list->setSelection(selected);
}

bool cHeroCollection::insertAt(int& index, const cHeroTowerProperties& tower, cHeroTowerProperties& displaced)
{
    cGameState* state = getGameState();
    if (!m_list || !state)
        return false;
    if (tower.m_kind == -1)
    {
        // Only a commander: it needs a hero to ride, and the hero's own goes back.
        if (index < 0 || index >= state->getCollectionHeroTowersCount() || tower.m_commander.m_kind == 0)
            return false;
        const cHeroTowerProperties* hero = state->getCollectionHeroTower(index);
        if (!hero || hero->m_kind == -1)
            return false;
        // A copy is needed, as the record itself is removed below.
        cHeroTowerProperties changed = *hero;
        cTowersListControl::insertAt(index, tower, displaced);
        // Set after the base call, which also receives displaced, so the hero's former commander
        // is what the caller gets back.
        displaced.m_commander = changed.m_commander;
        changed.m_commander = tower.m_commander;
        // Removing and inserting at the same index replaces the record; the number of heroes and
        // the saved additional count stay as they were.
        state->removeCollectionHeroTower(index);
        state->insertCollectionHeroTower(index, changed);
        // The slots show copies of the records: the changed hero shows once they are made again.
        rebuild();
        return true;
    }
    int at = index == -1 ? static_cast<int>(m_list->getItemCount()) : index;
    // A place beyond the heroes the collection holds is its end.
    at = std::min(std::max(at, 0), state->getCollectionHeroTowersCount());
    cTowersListControl::insertAt(at, tower, displaced);
    state->insertCollectionHeroTower(at, tower);
    // The saved number and m_count grow together, because load builds m_count from the list's own
    // count plus this number.
    state->setInt(additionalKey(), additionalCount() + 1);
    ++m_count;
    rebuild();
    // The caller learns the place really used, which differs from its request after -1 or a cut.
    index = at;
    return true;
}

void cHeroCollection::removeDragged(bool apply, const cHeroTowerProperties& displaced)
{
    cGameState* state = getGameState();
    const int selected = getSelection();
    if (apply && state && selected >= 0 && selected < state->getCollectionHeroTowersCount())
    {
        state->removeCollectionHeroTower(selected);
        // An empty displaced tower means nothing takes the hero's place, so the list shrinks by
        // one; otherwise the displaced hero goes in at the same index and the counts stay.
        if (displaced.m_kind == -1)
        {
            const int additional = additionalCount();
            // Keeps the saved number from going below 0. At 0 the count stays too, so slots of the
            // layout's own count are not taken away.
            if (additional > 0)
            {
                state->setInt(additionalKey(), additional - 1);
                --m_count;
            }
        }
        else
        {
            state->insertCollectionHeroTower(selected, displaced);
        }
    }
    // Runs for a refused drag as well, so the base class hears of the end of each drag.
    cTowersListControl::removeDragged(apply, displaced);
}

void cHeroCollection::update(float dt)
{
    // The marked rebuild comes before the base update, which then works on the new slots. However
    // often the mark was set since the last frame, the list is made once.
    if (m_needsRebuild)
    {
        rebuild();
        m_needsRebuild = false;
    }
    cTowersListControl::update(dt);
}

void cHeroCollection::draw()
{
    cTowersListControl::draw();
    if (m_caption)
        m_caption->draw();
}

void cHeroCollection::placeInParent(const Engine::cVector2& parentPosition, const int parentSize[2])
{
    cTowersListControl::placeInParent(parentPosition, parentSize);
    if (!m_caption || m_relativeParentAnchor == -1)
        return;
    // Starts from the layout's position each time, not from where the caption stands, so repeated
    // placing does not add up offsets.
    float x = m_captionPosition.x, y = m_captionPosition.y;
    anchorToRect(m_relativeParentAnchor, parentPosition, parentSize, x, y);
    m_caption->setPosition(Engine::cVector2(x, y));
}

int cHeroCollection::getFreeIndex()
{
    // The index of the last item: 5 items give 4, while an empty or missing list gives -1.
    return m_list ? static_cast<int>(m_list->getItemCount()) - 1 : -1;
}

void cHeroCollection::openManagementView(cCommanderManagementView* view, const cHeroTowerProperties* tower, int index)
{
    if (!view || !tower)
        return;
    const int mode = cCommanderManagementView::kFromCollection;
    const bool panelFlag = true;
    view->setHero(*tower, &mode, &index, &panelFlag);
    view->show();
}

void cHeroCollection::onCommanderAdded()
{
    cGameState* state = getGameState();
    if (!state || !m_list)
        return;
    const int selected = getSelection();
    const cHeroTowerProperties* hero = selected >= 0 ? state->getCollectionHeroTower(selected) : nullptr;
    if (!hero)
        return;
    // Changed as a copy and put back below at the same index, as the old record is removed in
    // between.
    cHeroTowerProperties tower = *hero;
    cCommandersStore& store = state->getCommandersStore();
    if (store.hasCommanders())
    {
        // The count is known to be above 0 here; without that check 0 - 1 would wrap round to a
        // huge unsigned index.
        const unsigned last = store.getCommanderCount() - 1;
        // The commander is copied out before removeCommander takes it from the store.
        tower.m_commander = *store.getCommander(&last);
        store.removeCommander(&last);
    }
    state->removeCollectionHeroTower(selected);
    state->insertCollectionHeroTower(selected, tower);
    rebuild();
    // Sent once the store and the hero's record are both changed, so listeners read the finished
    // state.
    store.getCommanderRemovedSignal().emit();
    const char* commandersKey = getProfileKeyName(kKeyCommandersAdditional);
    const int additional = state->getInt(commandersKey, 0);
    if (additional > 0)
        state->setInt(commandersKey, additional - 1);
    reloadBattleHeroSlots();
    // Saved last, so that the hero's new commander and the lowered count go out together.
    state->save();
}
