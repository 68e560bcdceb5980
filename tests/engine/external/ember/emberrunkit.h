// Helpers of the simulation and drawing tests: a plain effect from the writer (no shape, no
// spread, particles standing still) and a fixture that runs emitters of it at a fixed step with
// the library's generator seeded.
#pragma once

#include "emberfilekit.h"

#include "ember/emberemitter.h"
#include "ember/emberrandom.h"

#include <memory>
#include <vector>

namespace embertest
{
    // One layer without a shape, particles of a second's life that neither move nor turn.
    inline sEmberLayerDesc stillLayer()
    {
        sEmberLayerDesc layer;
        layer.name = "still";
        layer.hasShape = false;
        layer.rotationMode = 2;
        layer.key("Velocity") = sEmberKeyList::constant(0);
        layer.key("VisibilityOverLife") = sEmberKeyList::constant(1);
        return layer;
    }

    // An emitter "e" with the layers, no spread.
    inline sEmberFileDesc effectOf(std::vector<sEmberLayerDesc> layers)
    {
        sEmberFileDesc file;
        sEmberEmitterDesc emitter;
        emitter.name = "e";
        emitter.key("Spread") = sEmberKeyList::constant(0);
        emitter.layers = std::move(layers);
        file.emitters.push_back(emitter);
        return file;
    }

    class cEmberRunTest : public cEmberFileTest
    {
    protected:
        void SetUp() override
        {
            cEmberFileTest::SetUp();
            EmberParticles::GetRandom().Seed(1234);
        }

        // Loads the file (kept for the emitter's life) and makes an emitter of its first prototype.
        std::unique_ptr<EmberParticles::CEmberParticleEmitter> emitterOf(const sEmberFileDesc& file)
        {
            m_files.push_back(load(file));
            EXPECT_NE(m_files.back(), nullptr) << m_error;
            if (!m_files.back())
                return nullptr;
            return std::unique_ptr<EmberParticles::CEmberParticleEmitter>(static_cast<EmberParticles::CEmberParticleEmitter*>(
                m_files.back()->CreateEmitter(file.emitters.front().name.c_str())));
        }

        // The particles of a layer, newest first.
        static std::vector<EmberParticles::CEmberParticle*> particlesOf(EmberParticles::CEmberParticleEmitter& e, int layer = 0)
        {
            std::vector<EmberParticles::CEmberParticle*> list;
            for (EmberParticles::CEmberParticle* p = e.GetLayer(layer).GetNewest(); p; p = p->pNext)
                list.push_back(p);
            return list;
        }

        void TearDown() override
        {
            m_files.clear();
            m_library.reset();
        }

        std::vector<std::unique_ptr<EmberParticles::CEmberFile>> m_files;
    };
}
