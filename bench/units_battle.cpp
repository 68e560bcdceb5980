// A busy battle's units over the recording device: 200 enemies on four roads, 40 towers (ten of
// each kind) and their bullets, fixed 1/60 s frames, seeded. Reports this thread's CPU per frame
// of the units' update and of their drawing (mean and 99th percentile), the bullets in flight,
// and the gun's target choice beside a plain loop over the same positions.
#include "unitsbattle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
    constexpr unsigned kSeed = 1234;
    constexpr float kStep = 1.0f / 60.0f;
    constexpr int kWarmUpFrames = 60;
    constexpr int kFrames = 600;
    constexpr int kQueryRounds = 200;

    struct sStats
    {
        double mean = 0.0;
        double p99 = 0.0;
    };

    sStats stats(std::vector<double> samples)
    {
        sStats out;
        if (samples.empty())
            return out;
        for (double s : samples)
            out.mean += s;
        out.mean /= static_cast<double>(samples.size());
        std::sort(samples.begin(), samples.end());
        out.p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
        return out;
    }

    // The nearest-to-the-base enemy within range of the point, by a plain loop over the units.
    cEnemyBase* plainChoice(const std::vector<cEnemyBase*>& units, const Engine::cVector2& point, float radius)
    {
        cEnemyBase* best = nullptr;
        unsigned bestPoints = ~0u;
        for (cEnemyBase* unit : units)
        {
            const Engine::cVector2 d = unit->getPosition() - point;
            const float reach = radius + unit->getRadius();
            if (d.x * d.x + d.y * d.y < reach * reach && unit->getRemainingPoints() < bestPoints)
            {
                best = unit;
                bestPoints = unit->getRemainingPoints();
            }
        }
        return best;
    }

    int run()
    {
        unitsbattle::sBattle battle;
        if (!unitsbattle::build(battle, kSeed))
            return 1;

        for (int i = 0; i < kWarmUpFrames; ++i)
        {
            unitsbattle::update(battle, kStep);
            unitsbattle::draw(battle);
        }
        std::vector<double> updates, draws;
        double bullets = 0.0;
        const uint64_t primitivesBefore = battle.recorder->getPrimitiveCount();
        for (int i = 0; i < kFrames; ++i)
        {
            const double start = benchgame::threadCpuMs();
            unitsbattle::update(battle, kStep);
            const double updated = benchgame::threadCpuMs();
            unitsbattle::draw(battle);
            const double drawn = benchgame::threadCpuMs();
            updates.push_back(updated - start);
            draws.push_back(drawn - updated);
            bullets += static_cast<double>(battle.bullets->getBullets().size());
        }

        const double triangles = static_cast<double>(battle.recorder->getPrimitiveCount() - primitivesBefore) / kFrames;

        // Target choice at every tower's place against the same query as a plain loop.
        std::vector<Engine::cVector2> points;
        for (cTowerBase* tower : battle.towers->getTowers())
            points.push_back(tower->getPosition());
        const std::vector<cEnemyBase*> units = battle.enemies->getEnemies();
        const std::vector<cEnemyBase*> taken;
        cNode* node = battle.towers->getTowers().empty() ? nullptr : battle.towers->getTowers().front()->getNode();
        int found = 0, plainFound = 0;
        const double queryStart = benchgame::threadCpuMs();
        for (int round = 0; round < kQueryRounds; ++round)
            for (const Engine::cVector2& point : points)
                found += battle.enemies->findTarget(point, 120.0f, 0.0f, node, 4, 0, taken) ? 1 : 0;
        const double queried = benchgame::threadCpuMs();
        for (int round = 0; round < kQueryRounds; ++round)
            for (const Engine::cVector2& point : points)
                plainFound += plainChoice(units, point, 120.0f) ? 1 : 0;
        const double looped = benchgame::threadCpuMs();
        const double queries = static_cast<double>(kQueryRounds) * static_cast<double>(points.size());

        const sStats update = stats(updates);
        const sStats draw = stats(draws);
        std::printf("units battle: %zu enemies, %zu towers, %.0f bullets in flight on average, %d frames of 1/60 s\n",
                    battle.enemies->getEnemies().size(), battle.towers->getTowers().size(), bullets / kFrames, kFrames);
        std::printf("  units' update  CPU ms/frame: mean %.3f, p99 %.3f (budget 1 ms)\n", update.mean, update.p99);
        std::printf("  units' drawing CPU ms/frame: mean %.3f, p99 %.3f (%.0f triangles a frame)\n", draw.mean, draw.p99, triangles);
        std::printf("  target choice: %.2f us a query (%d found); plain loop %.2f us (%d found)\n",
                    (queried - queryStart) * 1000.0 / queries, found, (looped - queried) * 1000.0 / queries, plainFound);
        return 0;
    }
}

int main()
{
    return benchgame::runReportingDeviceErrors(run);
}
