// The editor mode for the level's decorative object places: each place shows one of the kinds
// under "objectslist"; places are dragged and written back under "objects".
#pragma once

#include "editor/editormode.h"

#include <memory>
#include <vector>

class gfxAnimation2;

struct sObjectPlace
{
    // The kind is the kind at id modulo the number of kinds.
    unsigned id = 0;
    Engine::cVector2 position;
};

class cObjectsEditorMode : public cEditorMode
{
public:
    cObjectsEditorMode();
    ~cObjectsEditorMode() override;

    void update(float dt) override;
    bool holdsPointer(const Engine::cVector2& screen) override;
    void draw() override;
    std::wstring getInfo() const override;
    void save() override;
    void setNode(Engine::iXML* node) override;

    // Picks the place whose kind's picture holds the local point; with a selection only that
    // place is tested, and a miss clears it. Nothing is picked without kinds.
    bool hitTest(float x, float y);
    // Forgets the places and the kinds.
    void clear();

    const std::vector<sObjectPlace>& getPlaces() const { return m_places; }
    size_t getKindsCount() const { return m_kinds.size(); }
    int getSelected() const { return m_selected; }
    const Engine::cVector2& getOrigin() const { return m_origin; }

private:
    gfxAnimation2* kindOf(const sObjectPlace& place) const;

    std::vector<sObjectPlace> m_places;
    std::vector<std::unique_ptr<gfxAnimation2>> m_kinds;
    bool m_dragging = false;
    int m_selected = -1;
    Engine::cVector2 m_origin;
};
