// The roulette's wheel.
#include "shop/roulette/roulettemodel.h"

#include "common/gamestate.h"
#include "common/xmldocuments.h"
#include "common/readranges.h"
#include "controls/suppliescontrol.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "gfx/gfxsprite.h"
#include "gui/guimanager.h"
#include "mathutil.h"
#include "random.h"
#include "shop/roulette/prize.h"
#include "ui/guibuttonex.h"
#include "vector2.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Builds the roulette's wheel from its layout, fills it from a chest and settles the spin. The
    // order is load(), which makes sectors, button and arrows, then setChest(), which picks the
    // spinning arrows and scatters the prizes, then startSpin() from the button. From there
    // update() turns the arrows until all rest, and just then spends the chest, awards the prizes
    // pointed at and saves. The spinning arrows are plain pointers into the loaded ones.
    const char* const kPrizesFile = "shop/roulette/chests_and_prizes.xml";
    constexpr int kSpinCommand = 1;
    constexpr float kDegreesToRadians = 3.14f / 180.0f;
    // The most sectors a wheel is read with: one a degree.
    constexpr uint32_t kMaxSectors = 360;
    // An arrow's speeds in degrees per second, and its slowing per second.
    constexpr unsigned kMostArrowSpeed = 36000;
    // Lies outside the range the speeds are read with, so a variable still holding it shows that
    // no speed was read.
    constexpr unsigned kUnreadSpeed = kMostArrowSpeed + 1;
    constexpr float kMostSlowCoefficient = 1.0e6f;

    // Accepts a null node, so lookups can be nested and a missing document or parent simply ends
    // in null.
    Engine::iXML* childOf(Engine::iXML* node, const char* name)
    {
        Engine::iXML* child = nullptr;
        return node && node->getChild(name, child) ? child : nullptr;
    }

    // Half the drawn size, with the integer division of the layout's numbers.
    int halfDrawn(int drawn) { return drawn / 2; }
}

// Without the file m_prizes stays null, and setChest() then finds no chest.
cRouletteModel::cRouletteModel()
{
    if (dataFileExists(kPrizesFile))
        m_prizes = std::make_unique<Engine::cXML>(kPrizesFile);
    if (!m_prizes)
        Engine::debugLog("(WW:cRouletteModel) %s is missing: every chest leaves the wheel empty", kPrizesFile);
}

cRouletteModel::~cRouletteModel()
{
    clearPrizes();
}

void cRouletteModel::load(Engine::iXML* wheel)
{
    if (!wheel)
        return;
    m_wheel = wheel;
    wstringToFloatWithin(m_distanceToSectors, wheel->getAttribute("distance_to_sectors"), -readRanges::kMostScreenUnits,
                         readRanges::kMostScreenUnits);
    // Read one past the most, so that a damaged count can be told from a full wheel.
    wstringToUIntWithin(m_sectorsCount, wheel->getAttribute("sectors_count"), 0, kMaxSectors + 1);
    // A wheel has at most a sector a degree; a larger count (a negative one read as unsigned
    // among them) is a damaged layout, and the wheel is left without sectors.
    if (m_sectorsCount > kMaxSectors)
    {
        Engine::debugLog("(EE:cRouletteModel) sectors_count %u is more than a wheel can hold: no sectors", m_sectorsCount);
        m_sectorsCount = 0;
    }

    m_sectors.clear();
    // Emptied before m_arrows is cleared further down, since it points to arrows that m_arrows
    // owns.
    m_spinningArrows.clear();
    const float step = m_sectorsCount ? 360.0f / static_cast<float>(m_sectorsCount) : 0.0f;
    for (uint32_t i = 0; i < m_sectorsCount; ++i)
    {
        auto sector = std::make_unique<sSector>();
        sector->index = static_cast<int32_t>(i);
        // The middle of the sector: with 8 sectors the step is 45 degrees, so sector 0 lies at
        // 22.5 and sector 7 at 337.5. sectorAt() relies on the same division.
        sector->angle = static_cast<float>(i) * step + 0.5f * step;
        Engine::cVector2 position(m_distanceToSectors, 0.0f);
        position.rotate(-sector->angle);
        sector->x = position.x;
        sector->y = position.y;
        m_sectors.push_back(std::move(sector));
    }

    m_buttons = std::make_unique<guiManager>();
    m_buttons->add(new guiButtonEx(kSpinCommand, wheel, "btnrunroulette"));

    m_arrows.clear();
    m_wheelPicture.reset();
    Engine::iXML* arrows = childOf(wheel, "arrows");
    Engine::iXML* image = childOf(wheel, "image");
    // Without arrows or a wheel picture the sectors and the button remain, but no arrow is made.
    if (!arrows || !image)
        return;
    m_wheelPicture = std::make_unique<gfxSprite>(image, nullptr);
    forEachXmlChild(arrows, [&](Engine::iXML* entry) {
        Engine::iXML* picture = childOf(entry, "image");
        if (!picture)
            return;
        auto arrow = std::make_unique<sArrow>();
        arrow->picture = std::make_unique<gfxSprite>(picture, nullptr);
        sHotspot& hotspot = arrow->picture->getHotspot();
        // Needs the wheel picture, which is why that is made first. With a wheel 300 wide, an
        // arrow 41 high and a hotspot at (0, 0), the new hotspot is (-150, 20).
        arrow->picture->setHotspot(hotspot.x - halfDrawn(m_wheelPicture->getDrawnWidth()),
                                   hotspot.y + halfDrawn(arrow->picture->getDrawnHeight()));
        // Degrees per second; a speed the text does not hold keeps the arrow still.
        unsigned minSpeed = kUnreadSpeed;
        unsigned maxSpeed = kUnreadSpeed;
        wstringToUIntWithin(minSpeed, entry->getAttribute("min_arrow_speed"), 0, kMostArrowSpeed);
        wstringToUIntWithin(maxSpeed, entry->getAttribute("max_arrow_speed"), 0, kMostArrowSpeed);
        const bool hasMin = minSpeed != kUnreadSpeed;
        const bool hasMax = maxSpeed != kUnreadSpeed;
        if (hasMin)
            arrow->minSpeed = minSpeed;
        if (hasMax)
            arrow->maxSpeed = maxSpeed;
        wstringToFloatWithin(arrow->slowCoefficient, entry->getAttribute("slow_coof"), 0.0f, kMostSlowCoefficient);
        int clockwise = 0;
        wstringToIntWithin(clockwise, entry->getAttribute("clockwise"), -1, 1);
        arrow->clockwise = clockwise != 0;
        // An arrow that never slows would never stop, and update() would never settle the spin, so
        // a positive slowing is required along with both speeds.
        arrow->canSpin = hasMin && hasMax && arrow->slowCoefficient > 0.0f;
        m_arrows.push_back(std::move(arrow));
    });
}

void cRouletteModel::clearPrizes()
{
    for (auto& sector : m_sectors)
        sector->prize.reset();
}

// Abandons a running spin without spending or awarding anything. The wheel is emptied before the
// lookup, so an unknown chest leaves no old prizes behind.
void cRouletteModel::setChest(const std::string& name)
{
    m_spinning = false;
    clearPrizes();
    m_spinningArrows.clear();
    Engine::iXML* chest = childOf(childOf(m_prizes.get(), "chests"), name.c_str());
    if (!chest)
    {
        // An unknown chest is no chest: a spin would spend one the wheel does not show.
        Engine::debugLog("(WW:cRouletteModel) no chest named '%s'", name.c_str());
        m_currentChest.clear();
        return;
    }
    m_currentChest = name;
    // A chest that does not say how many arrows spin spins one.
    unsigned count = 1;
    wstringToUIntWithin(count, chest->getAttribute("arrows"), 0, kMaxSectors);
    // The smaller number wins: a chest asking for 3 arrows on a wheel with 2 spins 2.
    for (size_t i = 0; i < m_arrows.size() && i < count; ++i)
    {
        m_arrows[i]->angle = static_cast<float>(Engine::rand15() % 360);
        m_arrows[i]->speed = 0.0f;
        m_spinningArrows.push_back(m_arrows[i].get());
    }
    // An entry that yields no prize leaves its drawn sector empty, so a later entry can still take
    // it.
    forEachXmlChild(chest, [&](Engine::iXML* entry) { placePrize(createPrize(entry)); });
}

// The entry's name chooses both the prize and its picture, which comes from the document's common
// "sprites" node rather than from the chest. An unknown name or a missing picture gives null.
std::unique_ptr<cPrize> cRouletteModel::createPrize(Engine::iXML* entry)
{
    std::string name;
    wstringToString(name, entry->getAttribute("name"));
    std::unique_ptr<cPrize> prize;
    const char* pictureKey = nullptr;
    if (name == "stars")
    {
        unsigned stars = 0;
        wstringToUIntWithin(stars, entry->getAttribute("star_count"), 0, readRanges::kMostAmount);
        prize = std::make_unique<cPrizeStars>(static_cast<int>(stars));
        pictureKey = "stars";
    }
    else if (name == "rashodka")
    {
        prize = std::make_unique<cPrizeRepair>();
        pictureKey = "repair";
    }
    else
        return nullptr;
    Engine::iXML* picture = childOf(childOf(m_prizes.get(), "sprites"), pictureKey);
    if (!picture)
        return nullptr;
    prize->setPicture(new gfxSprite(picture, nullptr));
    return prize;
}

void cRouletteModel::placePrize(std::unique_ptr<cPrize> prize)
{
    unsigned empty = 0;
    for (const auto& sector : m_sectors)
        if (!sector->prize)
            ++empty;
    // A prize beyond the empty sectors is dropped (and draws no number it has no use for).
    if (empty == 0)
        return;
    unsigned k = static_cast<unsigned>(Engine::rand15()) % empty;
    // k counts down on empty sectors alone, as the left test short-circuits on filled ones. With
    // sectors 0, 2 and 5 of 8 filled, 5 are empty; a draw of 12 gives k = 2, which passes over 1
    // and 3 and takes sector 4.
    for (auto& sector : m_sectors)
        if (!sector->prize && k-- == 0)
        {
            sector->prize = std::move(prize);
            return;
        }
}

// Checks that a chest is there but does not spend it; that waits until the arrows rest. The kind
// is kept in m_spinChest for that moment.
bool cRouletteModel::startSpin()
{
    if (m_spinning)
        return false;
    const int kind = getSupplyTypeByName(m_currentChest.c_str());
    if (m_currentChest.empty() || getSupplyCount(kind) < 1)
    {
        Engine::debugLog("(WW:cRouletteModel) no chest to spend: the spin is refused");
        return false;
    }
    m_spinning = true;
    m_spinChest = kind;
    m_awarded = 0;
    for (sArrow* arrow : m_spinningArrows)
    {
        if (!arrow->canSpin)
        {
            // The arrow stays where it is but remains among the spinning ones, so its sector still
            // counts when the spin is settled.
            arrow->speed = 0.0f;
            continue;
        }
        const uint32_t range = arrow->maxSpeed - arrow->minSpeed;
        // The highest speed itself is not drawn: from 200 to 500 the range is 300, and a draw of
        // 1000 gives 100, so 300 degrees per second. Equal speeds would mean a division by zero,
        // hence the test.
        const uint32_t draw = range ? static_cast<uint32_t>(Engine::rand15()) % range : 0u;
        arrow->speed = static_cast<float>(draw) + static_cast<float>(arrow->minSpeed);
    }
    return true;
}

int cRouletteModel::sectorAt(float angle) const
{
    if (m_sectorsCount == 0)
        return -1;
    // fmod keeps the sign, so a negative angle is lifted by a full turn: -30 becomes 330, which
    // with 8 sectors is 330 / 45 = 7.33, sector 7.
    float a = static_cast<float>(std::fmod(static_cast<double>(angle), 360.0));
    if (a < 0.0f)
        a += 360.0f;
    unsigned sector = static_cast<unsigned>(std::max(Engine::truncateToInt(a / (360.0f / static_cast<float>(m_sectorsCount))), 0));
    // A tiny negative angle plus 360 can round to exactly 360, which would give sector 8 of 8;
    // that is the same place as sector 0.
    if (sector >= m_sectorsCount)
        sector = 0;
    return static_cast<int>(sector);
}

void cRouletteModel::update(float dt)
{
    if (!m_buttons)
        return;
    if (m_buttons->update(dt) == kSpinCommand)
        startSpin();
    if (!m_spinning)
        return;
    bool moved = false;
    // The angle moves by the old speed before the slowing applies: at 300, slowing 100 and dt 0.1,
    // it turns 30 degrees and the speed falls to 290. A speed that drops to zero or below ends the
    // movement.
    for (sArrow* arrow : m_spinningArrows)
        if (arrow->speed > 0.0f)
        {
            arrow->angle += (arrow->clockwise ? 1.0f : -1.0f) * arrow->speed * dt;
            arrow->speed -= arrow->slowCoefficient * dt;
            moved = true;
        }
    // One moving arrow holds back the settling for all. It comes in the update after the last
    // movement.
    if (moved)
        return;
    // Cleared first, so a spin is settled and its chest spent just once.
    m_spinning = false;
    addSupplies(m_spinChest, -1);
    for (sArrow* arrow : m_spinningArrows)
    {
        const int index = sectorAt(arrow->angle);
        if (index < 0)
            continue;
        sSector& sector = *m_sectors[static_cast<size_t>(index)];
        if (!sector.prize)
            continue;
        sector.prize->award();
        // The sector is emptied, so a second arrow resting on it wins nothing.
        sector.prize.reset();
        ++m_awarded;
    }
    // Saved once after the loop, so the spent chest and all the prizes go into the same save.
    if (cGameState* state = getGameState())
        state->save();
}

void cRouletteModel::draw()
{
    // The sectors lie around the wheel picture's position (its centre by its hotspot).
    const Engine::cVector2 centre = m_wheelPicture ? m_wheelPicture->getPosition() : Engine::cVector2();
    // What is drawn later lies on top: prizes, then arrows, then the wheel picture, then the
    // button.
    for (const auto& sector : m_sectors)
        if (sector->prize)
            sector->prize->draw(centre.x + sector->x, centre.y + sector->y, (sector->angle + 90.0f) * kDegreesToRadians);
    for (sArrow* arrow : m_spinningArrows)
    {
        const Engine::cVector2& at = arrow->picture->getPosition();
        arrow->picture->renderTransformed(at.x, at.y, arrow->angle * kDegreesToRadians, 1.0f, 0.0f);
    }
    if (m_wheelPicture)
        m_wheelPicture->render();
    if (m_buttons)
        m_buttons->draw();
}

// A spin under way is dropped without cost or prize, because update() settles just while
// m_spinning is set. Sectors, arrows and button stay loaded.
void cRouletteModel::reset()
{
    m_spinning = false;
    clearPrizes();
    m_spinningArrows.clear();
}
