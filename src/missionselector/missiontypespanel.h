// cMissionTypesPanel: what the goals view's enemy and supply panels share: a union whose icons
// and count texts, one pair per shown kind, are built from template elements and moved by the
// points of one of several layouts, in a configured order of the kinds.
#pragma once

#include "ui/guiunion.h"

#include <map>
#include <vector>

class guiText;

class cMissionTypesPanel : public guiUnion
{
public:
    cMissionTypesPanel();
    ~cMissionTypesPanel() override;

    // Order entries read at most (the panels show 4 and 6 kinds).
    static constexpr int kMaxOrderEntries = 64;

    // Entry index -> kind, from the order element.
    const std::map<int, int>& getOrder() const { return m_order; }
    const std::vector<std::vector<Engine::cVector2>>& getLayouts() const { return m_layouts; }
    const std::vector<guiObject*>& getIcons() const { return m_icons; }
    const std::vector<guiText*>& getTexts() const { return m_texts; }
    Engine::iXML* getIconsNode() const { return m_iconsNode; }
    Engine::iXML* getTextNode() const { return m_textNode; }

protected:
    // The union's load, then the order (one entry per child of the order element) and the
    // layouts (one per child of "positions", each with one point "pos_<k>" per order entry).
    // False when either element is missing: the icon and text templates are then not read.
    bool loadOrderAndLayouts(Engine::iXML* node, const char* orderName);
    // Forgets the icons and texts of the last fill (the widgets stay in the union).
    void forgetShown();
    // Adds the pair to the union and to the lists.
    void addShown(guiObject* icon, guiText* text);
    // Moves the icon and text of the kind by the point.
    void moveShown(int kind, const Engine::cVector2& point);

    std::map<int, int> m_order;
    std::vector<std::vector<Engine::cVector2>> m_layouts;
    std::vector<guiObject*> m_icons;
    std::vector<guiText*> m_texts;
    Engine::iXML* m_iconsNode = nullptr;
    Engine::iXML* m_textNode = nullptr;
    // The pair of each shown kind, by position in the lists.
    std::map<int, size_t> m_shownKinds;
};
