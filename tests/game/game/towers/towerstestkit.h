// The units' harness with the towers and bullets managers of the battle: a fixture's bullet
// types and tower descriptions written beside the harness's world, the managers created in the
// battle's order and stepped in its update order (towers, then the harness's frame, then the
// bullets).
#pragma once

#include "unitsharness.h"

#include "game/bullets/bulletsmanager.h"
#include "game/towers/towersmanager.h"

#include <memory>
#include <string>

namespace towerstest
{
    class TowersTest : public unitstest::UnitsTest
    {
    protected:
        void TearDown() override
        {
            if (m_game)
            {
                m_game->setTowersManager(nullptr);
                m_game->setBulletsManager(nullptr);
            }
            m_towers.reset();
            m_bullets.reset();
            UnitsTest::TearDown();
        }

        // Writes game/bullets.xml (children of its root) and game/towers.xml (children of the
        // world element of shop number 0, then further children of its root), starts the harness
        // and creates both managers.
        void startTowers(unitstest::sFixture fixture, const std::string& bulletTypes, const std::string& worldChildren,
                         const std::string& rootChildren = "")
        {
            writeData("game/bullets.xml", "<bullets>" + bulletTypes + "</bullets>");
            writeData("game/towers.xml", "<towers_desc><worlds><world world_number=\"0\">" + worldChildren +
                                             "</world></worlds>" + rootChildren + "</towers_desc>");
            start(fixture);
            m_towers = std::make_unique<cTowersManager>(m_game->getWorld(), m_game->getPanZoom());
            m_game->setTowersManager(m_towers.get());
            m_bullets = std::make_unique<cBulletsManager>();
            m_game->setBulletsManager(m_bullets.get());
        }

        // Battle frames at the fixed step.
        void frame(int frames = 1, float dt = kStep)
        {
            for (int i = 0; i < frames; ++i)
            {
                m_towers->update(dt);
                step(1, dt);
                m_bullets->update(dt);
                collect();
            }
        }

        std::unique_ptr<cTowersManager> m_towers;
        std::unique_ptr<cBulletsManager> m_bullets;
    };
}
