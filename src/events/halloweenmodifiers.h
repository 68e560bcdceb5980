// The Halloween modifiers of the battle: amenities and nasties that a complexity selector picks
// for a wave, each created by its list's kind maker from a child of the selector's "model". The
// seasonal events replace the makers with their modifier classes; until then the lists create
// nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

class cHalloweenModifier
{
public:
    virtual ~cHalloweenModifier() = default;
    // Whether it can act in the running battle now.
    virtual bool isApplicable() const = 0;
    virtual void activate() = 0;
    virtual void deactivate() = 0;
    virtual void update(float dt) = 0;
    virtual void draw() = 0;
    // True while its view stops the battle's input.
    virtual bool isBlocking() const = 0;
};

class cHalloweenModifiers
{
public:
    // The modifier of a kind name made from its element, or null for an unknown kind.
    using tMaker = std::function<std::unique_ptr<cHalloweenModifier>(const std::string& kind, Engine::iXML* element)>;

    // A list whose maker creates nothing.
    cHalloweenModifiers() = default;
    void setMaker(tMaker maker) { m_maker = std::move(maker); }

    // The modifier of the node's named child (its "kind"), appended to the list; null for a
    // missing child or an unknown kind.
    cHalloweenModifier* create(Engine::iXML* node, const std::string& childName);
    void update(float dt);
    void draw();
    void deactivateAll();
    bool isBlocking() const;
    void destroyAll() { m_modifiers.clear(); }
    size_t size() const { return m_modifiers.size(); }

private:
    tMaker m_maker;
    std::vector<std::unique_ptr<cHalloweenModifier>> m_modifiers;
};
