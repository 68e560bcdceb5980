// A busy battle's units over the recording device: 200 enemies on four roads, 40 towers (ten of
// each kind) and their bullets, fixed 1/60 s frames, seeded. Reports this thread's CPU per frame
// of the units' update and of their drawing (mean and 99th percentile), the bullets in flight,
// and the gun's target choice beside a plain loop over the same positions. Then the same battle
// with two crossing roads under crossroads, 100 more vehicles in chains and 40 hedgehogs they
// push: the frame's update and the pressure model's share of it (the movers' calls into the
// constructions manager, replayed after each frame, and the manager's own update).
#include "unitsbattle.h"

#include "game/collisionobject.h"
#include "game/constructions/engineeringconstruction.h"
#include "game/constructions/hedgehog.h"
#include "motion/path.h"
#include "common/shellaccess.h"
#include "effects/emitters/explodingmanager.h"
#include "game/constructions/collisiongroup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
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

    constexpr int kPushingVehicles = 100;
    constexpr int kHedgehogs = 40;

    // What the vehicles and hedgehogs ask of the constructions manager in a frame: the
    // crossroads, the wire or dome under a vehicle, and the collision check of the chains along
    // their headings.
    void pressureModelCalls(cConstructionsManager& constructions)
    {
        const std::vector<iCollisionObject*> objects = constructions.getCollisionObjects();
        for (iCollisionObject* object : objects)
        {
            float angle = 0.0f;
            if (auto* vehicle = dynamic_cast<cEnemyBase*>(object))
            {
                angle = vehicle->getAngle();
                const Engine::cVector2 at = object->getPosition();
                constructions.findConstruction(at.x, at.y, object->getRadius(), kConstructionEnergyWire | kConstructionDome, 0);
            }
            else if (auto* hedgehog = dynamic_cast<cHedgehog*>(object))
                angle = hedgehog->getAngle();
            else
                continue;
            constructions.crossroadsAllow(object);
            constructions.checkCollisions(object, std::cos(angle), std::sin(angle));
        }
    }

    // A frame of the units with each unit updated by itself: the enemy manager's own update
    // waits for the battle's sounds, notices and hints, which the benchmark does not start.
    void pushingFrame(unitsbattle::sBattle& battle, float dt)
    {
        battle.towers->update(dt);
        for (cEnemyBase* unit : battle.enemies->getEnemies())
            unit->update(dt);
        battle.bullets->update(dt);
        battle.constructions->update(dt);
        unitsbattle::keepBulletsInFlight(battle);
    }

    // The busy battle goes on with 100 more vehicles in chains behind 40 hedgehogs, over the
    // crossing roads too.
    void runPushing(unitsbattle::sBattle& battle)
    {
        cExplodingManager effects;
        setExplodingManager(&effects);
        cConstructionsManager& constructions = *battle.constructions;
        // Hedgehogs spread over the four roads ahead of the chains; tough enough to stay pushed
        // for the whole run.
        const std::vector<std::unique_ptr<cPath>>& paths = battle.game->getWorld()->getPaths();
        int hedgehogs = 0;
        for (int attempt = 0; attempt < 400 && hedgehogs < kHedgehogs; ++attempt)
        {
            cPath* road = paths[static_cast<size_t>(attempt % unitsbattle::kRoads)].get();
            Engine::cVector2 at;
            if (!road->getPointAt(700.0f + static_cast<float>(Engine::rand15() % 800), at))
                continue;
            if (auto* hedgehog = dynamic_cast<cHedgehog*>(constructions.createHedgehog(at, road)))
            {
                hedgehog->setHealth(1.0e9f);
                ++hedgehogs;
            }
        }
        // Vehicles of the default kinds in chains on all six roads, 40 points apart.
        const int vehicleKinds[] = {1, 2, 3, 5};
        sUnitModifiers modifiers;
        modifiers.factor_health = 400.0f;
        int vehicles = 0;
        for (int i = 0; i < kPushingVehicles; ++i)
        {
            const int road = i % static_cast<int>(paths.size());
            if (cEnemyBase* unit = battle.enemies->spawnUnit(vehicleKinds[i % 4], 0xFFFFFFFF, paths[static_cast<size_t>(road)]->getId(),
                                                             40.0f * static_cast<float>(i / static_cast<int>(paths.size()))))
            {
                unit->applyModifiers(modifiers);
                ++vehicles;
            }
        }

        for (int i = 0; i < kWarmUpFrames; ++i)
            pushingFrame(battle, kStep);
        std::vector<double> frames, model;
        double groups = 0.0, pushed = 0.0, chained = 0.0;
        for (int i = 0; i < kFrames; ++i)
        {
            const double start = benchgame::threadCpuMs();
            pushingFrame(battle, kStep);
            const double updated = benchgame::threadCpuMs();
            pressureModelCalls(constructions);
            constructions.update(0.0f);
            const double replayed = benchgame::threadCpuMs();
            frames.push_back(updated - start);
            model.push_back(replayed - updated);
            groups += static_cast<double>(constructions.getGroups().size());
            pushed += static_cast<double>(constructions.getPushedHedgehogCount());
            for (const auto& group : constructions.getGroups())
                chained += group->getMembers().size() > 1 ? static_cast<double>(group->getMembers().size()) : 0.0;
        }
        setExplodingManager(nullptr);
        const sStats frame = stats(frames);
        const sStats pressure = stats(model);
        std::printf("pushing: %d hedgehogs and %d more vehicles on six roads, %zu crossroads; on average %.0f groups, "
                    "%.0f objects in chains, %.1f hedgehogs pushed\n",
                    hedgehogs, vehicles, constructions.getCrossroads().size(), groups / kFrames, chained / kFrames,
                    pushed / kFrames);
        std::printf("  units' update  CPU ms/frame: mean %.3f, p99 %.3f (budget 1 ms)\n", frame.mean, frame.p99);
        std::printf("  pressure model CPU ms/frame: mean %.3f, p99 %.3f (%.0f%% of the update)\n", pressure.mean,
                    pressure.p99, frame.mean > 0.0 ? 100.0 * pressure.mean / frame.mean : 0.0);
    }

    // The mean CPU of the units' update per frame of the battle at the scale (times the enemies,
    // towers and bullets).
    double scaledUpdateMs(int scale, bool grid)
    {
        std::filesystem::path folder;
        double total = -1.0;
        {
            unitsbattle::sBattle battle;
            const bool built = unitsbattle::build(battle, kSeed, false, scale);
            folder = battle.folder;
            if (built)
            {
                battle.enemies->setGridEnabled(grid);
                for (int i = 0; i < kWarmUpFrames; ++i)
                    unitsbattle::update(battle, kStep);
                total = 0.0;
                for (int i = 0; i < kFrames; ++i)
                {
                    const double start = benchgame::threadCpuMs();
                    unitsbattle::update(battle, kStep);
                    total += benchgame::threadCpuMs() - start;
                }
            }
        }
        if (!folder.empty())
            std::filesystem::remove_all(folder);
        return total < 0.0 ? total : total / kFrames;
    }

    // The battle at 1x, 2x and 4x, the enemy manager's queries of its grid and of the plain loop
    // over every unit, in rounds that run the three scales back to back. A frame at 1x takes about
    // ten microseconds, and on a shared host a busy neighbour (another thread on the same core)
    // slows whole rounds by half: so the scales are compared by their fastest rounds, the least
    // disturbed, with the medians of the rounds beside them.
    void runScaling()
    {
        constexpr int kScaleRounds = 15;
        const int scales[] = {1, 2, 4};
        std::vector<double> samples[2][3];
        for (int round = 0; round < kScaleRounds; ++round)
            for (int grid = 1; grid >= 0; --grid)
                for (int s = 0; s < 3; ++s)
                    samples[grid][s].push_back(scaledUpdateMs(scales[s], grid == 1));
        for (int grid = 1; grid >= 0; --grid)
        {
            double fastest[3], medians[3];
            for (int s = 0; s < 3; ++s)
            {
                std::sort(samples[grid][s].begin(), samples[grid][s].end());
                fastest[s] = samples[grid][s].front();
                medians[s] = samples[grid][s][samples[grid][s].size() / 2];
            }
            std::printf("scaling (%s): units' update CPU ms/frame at 1x %.4f, 2x %.4f, 4x %.4f (enemies, towers and bullets times the "
                        "scale; fastest of %d rounds); 2x/1x %.2f, 4x/1x %.2f (goal: 4x at most 4.5 times 1x); medians of the rounds "
                        "%.4f, %.4f, %.4f: 4x/1x %.2f\n",
                        grid ? "queries of the grid" : "queries of the plain loop", fastest[0], fastest[1], fastest[2], kScaleRounds,
                        fastest[1] / fastest[0], fastest[2] / fastest[0], medians[0], medians[1], medians[2], medians[2] / medians[0]);
        }
    }

    int run()
    {
        runScaling();
        unitsbattle::sBattle battle;
        if (!unitsbattle::build(battle, kSeed, true))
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
        runPushing(battle);
        return 0;
    }
}

int main()
{
    return benchgame::runReportingDeviceErrors(run);
}
