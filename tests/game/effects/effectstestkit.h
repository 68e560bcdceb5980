// The effects tests' set-up: the GUI fixture with particle files written by the particle writer
// into the data folder, a catalogue of them, the exploding manager installed as the shell's, and
// an optional game state.
#pragma once

#include "guitestkit.h"

#include "emberwriter.h"

#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "effects/emitters/particlerecord.h"
#include "logic/properties.h"

#include <memory>
#include <string>

namespace effectstest
{
    using namespace guitest;

    // An effect of one untextured square layer: count particles at once (1 by default), each
    // living lifeTicks (50 a second) in the colour, standing still, drawn with normal blending.
    inline sEmberFileDesc squareEffect(uint32_t color = kRed, float lifeTicks = 25, uint32_t count = 1, float size = 0.5f)
    {
        sEmberLayerDesc layer;
        layer.hasShape = false;
        layer.additive = false;
        layer.rotationMode = 2;
        layer.flags = kEmberLayerEmitOnce;
        layer.emitOnceCount = count;
        layer.key("Velocity") = sEmberKeyList::constant(0);
        layer.key("Life") = sEmberKeyList::constant(lifeTicks);
        layer.key("Size") = sEmberKeyList::constant(size);
        layer.key("VisibilityOverLife") = sEmberKeyList::constant(1);
        layer.color.keys = {sEmberColorKey{0, ((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f, 1}};
        sEmberEmitterDesc emitter;
        emitter.name = "square";
        emitter.layers.push_back(layer);
        sEmberFileDesc desc;
        desc.emitters.push_back(emitter);
        return desc;
    }

    class EffectsTest : public GuiTest
    {
    protected:
        void TearDown() override
        {
            m_manager.reset();
            setExplodingManager(nullptr);
            stopState();
            cEmitter::s_updateEnabled = true;
            cEmitter::s_timeScale = 1.0f;
            GuiTest::TearDown();
        }

        void writeEffect(const std::string& name, const sEmberFileDesc& desc)
        {
            const std::vector<uint8_t> bytes = writeEmberFile(desc);
            writeData(name, std::string(bytes.begin(), bytes.end()));
        }

        // The catalogue's records (elements inside "particles"), before start.
        void writeCatalogue(const std::string& records)
        {
            writeData("particles/particles.xml", "<catalogue><particles max_particles=\"500\">" + records + "</particles></catalogue>");
        }

        // The scene, then the manager (installed as the shell's). The renderer measures its frame
        // rate on the fixture's manual clock: on the real clock a slow machine's few frames a
        // second would make the manager refuse the effects that are not forced.
        void start()
        {
            Engine::setClock(&m_clock);
            startGui();
            m_manager = std::make_unique<cExplodingManager>();
            setExplodingManager(m_manager.get());
        }

        // A game state made global (the services run already).
        cGameState& makeState()
        {
            m_state = std::make_unique<cGameState>();
            setGameState(m_state.get());
            return *m_state;
        }

        void stopState()
        {
            setGameState(nullptr);
            m_state.reset();
            Engine::cProperties::clearAllValues();
        }

        std::unique_ptr<cExplodingManager> m_manager;
        std::unique_ptr<cGameState> m_state;
    };
}
