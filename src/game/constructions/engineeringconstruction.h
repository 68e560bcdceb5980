// The common base of the obstacles laid on the enemies' roads (barbed wire, hedgehogs, the base
// mine, the energy wire and the dome): reads the shared settings of a construction kind, flies
// the construction from its thrower to its resting point with a growing then shrinking scale,
// lands it with a sound and dust, draws it through a view and plays its destruction once.
#pragma once

#include "game/target.h"
#include "game/liveref.h"

#include "common/array.h"

#include <memory>
#include <string>

namespace Engine
{
    class iXML;
}
class cNode;
class cSplinePath;
class cEmitter;
class gfxSprite;
class iCollisionObject;

// Kind flags (getKindFlags); the manager's searches and registrations test them.
enum eConstructionFlags
{
    kConstructionHedgehog = 1,
    kConstructionBarbWire = 2,
    kConstructionMine = 4,
    kConstructionEnergyWire = 8,
    kConstructionDome = 16,
};

class cEngineeringConstruction : public iTarget
{
public:
    // Draws a construction: a sprite by default.
    class View
    {
    public:
        // The sprite from the node's child "sprite" (none without the child).
        explicit View(Engine::iXML* node);
        virtual ~View();
        View(const View&) = delete;
        View& operator=(const View&) = delete;

        virtual void draw(float x, float y, float angle, float scale);
        virtual void land() { m_landed = true; }
        virtual bool isLanded() const { return m_landed; }

    protected:
        void drawSprite(float x, float y, float angle, float scale);

    private:
        std::unique_ptr<gfxSprite> m_sprite;
        bool m_landed = false;
    };

    // The node of a construction kind, the resting point, the throwing tower (or null) and the
    // road on or near which it lies (or null).
    cEngineeringConstruction(Engine::iXML* node, const Engine::cVector2& position, cTowerBase* owner,
                             cSplinePath* path);
    virtual ~cEngineeringConstruction();

    cEngineeringConstruction(const cEngineeringConstruction&) = delete;
    cEngineeringConstruction& operator=(const cEngineeringConstruction&) = delete;

    int getHealthPercent() override { return 1; }
    float getRadius() override { return getTargetRadius(); }
    const Engine::cVector2& getPosition() override { return m_position; }
    void takeDamage(float, const Engine::cVector2&, int, cTowerBase*) override {}
    int getTargetKind() override { return kTargetConstruction; }

    virtual void draw();
    // The flight, at 100 units a second.
    virtual void update(float dt);
    virtual void setPosition(const Engine::cVector2& position) { m_position = position; }
    // Charges to 0; the destruction sound and effect play once.
    virtual void destroy();
    // On the ground part of its road (not on a bridge).
    virtual bool isAlive() = 0;
    virtual int getKindFlags() = 0;
    virtual bool intersectsCircle(float x, float y, float radius) = 0;
    virtual float getSelfRadius() { return 0.0f; }
    // The hit radius (iTarget::getRadius); kinds that are also collision objects answer that
    // face's radius separately.
    virtual float getTargetRadius() { return 75.0f; }
    virtual int getCharges() { return m_charges; }
    virtual void setCharges(int charges) { m_charges = charges; }
    virtual int getMaxCharges() { return m_maxCharges; }
    virtual void setMaxCharges(int charges) { m_maxCharges = charges; }
    // The object's face in the obstacle model; null for kinds that take no part in it.
    virtual iCollisionObject* getCollisionObject() { return nullptr; }

    // Shows it and starts the flight (the thrower releases it).
    void startDeployment();
    void setFlightPosition(float x, float y) { m_flightPosition = Engine::cVector2(x, y); }
    // The owner while the running battle's towers manager still holds it, else null.
    cTowerBase* getOwnerIfLive() const;
    // Damage fraction times the owner's hit coefficient for that unit kind.
    float getDamageFor(int unitKind) const;
    // A pushing vehicle crushing it (or met at its creation) takes the damage fraction of its
    // maximum health.
    void damageOnDeath(iCollisionObject* vehicle);

    bool isDestroyed() const { return m_destroyed; }
    bool isVisible() const { return m_visible; }
    bool isDeploying() const { return m_deploying; }
    float getAngle() const { return m_angle; }
    void setAngle(float angle) { m_angle = angle; }
    float getScale() const { return m_scale; }
    float getDamage() const { return m_damage; }
    int getOwnerLevel() const { return m_ownerLevel; }
    const Engine::cVector2& getSize() const { return m_size; }
    const Engine::cVector2& getFlightPosition() const { return m_flightPosition; }
    View* getView() const { return m_view.get(); }

protected:
    bool m_destroyed = false;
    Engine::cVector2 m_position;
    float m_angle = 0.0f;
    int m_charges = 0;
    int m_maxCharges = 0;
    bool m_visible = true;
    bool m_deploying = false;
    Engine::cVector2 m_flightPosition;
    Engine::cVector2 m_size{60.0f, 100.0f};
    float m_damage = 10.0f;
    // The thrower, by address and serial: an engineer sold and another built at its address
    // later is not its owner.
    cLiveRef<cTowerBase> m_owner;
    int m_ownerLevel = 0;
    cNode* m_ownerNode = nullptr;
    float m_scale = 1.0f;
    float m_scaleRate = 0.0f;
    std::unique_ptr<View> m_view;
    std::string m_dustName;
    std::string m_deploymentSound = "sell_tower";
    std::string m_destructionEffect;
    std::string m_destructionSound = "explode_unit_ground";
};

// An array of N copies of the value (the default before a per-level attribute is read).
template <typename T, int N>
cArray<T, N> filledArray(T value)
{
    cArray<T, N> out;
    for (int i = 0; i < N; ++i)
        out[i] = value;
    return out;
}

// Element (level modulo N, the level taken as unsigned) of a per-level array.
template <typename T, int N>
T atLevel(const cArray<T, N>& values, int level)
{
    return values[static_cast<int>(static_cast<unsigned>(level) % static_cast<unsigned>(N))];
}

// In flight a sprite, after landing one particle effect.
class cSpriteMovableEffectView : public cEngineeringConstruction::View
{
public:
    explicit cSpriteMovableEffectView(Engine::iXML* node);
    ~cSpriteMovableEffectView() override;
    void draw(float x, float y, float angle, float scale) override;
    cEmitter* getRestingEffect() const { return m_resting; }

private:
    // Owned.
    cEmitter* m_resting = nullptr;
};

// In flight a sprite; after landing an appearance effect, then an effect chosen by direction.
class cSpriteAndStaticEffectView : public cEngineeringConstruction::View
{
public:
    enum eDirection
    {
        kVertical = 0,
        kHorizontal = 1,
        kRight = 2,
        kLeft = 3,
        kDirectionCount
    };

    cSpriteAndStaticEffectView(Engine::iXML* node, cEngineeringConstruction* construction, cSplinePath* path);
    ~cSpriteAndStaticEffectView() override;
    void draw(float x, float y, float angle, float scale) override;
    static int chooseDirection(float angle);
    cEmitter* getDirectionEffect(int index) const { return m_directions[index]; }
    cEmitter* getAppearEffect() const { return m_appear; }

private:
    static void drawEffect(cEmitter* effect, float x, float y);

    cEmitter* m_directions[kDirectionCount] = {};
    cEmitter* m_appear = nullptr;
};
