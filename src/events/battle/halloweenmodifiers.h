// What the Halloween amenities and nasties share: their sound lists with countdowns, their
// particle shows made from template nodes, the steps of the appearing and main shows, the
// screen-space drawing pass, the money kinds' flight and random amount, and the battle's lists.
#pragma once

#include "vector2.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

class cParticleEffect;
class cTowersManager;

namespace halloween
{
    using tEffects = std::vector<std::shared_ptr<cParticleEffect>>;

    // Named sounds, each played once when its countdown runs out.
    struct sSounds
    {
        std::vector<std::string> names;
        std::vector<float> delays;

        // The children of the node's "sounds" child: "name" and "delay" (seconds).
        void load(Engine::iXML* node);
        // Lowers every countdown not yet run out; a countdown that reaches 0 or below plays its
        // sound through the battle's sounds and is then spent, so each sound plays once.
        void update(float dt);
    };

    // One effect per child of the template node, each at its template position plus the offset.
    void appendEffects(tEffects& effects, Engine::iXML* templates, const Engine::cVector2& offset);
    void restartEffects(const tEffects& effects);
    void updateEffects(const tEffects& effects, float dt);
    void drawEffects(const tEffects& effects);
    // The current position of every effect, in list order.
    std::vector<Engine::cVector2> effectPositions(const tEffects& effects);
    // The flight along the arc at t (0..1): start + (aim - start) * t + arc * sin(pi * t).
    void placeOnArc(const tEffects& effects, const std::vector<Engine::cVector2>& starts, const Engine::cVector2& aim,
                    const Engine::cVector2& arc, float t);

    // The renderer at zoom 1 without camera offset while it lives; the battle's zoom and
    // offset come back after. Does nothing without a renderer.
    class cScreenSpace
    {
    public:
        cScreenSpace();
        ~cScreenSpace();
        cScreenSpace(const cScreenSpace&) = delete;
        cScreenSpace& operator=(const cScreenSpace&) = delete;

    private:
        bool m_active = false;
        float m_zoom = 1.0f;
        float m_offset[2] = {0.0f, 0.0f};
    };

    // The centre of the logical screen (the offset of the appearing shows).
    Engine::cVector2 screenCentre();

    // A random amount r with low <= r <= high, rounded down to a multiple of the ratio. A ratio
    // below 1 counts as 1 and a high bound below the low one as the low one.
    unsigned drawAmount(unsigned low, unsigned high, unsigned ratio);

    // Attribute readers that leave the value alone when the node or attribute is missing, and
    // hold a number read within lo..hi (a pair within most either side of 0).
    void readFloat(Engine::iXML* node, const char* name, float& value, float lo, float hi);
    void readUnsigned(Engine::iXML* node, const char* name, unsigned& value, unsigned lo, unsigned hi);
    void readPair(Engine::iXML* node, const char* name, Engine::cVector2& value, float most);
    // A delay or a show's duration, in seconds; a scale or a factor of a show or of a unit.
    constexpr float kMostSeconds = 3600.0f;
    constexpr float kMostScale = 100.0f;

    // The node's child of that name; null without it (or without the node).
    Engine::iXML* childOf(Engine::iXML* node, const char* name);
    // The running battle's towers manager; null without a battle or towers.
    cTowersManager* battleTowers();

    // Where a modifier's main show is drawn: not by the modifier, in screen space with the
    // appearing show, or on the battlefield.
    enum class eMainShowPlace
    {
        none,
        screen,
        battlefield
    };

    // The shows of one modifier (amenity or nasty): its sounds, the appearing show and the main
    // show with its countdown and duration. The appearing show's times are each family's own.
    struct sShows
    {
        sSounds sounds;
        tEffects appearing;
        tEffects main;
        float mainDelay = 0.0f;
        float mainTime = 0.0f;
        float mainElapsed = 0.0f;
        bool mainStarted = false;

        // The sounds, the appearing show centred on the screen (the children of
        // "appearing_ember") and the main show's "main_effect_delay" and "main_effect_time" (of
        // "main_ember"). Returns the "appearing_ember" node, whose times each family reads under
        // its own names; null without it or without the element.
        Engine::iXML* load(Engine::iXML* element);
        // The appearing delay counts down; once it is over the appearing show runs. True from
        // the frame after the delay ran out (at once when it was 0 or below already).
        bool advanceAppearing(float& appearDelay, float dt);
        // The main show's countdown: true on the frame it runs out (also when it was 0 already;
        // the trace names the modifier), false before it and once started.
        bool countDownMain(float dt, const char* modifier);
        // With a renderer: the appearing show in screen space, and the started main show where
        // the kind shows it.
        void draw(eMainShowPlace mainShowPlace);
    };

    // Removes the effect at that index when there is one (a tower sold or destroyed).
    void removeEffectAt(tEffects& effects, int index);

    // The money kinds' flight of the main show along an arc to an aim, and the amount it
    // brings or takes.
    struct sMoneyFlight
    {
        unsigned lowBound = 0;
        unsigned highBound = 0;
        unsigned ratio = 0;
        std::vector<Engine::cVector2> startPositions;
        Engine::cVector2 aim;
        Engine::cVector2 maxArc;
        float maxScale = 0.0f;
        unsigned period = 0;

        // "low_bound", "high_bound", "ratio" of the element; the main show's effects at (0, 0)
        // and its "main_effect_aim", "main_effect_max_arc", "max_scale" and "period".
        void load(Engine::iXML* element, tEffects& mainEffects);
        // The effects leave from where they stand now, from the start.
        void start(const tEffects& effects);
        // Advances the flight (elapsed held to time, which must not be 0): the effects stand on
        // the arc and run; true on the frame they reach the aim.
        bool fly(const tEffects& effects, float& elapsed, float time, float dt) const;
        // A random amount between the bounds in steps of the ratio (drawAmount).
        unsigned amount() const;
    };

    // The kind's node of a battle's list: the element's child of that name; null for a null
    // element, an empty name or a missing child.
    Engine::iXML* kindNode(Engine::iXML* element, const std::string& name);

    // The battle's list of one family: a new modifier of the kind whose name is given (names in
    // the order of Kinds) made from the element's child of that name and appended; null, with
    // nothing made, as kindNode says or for another name.
    template <class Base, class... Kinds>
    Base* appendKind(std::vector<std::unique_ptr<Base>>& items, Engine::iXML* element, const std::string& name,
                     const std::array<const char*, sizeof...(Kinds)>& names)
    {
        Engine::iXML* node = kindNode(element, name);
        if (!node)
            return nullptr;
        std::unique_ptr<Base> made;
        size_t index = 0;
        // Only the first kind whose name matches is made.
        (void)((name == names[index++] ? (made = std::make_unique<Kinds>(node), true) : false) || ...);
        if (!made)
            return nullptr;
        items.push_back(std::move(made));
        return items.back().get();
    }
    // Pauses and deletes every modifier, then frees the storage.
    template <class T>
    void destroyAll(std::vector<std::unique_ptr<T>>& items)
    {
        for (auto& item : items)
            item->pause();
        items.clear();
        items.shrink_to_fit();
    }
    template <class T>
    void deactivateAll(std::vector<std::unique_ptr<T>>& items)
    {
        for (auto& item : items)
            item->deactivate();
    }
    template <class T>
    bool isAnyActive(const std::vector<std::unique_ptr<T>>& items)
    {
        return std::any_of(items.begin(), items.end(), [](const auto& item) { return item->isActive(); });
    }
    template <class T>
    void drawAll(std::vector<std::unique_ptr<T>>& items)
    {
        for (auto& item : items)
            item->draw();
    }
    template <class T>
    void updateAll(std::vector<std::unique_ptr<T>>& items, float dt)
    {
        for (auto& item : items)
            item->update(dt);
    }
}
