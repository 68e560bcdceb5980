// Benchmark: N particles (additive 32x32 quads of one texture) moved and drawn each frame by the
// particle library through the game's particle device at the game size, against a plain loop
// over the same particle data (position, velocity, age) drawing the same quads with plain GL; and
// the library's own CPU time per particle (moving and writing vertices) over its recording
// device. Run with SDL_VIDEODRIVER=offscreen when there is no display (set by default).
#include "benchdata.h"
#include "benchtiming.h"
#include "config/constants.h"
#include "config/settings.h"
#include "emberwriter.h"
#include "file/filemanagerimpl.h"
#include "gfx/gfxparticledevice.h"
#include "gfx/gfxparticlefiles.h"
#include "gfx/gfxrenderer.h"
#include "glreferencequads.h"
#include "gltestwindow.h"
#include "graphics/graphics.h"
#include "platform/window.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include "ember/emberlibrary.h"
#include "ember/emberparticles.h"
#include "ember/emberrecording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using benchtiming::sTiming;

namespace
{
    constexpr int kWidth = 960;
    constexpr int kHeight = 640;
    constexpr int kQuadSize = 32;
    constexpr int kRounds = 3;
    // Has to stay in ascending order: holds60 keeps the last count that fits, and the summary
    // takes the last entry as the largest count.
    constexpr uint32_t kCounts[] = {250, 500, 1000, 2000, 4000, 8000, 16000};
    // Has to be at least the largest entry of kCounts, since the plain GL quads are created for
    // this many and then asked to draw each count.
    constexpr uint32_t kMaxCount = 16000;
    constexpr float kDt = 1.0f / 60;
    constexpr double kFrameBudgetMs = 1000.0 / 60;

    // One emitter "field": count immortal particles spread over the screen, drifting slowly in
    // every direction, 32x32 additive quads of one soft dot.
    std::vector<uint8_t> effectBytes(uint32_t count)
    {
        sEmberFileDesc file;
        sEmberShapeDesc shape;
        shape.id = 1;
        shape.name = "dot";
        shape.frames.push_back(sEmberFrameDesc{drawEmberFrame("dot", kQuadSize), kQuadSize / 2, kQuadSize / 2});
        file.shapes.push_back(shape);
        sEmberEmitterDesc emitter;
        emitter.name = "field";
        emitter.shape = 4;
        // The spread is 928 by 608, one quad less than the screen each way, the same range as
        // plainParticles uses.
        emitter.key("ShapeWidth") = sEmberKeyList::constant(kWidth - kQuadSize);
        emitter.key("ShapeHeight") = sEmberKeyList::constant(kHeight - kQuadSize);
        sEmberLayerDesc layer;
        // Refers to the shape by the id given above, so the two numbers must change together.
        layer.shapeId = 1;
        // Emitting once and never dying keeps the particle number fixed at count, so every timed
        // frame carries the same load.
        layer.flags = kEmberLayerEmitOnce | kEmberLayerImmortal;
        layer.emitOnceCount = count;
        layer.rotationMode = 2;
        layer.key("Size") = sEmberKeyList::constant(1);
        // Matches the speed of 20 in plainParticles; change both or the two sides no longer move
        // alike.
        layer.key("Velocity") = sEmberKeyList::constant(20);
        emitter.layers.push_back(layer);
        file.emitters.push_back(emitter);
        return writeEmberFile(file);
    }

    // The plain loop's particles: the same spread and drift.
    struct sParticle
    {
        // x and y are the centre of the quad; velocity is in pixels per second and age in seconds,
        // as plainStep advances them by kDt.
        float x, y, vx, vy, age;
    };

    std::vector<sParticle> plainParticles(uint32_t count)
    {
        std::vector<sParticle> out;
        // The fixed seed gives the same particles on every run and for every round.
        uint32_t seed = 12345;
        const auto unit = [&seed]() {
            // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The first step
            // turns 12345 into 3554416254; bits 8 to 23 of that are 56342, so unit returns about
            // 0.860 and the first angle is about 5.40.
            seed = seed * 1103515245u + 12345u;
            // The lowest eight bits are dropped because they repeat with short periods in this
            // kind of generator. The result runs from 0 to 1, both included.
            return float((seed >> 8) & 0xFFFF) / 65535.0f;
        };
        for (uint32_t i = 0; i < count; ++i)
        {
            const float angle = unit() * 6.283f;
            // Braced initialisers are evaluated left to right, so x always takes its random number
            // before y. Centres fall in 16 to 944 across and 16 to 624 down, which puts each quad
            // wholly on the screen at the start.
            out.push_back({kQuadSize / 2 + unit() * (kWidth - kQuadSize), kQuadSize / 2 + unit() * (kHeight - kQuadSize),
                           20 * std::cos(angle), 20 * std::sin(angle), 0});
        }
        return out;
    }

    // One plain frame: move every particle and write its quad (x, y, z, colour, u, v per corner).
    void plainStep(std::vector<sParticle>& particles, std::vector<float>& vertices)
    {
        // 24 floats are four corners of six values. The caller passes the same vector each frame,
        // so it allocates only when the count grows.
        vertices.resize(particles.size() * 24);
        float white = 0;
        const uint32_t color = 0xFFFFFFFFu;
        // The vertex format carries the colour in a float slot, so its bits are copied rather than
        // converted. As a float this pattern is a NaN: it may be moved about but not used in
        // arithmetic.
        std::memcpy(&white, &color, 4);
        float* out = vertices.data();
        for (sParticle& p : particles)
        {
            p.x += p.vx * kDt;
            p.y += p.vy * kDt;
            p.age += kDt;
            // From centre to top left corner: a centre at x = 100 gives a quad from 84 to 116.
            const float x = p.x - kQuadSize / 2, y = p.y - kQuadSize / 2, e = kQuadSize;
            // Corners go top left, top right, bottom left, bottom right, and whatever draws them
            // has to index them in that order.
            const float corners[4][6] = {{x, y, 0, white, 0, 0}, {x + e, y, 0, white, 1, 0},
                                         {x, y + e, 0, white, 0, 1}, {x + e, y + e, 0, white, 1, 1}};
            std::memcpy(out, corners, sizeof(corners));
            out += 24;
        }
    }

    std::vector<uint32_t> dotPixels()
    {
        std::vector<uint32_t> pixels(kQuadSize * kQuadSize);
        for (int y = 0; y < kQuadSize; ++y)
            for (int x = 0; x < kQuadSize; ++x)
            {
                // The half samples the middle of each pixel and the rest maps it to -1..1, so
                // column 0 gives -0.96875 and column 31 gives 0.96875, keeping the dot symmetric.
                const float dx = (x + 0.5f) / kQuadSize * 2.0f - 1.0f, dy = (y + 0.5f) / kQuadSize * 2.0f - 1.0f;
                // Opaque up to a third of the radius, then falling evenly to nothing at the edge.
                // In the corners the distance exceeds 1 and the formula goes negative, hence the
                // clamp.
                const float alpha = std::clamp(1.5f - 1.5f * std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                // Alpha sits in the top byte over white, so an alpha of 0.5 gives 0x7FFFFFFF.
                pixels[y * kQuadSize + x] = (static_cast<uint32_t>(alpha * 255.0f) << 24) | 0xFFFFFF;
            }
        return pixels;
    }

    // Reading back a single pixel makes the caller wait until the drawing before it is done, so
    // the timing can include work still queued on the device.
    void waitForDevice(cGraphics& graphics)
    {
        std::vector<uint32_t> pixel;
        graphics.getDevice()->readPixels({0, 0, 1, 1}, pixel);
    }

    // The largest count whose frame fits the 60 fps budget; 0 when none does.
    uint32_t holds60(const sTiming (&timings)[std::size(kCounts)])
    {
        // Every count is looked at, without stopping at the first miss: if 4000 missed the budget
        // but 8000 met it, the answer would be 8000.
        uint32_t best = 0;
        for (size_t c = 0; c < std::size(kCounts); ++c)
            if (timings[c].wall <= kFrameBudgetMs)
                best = kCounts[c];
        return best;
    }

    // The field effect of count particles loaded into a library, its textures made, and one
    // emitter of it.
    struct sField
    {
        // The library must be initialised with its device and loader before this runs, and must
        // outlive the field.
        sField(EmberParticles::IEmberParticleLibrary& library, uint32_t count)
        {
            EmberParticles::CMemoryEmberFileIO io(effectBytes(count));
            file.reset(library.LoadEmberFile(&io));
            file->CreateTextures();
            emitter.reset(file->CreateEmitter("field"));
        }
        ~sField()
        {
            // The emitter goes first, while its file and textures still exist. Leaving it to the
            // member destructors would be too late, as they run after DestroyTextures.
            emitter.reset();
            file->DestroyTextures();
        }

        std::unique_ptr<EmberParticles::IEmberFile> file;
        std::unique_ptr<EmberParticles::IEmberParticleEmitter> emitter;
    };

    // The renderer's flush hook is a plain function without an argument, so the library has to be
    // reached through this pointer. It is not checked for null: set it before the hook is
    // installed and clear it only after the hook is removed.
    EmberParticles::IEmberParticleLibrary* s_library = nullptr;
    void flushParticles() { s_library->Flush(); }

    int run()
    {
        // The last argument 0 keeps a driver the user has already chosen. This has to happen
        // before the first window is opened.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // A writable array, because mkdtemp replaces the X characters in place.
        char folderTemplate[] = "/tmp/qm-bench-particles-XXXXXX";
        if (!mkdtemp(folderTemplate))
        {
            std::fprintf(stderr, "no temporary folder\n");
            return 1;
        }
        const std::filesystem::path folder = folderTemplate;
        // Overwrites any existing value, so user data goes under the temporary folder instead of
        // the real home.
        setenv("XDG_DATA_HOME", (folder / "user").c_str(), 1);
        std::filesystem::create_directories(folder / "app/data/sys");
        // The unnamed stream is destroyed at the end of the statement, which writes out and closes
        // the file before it is read below.
        std::ofstream(folder / "app/data/sys/constants.xml") << "<constants><game app_directory=\"qm-bench-particles\"/></constants>";

        constexpr size_t kRuns = std::size(kCounts);
        sTiming plain[kRuns], library[kRuns];
        double ownCpuUs[kRuns];
        // A start value far above any real result, so the first round always replaces it.
        std::fill(std::begin(ownCpuUs), std::end(ownCpuUs), 1e9);

        // Plain GL: a loop over the particle data and one draw call, the lower bound.
        {
            std::string error;
            auto window = cGLTestWindow::openBare(kWidth, kHeight, error);
            const std::vector<uint32_t> pixels = dotPixels();
            // A failed window skips this step and leaves a null reference, so the one check below
            // covers both failures, with the reason in error.
            auto reference = window ? cGLReferenceQuads::create(pixels.data(), kQuadSize, kQuadSize, kMaxCount, kWidth, kHeight, error) : nullptr;
            if (!reference)
            {
                std::fprintf(stderr, "plain GL set-up: %s\n", error.c_str());
                return 1;
            }
            std::printf("GL: %s, video driver %s\n", window->contextInfo().renderer.c_str(), window->contextInfo().videoDriver.c_str());
            std::vector<float> vertices;
            for (size_t c = 0; c < kRuns; ++c)
            {
                // Fresh particles for each count; the rounds of one count carry on from where the
                // last one left them.
                std::vector<sParticle> particles = plainParticles(kCounts[c]);
                for (int round = 0; round < kRounds; ++round)
                    benchtiming::timeFrames(plain[c], [&] {
                        plainStep(particles, vertices);
                        reference->drawFrame(vertices.data(), kCounts[c]);
                        window->swap();
                    }, [&] { window->finish(); });
            }
            // The quads are released while the window, and with it the GL context, still exists.
            reference.reset();
        }

        // The library through the particle device and the renderer on the GL device.
        {
            cFileManager files(utf8ToWide(folder.string() + "/app/"), "pack", readApplicationDirectory);
            cResourceManager resources;
            cConstants constants("sys/constants.xml");
            cSettings settings("sys/settings.xml");
            sEngineWindowDesc desc;
            desc.iconPath = bench::buildDataFile("sys/icon.bmp");
            desc.width = kWidth;
            desc.height = kHeight;
            auto window = createEngineWindow(desc);
            cGraphics graphics(*window);
            gfxRenderer* renderer = gfxRenderer::getInstance();
            renderer->init(16384, kWidth, kHeight);
            std::unique_ptr<EmberParticles::IEmberParticleLibrary> particles(
                EmberParticles::CreateParticleLibrary(EmberParticles::EMBER_SDK_VERSION, EmberParticles::EMBER_FLAG_SHORT_VERTICES));
            // The device needs the library's batch size, so the library is created first and only
            // then initialised with the device.
            EmberParticles::CGraphicsDevice_D3D8 device(graphics.getDevice(), particles->GetBatchSize());
            EmberBitmapsFileLoader loader(&device);
            particles->Init(&device, &loader);
            s_library = particles.get();
            gfxRenderer::setParticleFlush(&flushParticles);
            for (size_t c = 0; c < kRuns; ++c)
            {
                // Built and destroyed once per count, so only one count's particles exist at a
                // time.
                sField field(*particles, kCounts[c]);
                EmberParticles::IEmberParticleEmitter* emitter = field.emitter.get();
                // Runs on through the rounds of a count, since the emitter keeps its state between
                // them.
                float time = 0;
                for (int round = 0; round < kRounds; ++round)
                    benchtiming::timeFrames(library[c], [&] {
                        renderer->beginScene();
                        renderer->clear(0, 0, 0, 1);
                        time += kDt;
                        emitter->Move(time, kDt, kWidth / 2.0f, kHeight / 2.0f, 0, true);
                        emitter->Render();
                        // Hands over whatever the library has batched while the scene is still
                        // open, so the quads belong to this frame.
                        particles->Flush();
                        renderer->endScene();
                        graphics.present();
                    }, [&] { waitForDevice(graphics); });
            }
            gfxRenderer::setParticleFlush(nullptr);
            s_library = nullptr;
            // Released by hand because the device and loader were declared later and would
            // otherwise be destroyed before the library that uses them.
            particles.reset();
            gfxRenderer::destroyInstance();
        }

        // The library's own CPU time: the same frames over its recording device.
        {
            // Declared before the library, so here the normal reverse order of destruction already
            // makes the recorder and loader outlive it.
            EmberParticles::EmberGraphics::CRecordingDevice recorder;
            EmberParticles::CMemoryBitmapsFileLoader loader(&recorder);
            std::unique_ptr<EmberParticles::IEmberParticleLibrary> particles(
                EmberParticles::CreateParticleLibrary(EmberParticles::EMBER_SDK_VERSION, EmberParticles::EMBER_FLAG_SHORT_VERTICES));
            particles->Init(&recorder, &loader);
            for (size_t c = 0; c < kRuns; ++c)
            {
                sField field(*particles, kCounts[c]);
                EmberParticles::IEmberParticleEmitter* emitter = field.emitter.get();
                float time = 0;
                for (int round = 0; round < kRounds; ++round)
                {
                    double total = 0;
                    for (int frame = 0; frame < benchtiming::kWarmUpFrames + benchtiming::kFrames; ++frame)
                    {
                        // Emptied before the clock starts, so the recording does not pile up over
                        // the frames and clearing it is not counted.
                        recorder.m_Calls.clear();
                        time += kDt;
                        const double start = benchtiming::threadCpuMs();
                        emitter->Move(time, kDt, kWidth / 2.0f, kHeight / 2.0f, 0, true);
                        emitter->Render();
                        particles->Flush();
                        // Warm-up frames run in full but are left out of the sum.
                        if (frame >= benchtiming::kWarmUpFrames)
                            total += benchtiming::threadCpuMs() - start;
                    }
                    // Milliseconds to microseconds, then per frame and per particle: 4 ms a frame
                    // at 16000 particles is 0.25 us each. The lowest round is kept, being the one
                    // least disturbed by other work.
                    ownCpuUs[c] = std::min(ownCpuUs[c], total * 1000.0 / benchtiming::kFrames / kCounts[c]);
                }
            }
        }
        // Comes after the blocks above have closed, when the objects that used the folder are
        // gone.
        std::filesystem::remove_all(folder);

        std::printf("Particles through the library against a plain loop and plain GL: %dx%d, %dx%d additive quads of one texture, "
                    "%d frames, best of %d rounds\n",
                    kWidth, kHeight, kQuadSize, kQuadSize, benchtiming::kFrames, kRounds);
        // The group widths are the sums of the columns below plus the spaces between them, such as
        // 8 + 1 + 8 = 17, so both header lines and the rows must be changed together.
        std::printf("%9s | %17s | %25s | %21s\n", "particles", "plain loop + GL", "library + device", "library's own CPU");
        std::printf("%9s | %8s %8s | %8s %8s %7s | %9s %11s\n", "", "wall ms", "cpu ms", "wall ms", "cpu ms", "wall x", "us/part.", "ms/frame");
        for (size_t c = 0; c < kRuns; ++c)
            std::printf("%9u | %8.2f %8.2f | %8.2f %8.2f %7.3f | %9.3f %11.3f\n", kCounts[c], plain[c].wall, plain[c].cpu, library[c].wall,
                        library[c].cpu, library[c].wall / plain[c].wall, ownCpuUs[c], ownCpuUs[c] * kCounts[c] / 1000.0);
        const uint32_t plainHolds = holds60(plain), libraryHolds = holds60(library);
        // The ratio is printed as 0 when the plain loop holds no count, which avoids dividing by
        // zero.
        std::printf("Holding 60 fps (largest count tried): plain %u, library %u (%.2f of plain; goal 0.8)\n", plainHolds, libraryHolds,
                    plainHolds ? double(libraryHolds) / plainHolds : 0.0);
        // These divide the whole frame's CPU time by the count, so fixed costs per frame are
        // included: 8 ms at 16000 particles reads as 0.5 us.
        std::printf("CPU per particle, frame time over the count at the largest count: plain %.3f us, library %.3f us; "
                    "library's own (goal under 1 us): %.3f us\n",
                    plain[kRuns - 1].cpu * 1000.0 / kCounts[kRuns - 1], library[kRuns - 1].cpu * 1000.0 / kCounts[kRuns - 1],
                    ownCpuUs[kRuns - 1]);
        return 0;
    }
}

int main()
{
    // The graphics device reports a device it cannot make by throwing its message.
    try
    {
        return run();
    }
    catch (const cString<char>& message)
    {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    catch (const EmberParticles::CEmberException& e)
    {
        std::fprintf(stderr, "particle library: %s\n", e.GetMessage());
        return 1;
    }
}
