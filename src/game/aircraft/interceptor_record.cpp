// The interceptor's record in the mission save, and the flight an upgraded tower's plane takes
// over. A record is read whole and checked before the plane takes any of it.
#include "game/aircraft/interceptor.h"

#include "game/aircraft/serialisabletween.h"
#include "game/enemies/enemymanager.h"
#include "game/game.h"
#include "game/towers/towerbase.h"

#include "debug.h"
#include "file/binaryvalues.h"

#include <cmath>
#include <cstdint>

namespace
{
    using Engine::readValue;
    using Engine::writeValue;

    // A NaN or an infinity counts as a failed read, which lets readRecord reject a damaged number
    // with the same test that catches a short file.
    bool readFinite(Engine::iFile* file, float& value)
    {
        return readValue(*file, value) && std::isfinite(value);
    }

    bool readPoint(Engine::iFile* file, Engine::cVector2& point)
    {
        return readFinite(file, point.x) && readFinite(file, point.y);
    }

    // Any byte other than zero reads as true, so only a missing byte makes this fail.
    bool readFlag(Engine::iFile* file, bool& flag)
    {
        uint8_t byte = 0;
        if (!readValue(*file, byte))
            return false;
        flag = byte != 0;
        return true;
    }

    void writePoint(Engine::iFile* file, const Engine::cVector2& point)
    {
        writeValue<float>(*file, point.x);
        writeValue<float>(*file, point.y);
    }

    // The states run from 0 to 5 and then jump to 7, so a plain upper bound would let 6 through;
    // 6, 8 and -1 are all refused.
    bool knownState(int32_t state)
    {
        return (state >= cInterceptor::kStateNone && state <= cInterceptor::kStateReturn) ||
               state == cInterceptor::kStateFalling;
    }

    // A ramp's record read into the tween when present.
    template <typename Tween>
    bool readTween(Engine::iFile* file, bool present, std::shared_ptr<Tween>& tween)
    {
        // An absent ramp takes no bytes beyond its flag, and the null pointer is how the rest of
        // the class tells that no ramp is running.
        if (!present)
        {
            tween.reset();
            return true;
        }
        tween = std::make_shared<Tween>();
        return tween->loadRecord(file);
    }

    // Staging area for one record: loadRecord moves nothing into the plane until this is filled
    // and checked, so a failure halfway leaves no mixture of old and saved flight.
    struct sRecord
    {
        int32_t state = 0;
        int32_t requestedState = 0;
        std::shared_ptr<cLinearTween> speed;
        Engine::cVector2 position;
        Engine::cVector2 previousPosition;
        float angle = 0.0f;
        float health = 0.0f;
        bool finished = false;
        float pendingTurn = 0.0f;
        Engine::cVector2 patrolOffset;
        std::shared_ptr<cLinearTween> takeOffX;
        std::shared_ptr<cExpoTween> takeOffY;
        Engine::cVector2 returnOffset;
        std::shared_ptr<cLinearTween> scale;
        float scaleValue = 1.0f;
    };

    // The fields carry no tags or lengths, so the order and widths here must match save exactly;
    // change both together, and kMinRecordBytes with them. With all three ramp flags zero a record
    // takes 60 bytes. After a failure the file stands wherever reading stopped, not at the next
    // record.
    bool readRecord(Engine::iFile* file, sRecord& record)
    {
        bool present = false;
        if (!readValue(*file, record.state) || !readValue(*file, record.requestedState) || !knownState(record.state) ||
            !knownState(record.requestedState))
            return false;
        if (!readFlag(file, present) || !readTween(file, present, record.speed))
            return false;
        if (!readPoint(file, record.position) || !readPoint(file, record.previousPosition) ||
            !readFinite(file, record.angle) || !readFinite(file, record.health) || !readFlag(file, record.finished) ||
            !readFinite(file, record.pendingTurn) || !readPoint(file, record.patrolOffset))
            return false;
        // One flag covers both take-off ramps, with x stored before y; the second readTween reuses
        // the flag already read.
        if (!readFlag(file, present) || !readTween(file, present, record.takeOffX) ||
            !readTween(file, present, record.takeOffY))
            return false;
        if (!readPoint(file, record.returnOffset))
            return false;
        if (!readFlag(file, present) || !readTween(file, present, record.scale))
            return false;
        return readFinite(file, record.scaleValue);
    }
}

void cInterceptor::save(Engine::iFile* file)
{
    if (!file)
        return;
    writeValue<int32_t>(*file, m_state);
    writeValue<int32_t>(*file, m_requestedState);
    writeValue<uint8_t>(*file, m_speedTween ? 1 : 0);
    if (m_speedTween)
        m_speedTween->save(file);
    writePoint(file, m_position);
    writePoint(file, m_previousPosition);
    writeValue<float>(*file, m_angle);
    writeValue<float>(*file, getHealth());
    writeValue<uint8_t>(*file, m_finished ? 1 : 0);
    writeValue<float>(*file, m_pendingTurn);
    writePoint(file, m_patrolOffset);
    // The pair is written only when both ramps exist, because the single flag cannot describe one
    // without the other.
    const bool takingOff = m_takeOffXTween && m_takeOffYTween;
    writeValue<uint8_t>(*file, takingOff ? 1 : 0);
    if (takingOff)
    {
        m_takeOffXTween->save(file);
        m_takeOffYTween->save(file);
    }
    writePoint(file, m_returnOffset);
    writeValue<uint8_t>(*file, m_scaleTween ? 1 : 0);
    if (m_scaleTween)
        m_scaleTween->save(file);
    writeValue<float>(*file, m_scale);
}

// Returns false with the plane untouched when the file is null or the record fails its checks. The
// position must be in place before setupReturn, which plans from it.
bool cInterceptor::loadRecord(Engine::iFile* file)
{
    if (!file)
        return false;
    sRecord record;
    if (!readRecord(file, record))
    {
        Engine::debugLog("interceptors: a saved plane's record is damaged; the plane starts afresh");
        return false;
    }
    m_state = record.state;
    m_requestedState = record.requestedState;
    m_speedTween = record.speed;
    setPosition(record.position);
    m_previousPosition = record.previousPosition;
    m_angle = record.angle;
    // Health above the level's maximum is the maximum.
    setHealth(std::fmin(record.health, getMaxHealth()));
    m_finished = record.finished;
    // A returning plane plans its way back from where it was saved.
    setupReturn();
    // The saved turn and offsets are assigned after setupReturn so that they stand, whatever it
    // has put in those fields.
    m_pendingTurn = record.pendingTurn;
    m_patrolOffset = record.patrolOffset;
    m_takeOffXTween = record.takeOffX;
    m_takeOffYTween = record.takeOffY;
    m_returnOffset = record.returnOffset;
    m_scaleTween = record.scale;
    m_scale = record.scaleValue;
    // The enemies are not part of the save, nor the battle circle's centre: a plane that was
    // after or fighting an aircraft flies back to its patrol instead of circling nothing.
    const auto hunting = [](int state) { return state == kStateToTarget || state == kStateBattle; };
    // Only the request changes; m_state keeps its saved value. A plane saved in battle (4) with 4
    // requested comes back with 5 requested, while one with a fall requested (7) still goes down.
    if (m_requestedState != kStateFalling && (hunting(m_state) || hunting(m_requestedState)))
        m_requestedState = kStateReturn;
    return true;
}

// Since a record does not store its length, skipping means parsing it in full and dropping the
// result. An unknown state or a number that is not finite therefore fails here too, not just a
// short file.
bool cInterceptor::skipRecord(Engine::iFile* file)
{
    sRecord record;
    return file && readRecord(file, record);
}

// Carries over the flight but not the flight keys, cannons or maximum health, which stay those of
// the new tower's element. The ramps are shared with the old plane, not cloned, so the old plane
// should not be updated afterwards; replaceTower destroys it straight away.
void cInterceptor::copyFrom(cInterceptor* old)
{
    if (!old)
        return;
    m_state = old->m_state;
    m_requestedState = old->m_requestedState;
    m_target = old->m_target;
    // The aircraft has to be booked to the new tower. The old plane still points at it after this,
    // so the caller must clear that target before destroying the old plane.
    if (m_target)
        if (cEnemyManager* enemies = getEnemyManager())
            enemies->setInterceptingTower(m_target, m_tower, true);
    m_speedTween = old->m_speedTween;
    setPosition(old->m_position);
    m_previousPosition = old->m_previousPosition;
    m_angle = old->m_angle;
    // Health passes as an absolute number, not as a share of the maximum.
    setHealth(old->getHealth());
    m_finished = old->m_finished;
    m_waiting = old->m_waiting;
    setupReturn();
    m_returnOffset = old->m_returnOffset;
    // The battle centre's ramps and the battle offset are taken here although the save leaves them
    // out, so a plane in battle can go on circling and needs no switch to kStateReturn as in
    // loadRecord.
    m_centreXTween = old->m_centreXTween;
    m_centreYTween = old->m_centreYTween;
    m_pendingTurn = old->m_pendingTurn;
    m_battleOffset = old->m_battleOffset;
    m_patrolOffset = old->m_patrolOffset;
    m_takeOffXTween = old->m_takeOffXTween;
    m_takeOffYTween = old->m_takeOffYTween;
    m_scaleTween = old->m_scaleTween;
    m_scale = old->m_scale;
}
