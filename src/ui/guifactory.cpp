// The type names of screen elements and the widget each builds, tested in a fixed order (the
// first exact match wins).
#include "ui/guifactory.h"

#include "effects/particleeffect.h"
#include "gui/guibutton.h"
#include "gui/guiimage.h"
#include "gui/guitext.h"
#include "gui/guitiledimage.h"
#include "ui/configurableguiunion.h"
#include "ui/guibuttonex.h"
#include "ui/guilist.h"
#include "ui/guiunion.h"

// Turns an element's type name into a new widget through one chain of exact comparisons. Names
// tested before the builder check serve both callers, and those after it serve the union's own
// builder alone. cGuiFactoryForUnion::create enters the same chain as the factory, so a type added
// above the check reaches both.
guiObject* buildWidget(int id, Engine::iXML* node, const std::string& type, eWidgetBuilder builder)
{
    if (!node || type.empty())
        return nullptr;
    if (type == "image")
        return new guiImage(id, node);
    if (type == "_image_background")
        return new guiImageBackground(id, node);
    if (type == "tiled_image")
        return new guiTiledImage(id, node);
    if (type == "button")
        return new guiButton(id, node);
    if (type == "button_ex")
        return new guiButtonEx(id, node);
    if (type == "text")
        return new guiText(id, node);
    if (type == "union")
    {
        // This constructor takes no node, so the container is filled by a separate load before it
        // is handed out.
        auto* container = new guiUnion(id);
        container->load(node);
        return container;
    }
    if (type == "configurable_union")
    {
        auto* container = new cConfigurableGuiUnion(id, nullptr, nullptr);
        container->load(node);
        return container;
    }
    if (type == "list")
        return new guiList(id, node);
    if (type == "particle_effect")
        return new cParticleEffect(id, node, Engine::cVector2(), builder == eWidgetBuilder::kUnion);
    if (type == "text_urgent")
        return new guiTextUrgent(id, node);
    // The factory stops here and gets null for the names below, as it does for unknown ones.
    if (builder != eWidgetBuilder::kUnion)
        return nullptr;
    if (type == "checkbox")
        return new guiCheckBox(id, node);
    if (type == "animation")
        return new guiAnimation(id, node);
    return nullptr;
}

// Always asks as the factory, so "checkbox" and "animation" give null here and a derived factory
// is free to build them itself.
guiObject* cGuiFactoryForUnion::create(int id, Engine::iXML* node, const std::string& type)
{
    return buildWidget(id, node, type, eWidgetBuilder::kFactory);
}
