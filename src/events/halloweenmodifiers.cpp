// The Halloween modifiers' lists.
#include "events/halloweenmodifiers.h"

#include "convert.h"
#include "xml/xml.h"

// Builds each modifier through m_maker from the "kind" attribute of a node's named child, and
// passes updates, drawing and deactivation on to the whole list in creation order.
cHalloweenModifier* cHalloweenModifiers::create(Engine::iXML* node, const std::string& childName)
{
    Engine::iXML* child = nullptr;
    if (!node || !m_maker || !node->getChild(childName, child) || !child)
        return nullptr;
    std::string kind;
    wstringToString(kind, child->getAttribute("kind"));
    std::unique_ptr<cHalloweenModifier> modifier = m_maker(kind, child);
    if (!modifier)
        return nullptr;
    m_modifiers.push_back(std::move(modifier));
    // The list keeps ownership; the caller gets a plain pointer to use, not to delete.
    return m_modifiers.back().get();
}

void cHalloweenModifiers::update(float dt)
{
    for (auto& modifier : m_modifiers)
        modifier->update(dt);
}

void cHalloweenModifiers::draw()
{
    for (auto& modifier : m_modifiers)
        modifier->draw();
}

void cHalloweenModifiers::deactivateAll()
{
    for (auto& modifier : m_modifiers)
        modifier->deactivate();
}

bool cHalloweenModifiers::isBlocking() const
{
    for (const auto& modifier : m_modifiers)
        if (modifier->isBlocking())
            return true;
    // An empty list blocks nothing, and the first blocking modifier ends the search.
    return false;
}
