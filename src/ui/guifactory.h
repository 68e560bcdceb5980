// Building widgets from screen elements by type name: the one table both builders share (the
// union's own createChild and the replaceable factory of configurable unions), and that factory.
#pragma once

#include <string>

class guiObject;

namespace Engine
{
    class iXML;
}

// Which builder asks: the union's own builder also makes check boxes and animations and forces
// the emitters of particle effects; the factory does neither.
enum class eWidgetBuilder
{
    kUnion,
    kFactory,
};

// A new widget of the type name with that id, loaded from the element (containers build their
// own children at once); null for a null element, an empty name or a type the builder does not
// make. The caller owns the widget.
guiObject* buildWidget(int id, Engine::iXML* node, const std::string& type, eWidgetBuilder builder);

// The builder of configurable unions' children. Factories of other screens derive from it, ask
// it first and build type names of their own when it returns null.
class cGuiFactoryForUnion
{
public:
    cGuiFactoryForUnion() = default;
    virtual ~cGuiFactoryForUnion() = default;

    cGuiFactoryForUnion(const cGuiFactoryForUnion&) = delete;
    cGuiFactoryForUnion& operator=(const cGuiFactoryForUnion&) = delete;

    // A new widget for the element, or null for a type this factory does not make.
    virtual guiObject* create(int id, Engine::iXML* node, const std::string& type);
};
