// The path mode's editing, drawing, reading and saving.
#include "editor/patheditormode.h"

#include "common/pointer.h"
#include "common/xmldocuments.h"
#include "config/constants.h"
#include "boundedconvert.h"
#include "convert.h"
#include "game/panzoom.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "gui/guimanager.h"
#include "motion/path.h"
#include "xml/xml.h"

#include <climits>
#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

namespace
{
    // Reads the base points of a path element into the path and builds its spline.
    void readPoints(Engine::iXML* element, cPath& path)
    {
        Engine::iXML* point = nullptr;
        // Children are read in document order until getChildAt() finds no more, so the order of
        // the elements is the order of the base points along the road.
        for (unsigned i = 0; element->getChildAt(i, point, nullptr); ++i)
            path.addBasePoint(readXmlPoint(point, "point"));
        // One rebuild after the last point is enough; any later change to the base points needs
        // its own rebuild(), as update() does after inserting, moving or removing one.
        path.rebuild();
    }

    int readId(Engine::iXML* element, const char* name)
    {
        // An id, compared only for equality; -1 for none.
        int value = -1;
        wstringToIntWithin(value, element->getAttribute(name), -1, INT_MAX);
        return value;
    }

    // The first path that lists the satellite among its following paths.
    const cPath* findParent(const std::vector<std::unique_ptr<cPath>>& paths, const cPath* satellite)
    {
        // The first match wins. Null means that nothing leads into the satellite, and save() then
        // writes it without a "satellite_of".
        for (const auto& path : paths)
            if (path->isLinkedTo(satellite))
                return path.get();
        return nullptr;
    }
}

namespace
{
    // The mode's buttons, a column whose foot stands at the screen's bottom-right corner.
    const std::vector<sEditorButton>& pathButtons()
    {
        // Built on the first call and kept, so the returned reference stays valid. The letter in
        // each caption is the key that update() checks for the same action. An id must not be 0,
        // because update() takes 0 for "no button clicked".
        static const std::vector<sEditorButton> s_buttons = {
            {cPathEditorMode::kAddPath, L"(n)add path", -240, 0, true},
            {cPathEditorMode::kAddPoint, L"(b)add point to path", -240, -50, true},
            {cPathEditorMode::kDeletePath, L"(j)delete selected path", -240, -220, true},
            {cPathEditorMode::kGenerateSatellites, L"(g)generate satellites", -240, -270, true},
            {cPathEditorMode::kDeletePoint, L"(h)delete point", -240, -170, true},
            {cPathEditorMode::kAddAlternative, L"(m)add alternative path to selected", -240, -100, true}};
        return s_buttons;
    }
}

cPathEditorMode::cPathEditorMode() : m_gui(std::make_unique<guiManager>())
{
    addEditorButtons(*m_gui, pathButtons());
}

// Defined here and not in the header, which only forward-declares cPath and guiManager: destroying
// a unique_ptr needs the complete type.
cPathEditorMode::~cPathEditorMode()
{
    clearPaths();
    m_gui.reset();
}

void cPathEditorMode::clearPaths()
{
    // The orphan set and the attribute map are keyed by the addresses of paths, so they are
    // emptied together with m_paths. A leftover key could otherwise match a new path allocated at
    // the same address and give it a stranger's attributes or satellite status.
    m_orphans.clear();
    m_readAttributes.clear();
    m_paths.clear();
    m_selectedPath = nullptr;
    m_selectedPoint = -1;
}

void cPathEditorMode::deletePath(cPath* path)
{
    // One path may hold several links to the deleted one, so removal repeats until the link test
    // fails. No path may keep a pointer to an object that is about to be destroyed.
    if (path->getLinkCount() > 0)
        for (auto& other : m_paths)
            while (other->isLinkedTo(path))
                other->removeNextPath(path);
    // Its satellites keep counting as satellites: no path leads into them any more.
    for (const cPath* next : path->getNextPaths())
        m_orphans.insert(next);
    // The path may be an orphan itself. Its address leaves both containers before the object goes,
    // so that a later path at that address starts without its history.
    m_orphans.erase(path);
    m_readAttributes.erase(path);
    // The erase destroys the object, so everything that reads the path has to come before it.
    // Afterwards the pointer is only compared with the selection, not followed.
    auto found = std::find_if(m_paths.begin(), m_paths.end(), [path](const auto& item) { return item.get() == path; });
    if (found != m_paths.end())
        m_paths.erase(found);
    if (m_selectedPath == path)
    {
        m_selectedPath = nullptr;
        m_selectedPoint = -1;
    }
}

bool cPathEditorMode::isSatellite(const cPath& path) const
{
    return path.getLinkCount() > 0 || m_orphans.count(&path) != 0;
}

int cPathEditorMode::nextFreeId() const
{
    // Each match raises the candidate and starts the scan again, because a path already passed may
    // hold the new value. With ids 1, 0, 2 the candidate goes 0, 1, 2, 3 and 3 is returned. Paths
    // whose id is -1 never match.
    int candidate = 0;
    for (size_t i = 0; i < m_paths.size(); ++i)
        if (m_paths[i]->getId() == candidate)
        {
            ++candidate;
            // The loop's ++i wraps this value round to 0, so the scan restarts at the first path.
            i = static_cast<size_t>(-1);
        }
    return candidate;
}

bool cPathEditorMode::pickPoint(float x, float y)
{
    // Distances here are in local units, so the pixel radius is divided by the zoom: at zoom 2 the
    // limit is 5 units, which still covers 10 pixels on the screen.
    const float limit = 10.0f / getEditorZoom();
    const Engine::cVector2 at(x, y);
    // Gives the first point within the limit, not the nearest one; where points crowd together the
    // lower index wins.
    auto hit = [&](const cPath& path) {
        const auto& points = path.getBasePoints();
        for (size_t i = 0; i < points.size(); ++i)
            if ((points[i] - at).length() < limit)
                return static_cast<int>(i);
        return -1;
    };
    // Where roads overlap, trying the selected path first keeps the selection from jumping to
    // another road that merely comes earlier in the list.
    if (m_selectedPath)
    {
        m_selectedPoint = hit(*m_selectedPath);
        if (m_selectedPoint >= 0)
            return true;
    }
    for (auto& path : m_paths)
    {
        const int index = hit(*path);
        if (index >= 0)
        {
            m_selectedPath = path.get();
            m_selectedPoint = index;
            return true;
        }
    }
    // A miss drops only the point. The path stays selected, so adding points, alternatives or
    // satellites still has a road to work on.
    m_selectedPoint = -1;
    return false;
}

void cPathEditorMode::update(float dt)
{
    // The mode's own buttons take a press over them before the field sees it.
    int clicked = 0;
    // The buttons must be updated before the pointer is read below: a press they take is then seen
    // as blocked and does not also edit the field.
    if (m_guiVisible && m_gui)
    {
        placeEditorButtons(*m_gui, pathButtons());
        clicked = m_gui->update(dt);
    }
    Engine::cVector2 pointer;
    const bool down = isPointerDownUnblocked(0, &pointer);
    // True only in the frame the pointer goes down; a held pointer gives down without press.
    const bool press = down && isPointerChanged(0);
    // Held or not, the pointer's place; none while a button has it.
    const bool placed = down || (!isPointerBlocked(0) && getPointerPosition(pointer));
    pointer = editorToLocal(pointer, m_origin);

    // A press picks afresh where it lands: the point the last position still selects is not
    // dragged across the field.
    if (!down || press)
    {
        m_dragging = false;
        m_selectedPoint = -1;
    }
    // A key wins over a click in the same frame. The chosen action stays pending in m_action
    // across frames: the adding actions wait for a press on the field, point deletion waits for a
    // point under the pointer, and the other two run at once.
    if (isKeyTyped('n'))
        m_action = kAddPath;
    else if (isKeyTyped('m'))
        m_action = kAddAlternative;
    else if (isKeyTyped('b'))
        m_action = kAddPoint;
    else if (isKeyTyped('j'))
        m_action = kDeletePath;
    else if (isKeyTyped('h'))
        m_action = kDeletePoint;
    else if (isKeyTyped('g'))
        m_action = kGenerateSatellites;
    else if (clicked)
        m_action = clicked;

    // The press is used up by the return, so it does not also pick or drag a point. The new path
    // has a single point and becomes the selected one, ready for further points.
    if (m_action == kAddPath && press)
    {
        auto path = std::make_unique<cPath>(10);
        path->setId(nextFreeId());
        path->addBasePoint(pointer);
        // The raw pointer is taken before std::move leaves the local unique_ptr empty.
        m_selectedPath = path.get();
        m_paths.push_back(std::move(path));
        m_action = kNone;
        return;
    }
    if (m_action == kAddAlternative && press)
    {
        // Only a main path gets an alternative here. With no selection, or with a satellite
        // selected, the press just cancels the action. The new satellite becomes the selected
        // path, so the main path has to be selected again before another alternative can be added
        // to it.
        if (m_selectedPath && !isSatellite(*m_selectedPath))
        {
            auto path = std::make_unique<cPath>(10);
            m_selectedPath->addNextPath(path.get());
            path->setId(nextFreeId());
            path->addBasePoint(pointer);
            m_selectedPath = path.get();
            m_paths.push_back(std::move(path));
        }
        m_action = kNone;
        return;
    }
    if (m_action == kAddPoint && press)
    {
        if (m_selectedPath)
        {
            // The path itself chooses where the point goes and returns its index. Keeping that
            // index selected lets the user go on holding the pointer and drag the new point from
            // the next frame.
            m_selectedPoint = m_selectedPath->insertBasePoint(pointer);
            m_selectedPath->rebuild();
        }
        m_action = kNone;
        return;
    }
    if (m_action == kDeletePath)
    {
        if (m_selectedPath)
            deletePath(m_selectedPath);
        m_selectedPath = nullptr;
        m_selectedPoint = -1;
        m_action = kNone;
        return;
    }
    if (m_action == kGenerateSatellites)
    {
        // forkParallel() leaves the new satellites as raw pointers among the next paths, and
        // m_paths takes ownership of them here.
        if (m_selectedPath && m_selectedPath->forkParallel())
            for (cPath* satellite : m_selectedPath->getNextPaths())
            {
                // The id is set before the satellite joins m_paths, and each one joins before the
                // next id is sought, so the ids differ: with 0 and 1 in use, two satellites get 2
                // and 3.
                satellite->setId(nextFreeId());
                m_paths.emplace_back(satellite);
            }
        m_action = kNone;
        return;
    }

    // Runs without a press too, so merely hovering selects the point under the pointer, and its
    // path. While a point is selected nothing is picked, so a dragged point is not swapped for
    // another one it passes over.
    if (m_selectedPoint == -1 && placed)
        pickPoint(pointer.x, pointer.y);

    if (m_action == kDeletePoint && m_selectedPoint >= 0 && m_selectedPath)
    {
        // A path of fewer than four points cannot lose one and stay a road: it goes whole.
        const bool tooShort = m_selectedPath->getBasePointsCount() < 4;
        m_selectedPath->removeBasePoint(static_cast<unsigned>(m_selectedPoint));
        if (tooShort)
            deletePath(m_selectedPath);
        else
            m_selectedPath->rebuild();
        m_selectedPoint = -1;
        m_action = kNone;
        return;
    }
    // The point moves right onto the pointer, without keeping the distance at which it was
    // grabbed. The curve is rebuilt in each such frame, so the drawn road follows the drag.
    if (down && m_selectedPoint >= 0 && m_selectedPath)
    {
        m_selectedPath->setBasePoint(static_cast<unsigned>(m_selectedPoint), pointer.x, pointer.y);
        m_selectedPath->rebuild();
        m_dragging = true;
    }
}

bool cPathEditorMode::holdsPointer(const Engine::cVector2& screen)
{
    // During a drag the answer is yes wherever the pointer is, since a quick movement can leave
    // the point's radius before the next update() catches up.
    if (m_dragging || (m_guiVisible && isOverEditorButton(m_gui.get(), screen)))
        return true;
    // The same radius as in pickPoint(), but tested against the points of all paths, because any
    // of them can be picked by the next update().
    const float limit = 10.0f / getEditorZoom();
    const Engine::cVector2 at = editorToLocal(screen, m_origin);
    for (const auto& path : m_paths)
        for (const auto& point : path->getBasePoints())
            if ((point - at).length() < limit)
                return true;
    return false;
}

uint32_t cPathEditorMode::pathColor(const cPath& path) const
{
    if (&path == m_selectedPath)
        return isSatellite(path) ? 0xFFFA0000u : 0xFF00FF00u;
    // A path of one or two points is coloured like a main path even when it is a satellite.
    if (path.getBasePointsCount() < 3 || !isSatellite(path))
        return 0xFF9600FFu;
    // The satellites of the selected path get a colour of their own, which sets them apart from
    // those of other roads.
    return m_selectedPath && m_selectedPath->isLinkedTo(&path) ? 0xFFBE0000u : 0xFF140000u;
}

void cPathEditorMode::draw()
{
    if (m_guiVisible && m_gui)
        m_gui->draw();
    gfxDeveloperMode* overlay = gfxRenderer::getDeveloperMode();
    gfxRenderer* renderer = gfxRenderer::getInstance();
    if (!overlay)
        return;
    // The path markers are shown for as long as this mode draws them.
    overlay->setMarkersShown(true);
    for (const auto& path : m_paths)
    {
        const uint32_t color = pathColor(*path);
        const bool selected = path.get() == m_selectedPath;
        Engine::cVector2 from;
        Engine::cVector2 to;
        // The curve is drawn as chords between every twentieth point. With 50 curve points the
        // lines run 0 to 20 and 20 to 40, and the loop ends because point 60 does not exist.
        for (unsigned i = 0; path->getPoint(i, from) && path->getPoint(i + 20, to); i += 20)
            overlay->drawLine(2, editorToScreen(from + m_origin), editorToScreen(to + m_origin), color, selected ? 3.0f : 1.0f);
        const auto& points = path->getBasePoints();
        for (size_t i = 0; i < points.size(); ++i)
        {
            const Engine::cVector2 at = editorToScreen(points[i] + m_origin);
            // The last base point has its own marker colour, and leaving the loop here keeps
            // points[i + 1] below within the list.
            if (i + 1 == points.size())
            {
                overlay->drawRect(2, at, 10, 10, 0xFAFF0000u, 0.0f, false);
                break;
            }
            if (selected)
                overlay->drawLine(2, at, editorToScreen(points[i + 1] + m_origin), 0xB40000FFu, 2.0f);
            overlay->drawRect(2, at, 10, 10, color, 0.0f, false);
        }
        if (renderer)
            renderer->flush();
    }
    overlay->setMarkersShown(false);
}

std::wstring cPathEditorMode::getInfo() const
{
    char text[100];
    if (m_selectedPath)
        std::snprintf(text, sizeof text, "Path editor. %d is selected", m_selectedPath->getId());
    else
        std::snprintf(text, sizeof text, "Path editor mode. No selected path");
    // Each char is widened by itself, which is enough because both texts hold only ASCII
    // characters.
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

void cPathEditorMode::setNode(Engine::iXML* node)
{
    // The old paths go before the new node is looked at, so a level without a "background" leaves
    // the mode empty.
    clearPaths();
    m_node = node;
    Engine::iXML* background = findXmlChild(node, "background");
    if (!background)
        return;
    // Path points are stored relative to the background's offset: draw() adds m_origin to them and
    // editorToLocal() is given it for the pointer.
    m_origin = getBackgroundOffset(gfxSprite(background, nullptr));

    Engine::iXML* item = nullptr;
    // Main paths have to be read first, because each satellite below looks up its parent by id
    // among the paths already read.
    if (Engine::iXML* pathes = findXmlChild(background, "pathes"))
        for (unsigned i = 0; pathes->getChildAt(i, item, nullptr); ++i)
        {
            auto path = std::make_unique<cPath>(static_cast<unsigned>(item->getChildCount()));
            path->setId(readId(item, "id"));
            readPoints(item, *path);
            // Copied whole, so that save() can write back attributes this mode does not interpret.
            m_readAttributes.emplace(path.get(), item->getAttributes());
            m_paths.push_back(std::move(path));
        }
    if (Engine::iXML* satellites = findXmlChild(background, "satellite_pathes"))
        for (unsigned i = 0; satellites->getChildAt(i, item, nullptr); ++i)
        {
            const int parentId = readId(item, "satellite_of");
            // If several paths share the id, the first one becomes the parent. Satellites read
            // earlier are in the list as well.
            auto parent = std::find_if(m_paths.begin(), m_paths.end(), [parentId](const auto& path) { return path->getId() == parentId; });
            if (parent == m_paths.end())
                continue;
            auto path = std::make_unique<cPath>(static_cast<unsigned>(item->getChildCount()));
            path->setId(readId(item, "id"));
            (*parent)->addNextPath(path.get());
            readPoints(item, *path);
            m_readAttributes.emplace(path.get(), item->getAttributes());
            m_paths.push_back(std::move(path));
        }
}

void cPathEditorMode::save()
{
    auto* background = dynamic_cast<Engine::cXML*>(findXmlChild(m_node, "background"));
    if (!background)
        return;
    // Returns the existing list or adds a new one; a child of that name that is not a cXML gives
    // null.
    auto list = [&](const char* name) {
        Engine::iXML* found = findXmlChild(background, name);
        return found ? dynamic_cast<Engine::cXML*>(found) : background->addChild(name);
    };
    Engine::cXML* pathes = list("pathes");
    Engine::cXML* satellites = list("satellite_pathes");
    if (!pathes || !satellites)
        return;

    // Both lists are emptied only after both are known to be usable, so an early return above
    // leaves the level's roads as they were.
    pathes->clearChildren();
    satellites->clearChildren();

    for (const auto& path : m_paths)
    {
        const bool satellite = isSatellite(*path);
        const cPath* parent = satellite ? findParent(m_paths, path.get()) : nullptr;
        Engine::cXML* element = (satellite ? satellites : pathes)->addChild("path");
        // What the mission reads beside the points ("base_index" and the like) stays with the
        // road it was read with.
        auto read = m_readAttributes.find(path.get());
        // The copied attributes go in first, so that the id and parent set below replace the
        // values that were read.
        if (read != m_readAttributes.end())
            element->getAttributes() = read->second;
        // The link as read may be out of date. Erasing it first means a satellite whose main path
        // was deleted is written without a parent.
        element->getAttributes().erase("satellite_of");
        element->getAttributes()["id"] = std::to_wstring(path->getId());
        if (parent)
            element->getAttributes()["satellite_of"] = std::to_wstring(parent->getId());
        // Only the base points are written; the curve is built from them again by readPoints().
        for (const auto& point : path->getBasePoints())
            element->addChild("point")->getAttributes()["point"] = formatEditorPoint(point);
    }
}
