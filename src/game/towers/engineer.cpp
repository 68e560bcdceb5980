// The engineer tower: its keys, stock and reload, throws and releases, and the candidate points
// of its reach.
#include "game/towers/engineer.h"

#include "common/gamesoundmanager.h"
#include "common/readranges.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/engineeringconstruction.h"
#include "game/constructions/hedgehog.h"
#include "game/constructions/wires.h"
#include "game/game.h"

#include "common/gamestate.h"
#include "common/towershierarchy.h"
#include "common/xmldocuments.h"
#include "gfx/gfxanimation.h"
#include "motion/path.h"

#include "boundedconvert.h"
#include "convert.h"
#include "xml/xml.h"
#include "mathutil.h"

#include <cmath>

// Turns a stock of charges into constructions on the road. buildCoverage lists the road points in
// reach whenever the tower is placed or loaded; updateGuns runs the reload and throw timers and
// calls throwConstruction, which refreshes the list and lets the enemy manager pick a point. The
// new construction stays pending until the animation, advanced in update, reaches the throw frame,
// and releasePendingThrow then starts its deployment. onConstructionRemoved closes the circle by
// freeing a place for another throw. The radius here is shared by all engineers, so one built
// later can change it for those already standing.
float cEngineer::s_constructionRadius = 30.0f;

namespace
{
    // Path points per unit of length.
    constexpr float kPointsPerUnit = 1.9230769f;
    // The most constructions an engineer keeps in stock.
    constexpr unsigned kMostConstructions = 100;
}

cEngineer::cEngineer(Engine::iXML* worldNode, int kind, cNode* node)
    : cTowerBase(worldNode, kind, node)
{
    // One construction and one second per level stand when the node has no description.
    for (int i = 0; i < m_maxConstructions.size(); ++i)
    {
        m_maxConstructions[i] = 1;
        m_reloadTime[i] = 1.0f;
    }
    if (Engine::iXML* description = findDescription(worldNode, kTowerA, node))
    {
        std::string type;
        wstringToString(type, description->getAttribute("type"));
        // Another type leaves kThrowNothing, with which throwConstruction makes nothing.
        if (type == "hedgehog")
            m_constructionKind = kThrowHedgehog;
        else if (type == "barb_wire")
            m_constructionKind = kThrowBarbWire;
        else if (type == "barb_wire_hedgehog")
            m_constructionKind = kThrowBarbHedgehog;
        if (Engine::iXML* animation = findXmlChild(description, "animation"))
        {
            m_animation = std::make_unique<gfxAnimation2>(animation);
            int frame = 0;
            // Without a usable frame m_throwFrame stays 0, and a throw is released in the same
            // updateGuns call that made it.
            if (wstringToIntWithin(frame, animation->getAttribute("throw_frame"), 0, 100000) && frame > 0)
                m_throwFrame = static_cast<unsigned>(frame);
        }
        m_constructionNode = findXmlChild(description, "construction");
        if (m_constructionNode)
        {
            float radius = s_constructionRadius;
            if (wstringToFloatWithin(radius, m_constructionNode->getAttribute("self_radius"), 0.0f, 100000.0f) && std::isfinite(radius))
                s_constructionRadius = radius;
        }
        m_maxConstructions.load(description->getAttribute("max_constructions"), 0u, kMostConstructions);
        // A reload time of 0 refills the stock at once.
        m_reloadTime.load(description->getAttribute("reload_time"), 0.0f, readRanges::kMostBattleSeconds);
        wstringToString(m_throwSound, description->getAttribute("throw_sound"));
    }
    m_charges = getMaxConstructions();
}

cEngineer::~cEngineer()
{
    // A construction left pending would never be told to deploy once its engineer is gone.
    releasePendingThrow();
}

unsigned cEngineer::getMaxConstructions() const
{
    return atLevel(m_maxConstructions, m_level);
}

float cEngineer::getReloadTime() const
{
    return atLevel(m_reloadTime, m_level);
}

void cEngineer::load(Engine::iFile* file)
{
    // Coverage is measured from the tower's position, so it is built after the base has read the
    // record.
    cTowerBase::load(file);
    buildCoverage();
}

void cEngineer::setPosition(const Engine::cVector2& position)
{
    cTowerBase::setPosition(position);
    // Dragging an engineer rebuilds the list at each pointer step, since cFloatedTower::moveTo
    // comes through here.
    buildCoverage();
}

void cEngineer::setLevel(int level)
{
    // A smaller stock at the new level holds the charges at 0 rather than wrapping around.
    const unsigned now = getMaxConstructions();
    const unsigned next = atLevel(m_maxConstructions, level);
    // Charges already used stay used: going from 3 to 5 with 1 charge gives 3. Going from 5 to 2
    // takes away 3, so 4 charges become 1 and 2 become 0.
    if (next >= now)
        m_charges += next - now;
    else
        m_charges = m_charges > now - next ? m_charges - (now - next) : 0;
    // The level changes last, because getMaxConstructions above must still see the old one.
    cTowerBase::setLevel(level);
}

float cEngineer::getReloadProgress()
{
    if (m_charges == getMaxConstructions())
        return 1.0f;
    const float reload = getReloadTime();
    // A level without reload time refills at once: its bar shows full.
    if (!(reload > 0.0f))
        return 1.0f;
    // With 2.5 of 10 seconds passed the bar shows 0.25.
    return m_reloadTimer / reload;
}

bool cEngineer::update(float dt, bool active)
{
    cTowerBase::update(dt, active);
    const cGameState* state = getGameState();
    if (m_animation && !(state && state->isPaused()))
        m_animation->update(dt);
    // The base's answer is not used; the tower counts as destroyed once its health is no longer
    // above 0.
    return !(m_health > 0.0f);
}

void cEngineer::updateGuns(float dt, bool active)
{
    if (!active)
        return;
    m_throwTimer += dt;
    if (m_charges < getMaxConstructions())
    {
        m_reloadTimer += dt;
        // At most one charge comes per call, and time beyond the reload time is not carried over.
        if (m_reloadTimer > getReloadTime())
        {
            m_reloadTimer = 0.0f;
            ++m_charges;
        }
    }
    const float speed = getAttackSpeed();
    // Attack speed is in throws per second: 0.5 means more than 2 seconds between throws. A speed
    // of 0 never throws, and the test before the division keeps it from dividing by 0.
    const bool periodOver = speed > 0.0f && m_throwTimer > 1.0f / speed;
    // Nothing is thrown onto the road of a battle that is over (the collection, the end).
    const cGame* game = getRunningMission();
    const bool fighting = game && game->isFighting();
    // The level's maximum limits the constructions on the road as well as the stock: with a
    // maximum of 3 and 3 placed, nothing is thrown, however many charges are left.
    if (periodOver && fighting && m_charges != 0 && m_placedCount < getMaxConstructions())
    {
        // The earlier construction is let go before its pointer is overwritten, or it would never
        // deploy.
        releasePendingThrow();
        m_pendingConstruction = throwConstruction();
        // When no point was found the timer keeps its value, so the throw is tried again on the
        // next call.
        if (m_pendingConstruction)
        {
            ++m_placedCount;
            --m_charges;
            m_throwTimer = 0.0f;
            if (m_animation)
            {
                m_animation->setFrame(0);
                m_animation->setPlaying(true);
            }
        }
    }
    const int frame = m_animation ? m_animation->getFrame() : 0;
    // Without an animation both numbers are 0, so the release is immediate.
    if (m_pendingConstruction && static_cast<unsigned>(frame) >= m_throwFrame)
        releasePendingThrow();
}

void cEngineer::releasePendingThrow()
{
    if (!m_pendingConstruction)
        return;
    m_pendingConstruction->startDeployment();
    m_pendingConstruction = nullptr;
    if (cGameSoundManager* sounds = getGameSoundManager())
        sounds->play(m_throwSound);
}

cEngineeringConstruction* cEngineer::throwConstruction()
{
    // The usable marks go stale as constructions and targets come and go, so they are renewed
    // before the search.
    refreshCoverage();
    cEnemyManager* enemies = getEnemyManager();
    cConstructionsManager* constructions = getConstructionsManager();
    if (!enemies || !constructions || m_constructionKind == kThrowNothing)
        return nullptr;
    Engine::cVector2 point;
    float direction = 0.0f;
    // The kinds work as bits: 1 and 3 contain kThrowHedgehog and give 0, barbed wire alone (2)
    // gives 1.
    const int excluded = (m_constructionKind & kThrowHedgehog) ? 0 : 1;
    cSplinePath* path = enemies->findThrowPoint(point, direction, excluded, m_coverage);
    if (!path)
        return nullptr;
    cEngineeringConstruction* made = nullptr;
    if (m_constructionKind == kThrowBarbHedgehog)
        made = new cBarbHedgehog(m_constructionNode, point, this, path);
    else if (m_constructionKind == kThrowHedgehog)
        made = new cHedgehog(m_constructionNode, point, this, path);
    else
        made = new cBarbWire(m_constructionNode, point, this, path);
    // From here on the constructions manager keeps the object; the engineer only holds a pointer
    // until release or removal.
    constructions->addThrownConstruction(made);
    made->setAngle(direction);
    aimAt(point.x, point.y);
    return made;
}

void cEngineer::aimAt(float x, float y)
{
    m_aimAngle = std::atan2(y - m_position.y, x - m_position.x);
}

void cEngineer::buildCoverage()
{
    m_coverage.clear();
    const cEnemyManager* enemies = getEnemyManager();
    const cConstructionsManager* constructions = getConstructionsManager();
    const auto* paths = enemies ? enemies->getPaths() : nullptr;
    if (!paths || !constructions)
        return;
    const float radius = getAttackRadius();
    const float reach = radius * radius;
    // With the default radius of 30 this is 105 units, or point 201; the step below is 60 units,
    // or 115 points.
    const int start = Engine::truncateToInt((2.0f * s_constructionRadius + 45.0f) * kPointsPerUnit);
    const int step = Engine::truncateToInt(2.0f * s_constructionRadius * kPointsPerUnit);
    for (const auto& path : *paths)
    {
        const unsigned count = path->getPointsCount();
        if (count == 0)
            continue;
        std::vector<sThrowCandidate>& list = m_coverage[path.get()];
        for (const Engine::cVector2& goal : constructions->getGoalPoints())
        {
            const int end = static_cast<int>(path->findNearestPoint(goal));
            // Points out of range are passed one by one, so the first one inside the reach is
            // found exactly. After a hit the step and the loop's own increment both apply: from
            // 201 the next point tried is 317.
            for (int i = std::max(start, 0); i < end; ++i)
            {
                Engine::cVector2 p;
                if (!path->getPoint(static_cast<unsigned>(i), p))
                    break;
                const Engine::cVector2 d = p - m_position;
                if (d.x * d.x + d.y * d.y < reach)
                {
                    // The third value is the number of points left to the road's end: 799 for
                    // point 201 of 1000.
                    list.push_back(sThrowCandidate{p.x, p.y, count - static_cast<unsigned>(i), true});
                    // A step below 0 (a negative radius in the content) never walks backwards.
                    i += std::max(step, 0);
                }
            }
        }
    }
}

void cEngineer::refreshCoverage()
{
    const cConstructionsManager* constructions = getConstructionsManager();
    if (!constructions)
        return;
    // Only the marks change; the points stay as buildCoverage left them.
    for (auto& entry : m_coverage)
        for (sThrowCandidate& candidate : entry.second)
            candidate.usable =
                !constructions->findConstruction(candidate.x, candidate.y, s_constructionRadius, ~0, 0) &&
                constructions->getTargetsInRadius(candidate.x, candidate.y, s_constructionRadius, nullptr, true).empty();
}

void cEngineer::onConstructionRemoved(cEngineeringConstruction* construction)
{
    // The count is unsigned, so it must not go below 0.
    if (m_placedCount > 0)
        --m_placedCount;
    // A removed construction must be forgotten here, or releasePendingThrow would call into it.
    if (m_pendingConstruction == construction)
        m_pendingConstruction = nullptr;
}

void cEngineer::drawPlatform(float scale)
{
    cTowerBase::drawPlatform(scale);
    if (!m_animation)
        return;
    // A finished throw animation is put back to its first frame, the pose shown between throws.
    if (!m_animation->isPlaying())
    {
        m_animation->setFrame(0);
        m_animation->setPlaying(false);
    }
    m_animation->renderTransformed(m_position.x, m_position.y, m_aimAngle, scale, 0.0f);
}
