// The container widget: owns a GUI manager with its children and a table of their names, reads
// its own placement from a screen element, builds one child per child element by type name,
// places the children inside its box and hands its screen corner down to them as their origin.
// Every screen layout, dialog and composite control is a union or derives from one.
#pragma once

#include "gui/guiobject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class guiManager;

namespace Engine
{
    class iXML;
}

class guiUnion : public guiObject
{
public:
    // An empty union at (0, 0) with no size, placed on the screen, children relative to it.
    explicit guiUnion(int id);
    // Deactivates the children when enabled, then deletes them last first.
    ~guiUnion() override;

    // Re-places the tree when the logical screen size changed, then draws the children (unless
    // "with_optimization" finds the union wholly off screen) and the developer outline.
    void draw() override;
    // The id of the child clicked this frame; 0 while hidden or disabled (children not updated).
    int update(float dt) override;
    // Stores the origin and re-places the children.
    void setOffset(const Engine::cVector2& offset) override;
    const Engine::cVector2& getPosition() override { return m_position; }
    // Moves the union and re-places the children.
    void setPosition(const Engine::cVector2& position) override;
    int getAnchor() override { return m_anchor; }
    void setAnchor(int anchor) override { m_anchor = anchor; }
    bool isAnchorRelativeParent() override { return m_anchorRelativeParent; }
    void setAnchorRelativeParent(bool relative) override { m_anchorRelativeParent = relative; }
    // Children are not reloaded through the union.
    void reload() override {}
    // Every child lets go of its press.
    void cancelPress() override;

    // Reads the keys of the element and rebuilds every child from its child elements; nothing
    // for a null element.
    virtual void load(Engine::iXML* node);
    // Width and height.
    virtual const int* getSize() const { return m_size; }
    // Copies the hotspot into point and returns it.
    virtual Engine::cVector2& getHotspot(Engine::cVector2& point);
    // Remembers the logical screen size and, when the children are relative, gives each the
    // union's screen corner as its origin (child unions re-place theirs in turn).
    virtual void relayout();
    // The screen position of the union's top-left corner.
    virtual void getScreenPosition(Engine::cVector2& point);
    // Shows and enables (or hides and disables) the union, activates or deactivates every
    // child, then re-places them.
    virtual void setActive(bool active);
    // Shows or hides the child of that name.
    virtual void setChildVisible(const std::string& name, bool visible);
    // Size truncated to whole units; the hotspot becomes the middle.
    virtual void setSize(float width, float height);
    // Called at the end of load; derived screens find their children and bind listeners here.
    virtual void onLoaded() {}
    // Converts a relative child's anchored position into one measured from the union's corner
    // (anchor 0); a child placed on the screen keeps its anchor and position.
    virtual void placeChild(guiObject* child, const Engine::cVector2& centre, const int box[2]);
    // A new widget for the element by its type name, with the next child id; null for a type
    // the union does not build.
    virtual guiObject* createChild(Engine::iXML* node, const std::string& type);
    // Takes ownership of a widget created with getNextChildId and files it under that id and
    // the name; nothing for null.
    virtual void addChild(guiObject* widget, const std::string& name);
    // Takes the child out without deleting it; the caller owns it. Null when there is none.
    virtual guiObject* removeChild(int id);
    // Deactivates the children when enabled, deletes them and forgets their names.
    virtual void removeAllChildren();

    // The highest child id + 1, or 1 without children.
    int getNextChildId() const;
    // The smallest id filed under the name; 0 when none or for a null name.
    int getChildId(const char* name) const;
    int getChildId(const std::string& name) const;
    // The child filed under the name, or null.
    guiObject* getChild(const char* name);
    guiObject* getChild(const std::string& name);
    const guiObject* getChild(const char* name) const;
    const guiObject* getChild(const std::string& name) const;
    // Whether a child is filed under the name.
    bool hasChild(const std::string& name) const;
    // The name of a child, or an empty text for an id without one.
    const std::string& getChildName(int id) const;
    // Registers a listener on the named child; nothing when no child bears the name.
    void addActionListener(const std::string& childName, const std::string& type, guiActionListener listener, intptr_t data);
    using guiObject::addActionListener;

    // Containers nested deeper than this inside one load build no children: a damaged screen
    // file nesting hundreds of unions would otherwise exhaust the stack in the recursive load,
    // placement, drawing and deletion of the tree.
    static constexpr int kMaxNesting = 64;

    // The children, in drawing order.
    guiManager& getChildren() { return *m_children; }

protected:
    // The logical screen size the renderer draws for now.
    static Engine::cVector2 currentScreenSize();

    std::unique_ptr<guiManager> m_children;
    std::map<int, std::string> m_names;
    Engine::cVector2 m_position;
    int m_size[2] = {0, 0};
    Engine::cVector2 m_hotspot;
    bool m_allChildrenRelative = true;
    Engine::cVector2 m_screenSize;
    bool m_anchorRelativeParent = false;
    int32_t m_anchor = 0;
    bool m_withOptimization = false;
};
