// The ordered child list of containers and hand-built screens: owns its widgets, keeps them by
// depth, draws them lowest first, routes pointer 0 to them highest first and reports the id of
// the child on which a click completed.
#pragma once

#include "rect.h"
#include "vector2.h"

#include <cstdint>
#include <vector>

class guiObject;

class guiManager
{
public:
    guiManager() = default;
    // Deletes every child, last first.
    virtual ~guiManager();

    guiManager(const guiManager&) = delete;
    guiManager& operator=(const guiManager&) = delete;

    // Takes ownership of a widget; a depth of exactly 0 becomes the next automatic depth, and
    // children are kept in ascending depth, equal depths in the order of adding.
    void add(guiObject* widget);
    // The first child (lowest depth) with the id, or null.
    guiObject* getObject(int id);
    // Takes the first child with the id out of the list without deleting it; the caller owns
    // it. Null when there is none.
    guiObject* removeObject(int id);
    // Removes and deletes the first child with the id.
    void deleteObject(int id);
    // Deletes every child, last first, and forgets the pointer state.
    void clear();
    // Stores the enabled flag of the first child with the id.
    void setObjectEnabled(int id, bool enabled);
    // Stores the visible flag of the first child with the id; hiding the child that holds the
    // pointer un-hovers it and frees the pointer.
    void setObjectVisible(int id, bool visible);
    // Moves the first child with the id.
    void setObjectPosition(int id, const Engine::cVector2& position);
    // Activates every child in list order.
    void activateAll();
    // Forgets the pointer state, then deactivates every child.
    void deactivateAll();
    // Forgets the pointer state, then resets every child.
    void resetAll();
    // Every child lets go of its press without a click.
    void cancelPress();
    // Something else took the press held now: every child lets go of it, the child holding the
    // pointer is un-hovered, and until the pointer is up the manager routes it to no child, so
    // its release clicks nothing. The next press is routed as usual.
    void letGoOfPress();
    // Reloads every child's device objects.
    void reloadAll();
    // Gives every child the colour.
    void setColor(uint32_t argb);
    // Gives every child the origin.
    void setOffset(const Engine::cVector2& offset);
    // Limits pointer tests to a copy of the rectangle; null lifts the limit.
    void setClipRect(const Engine::cRect* rect);
    // Draws the visible children, lowest depth first.
    void draw();
    // Updates every child and routes pointer 0; returns the id of the child on which a click
    // completed this frame, or 0. outCaptured, when given, tells whether a child holds the
    // pointer.
    int update(float dt, bool* outCaptured = nullptr);
    // One debug-trace line per child with its depth.
    void dumpDepths();

    // The children in drawing order.
    const std::vector<guiObject*>& getObjects() const { return m_objects; }
    // The child that holds the pointer, or null.
    guiObject* getCaptured() const { return m_captured; }

    // The order of children: ascending depth.
    static bool lessByDepth(const guiObject* left, const guiObject* right);

private:
    // Drops the pointer state.
    void forgetPointer();

    bool m_wasDown = false;
    // The press held was taken by something else (letGoOfPress).
    bool m_pressTaken = false;
    guiObject* m_captured = nullptr;
    Engine::cVector2 m_pointer;
    Engine::cRect m_clipRect;
    bool m_hasClip = false;
    int32_t m_autoDepthCount = 0;
    std::vector<guiObject*> m_objects;
};
