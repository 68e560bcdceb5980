// Benchmark: a screen of about 200 widgets built from XML (four panels of buttons with captions,
// texts and images, each panel and the screen in a tiled frame), updated with a moving pointer
// that presses and releases, and drawn every frame at the game size (960x640). Reports the CPU
// time per widget of the update and of the drawing over a recording device (no GL work), and
// the GL frame time of the screen against the same quads queued straight into the renderer.
// Run with SDL_VIDEODRIVER=offscreen when there is no display (set by default).
#include "benchgame.h"

#include "common/pointer.h"
#include "common/xmlrelease.h"
#include "config/constants.h"
#include "config/settings.h"
#include "device/recordingdevice.h"
#include "file/filemanagerimpl.h"
#include "gfx/gfxrenderer.h"
#include "graphics/graphics.h"
#include "gui/guimanager.h"
#include "input/input.h"
#include "platform/window.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "textencoding.h"
#include "ui/guiunion.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Engine;
using benchgame::finishDevice;
using benchgame::rawFile;
using benchgame::readFile;
using benchgame::threadCpuMs;
using benchgame::writeFile;

namespace
{
    constexpr int kWidth = 960;
    constexpr int kHeight = 640;
    // The panels form a grid of two columns and two rows, and screenXml() works out places for
    // 960x640 only, so a different count or screen size needs the position formulas there changed
    // too.
    constexpr int kPanels = 4;
    // The number of buttons, of texts and of images in each panel. With 4 panels the XML asks for
    // 1 + 4 * (2 + 3 * 16) = 201 elements below the screen, leaving aside what a button nests.
    constexpr int kPerKind = 16;
    constexpr int kWarmUpFrames = 10;
    constexpr int kFrames = 120;
    constexpr int kRounds = 3;
    // A fixed step handed to the widgets, so their animation does not depend on how fast the
    // machine runs the loop.
    constexpr float kFrameTime = 1.0f / 60.0f;

    // The pointer moves across the screen, down for three frames of every four.
    class cScriptedPointer : public cInput
    {
    public:
        using cInput::cInput;
        // The answer depends on m_frame alone, so repeated queries within a frame agree. Frame 200
        // gives x = 1400 % 960 = 440 and y = 2600 % 640 = 40.
        bool queryPointer(int32_t index, cVector2* position) override
        {
            if (index != 0)
                return false;
            if (position)
                *position = cVector2(static_cast<float>((m_frame * 7) % kWidth), static_cast<float>((m_frame * 13) % kHeight));
            // Frames 0, 1 and 2 of each four are down and frame 3 is up, so every fourth frame
            // brings a release and the next one a new press at another place.
            return m_frame % 4 != 3;
        }
        void nextFrame() { ++m_frame; }

    private:
        // Never set back: the GL rounds carry on along the path from where the recording rounds
        // left it.
        int m_frame = 0;
    };

    std::string screenXml()
    {
        const std::string font = "font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" localized=\"0\"";
        std::string xml = "<screen size=\"960,640\" autocenter=\"1\">"
                          "<tiled_image texture=\"frame.raw\" rect=\"0,0,48,48\" tile_size=\"16,16\" extents=\"960,640\"/>";
        for (int p = 0; p < kPanels; ++p)
        {
            // Panel p takes column p % 2 and row p / 2. Panel 3 starts at 490,330 and, being
            // 460x300, ends at 950,630, inside the screen.
            xml += "<union size=\"460,300\" position=\"" + std::to_string(10 + (p % 2) * 480) + "," + std::to_string(10 + (p / 2) * 320) + "\">";
            xml += "<tiled_image texture=\"frame.raw\" rect=\"0,0,48,48\" tile_size=\"16,16\" extents=\"460,300\"/>";
            for (int i = 0; i < kPerKind; ++i)
            {
                // Cells of four columns and four rows inside the panel. Item 15 sits at 346,226,
                // so its 96x32 button ends at 442,258 and still fits the panel.
                const std::string x = std::to_string(16 + (i % 4) * 110), y = std::to_string(16 + (i / 4) * 70);
                // Both button states use the same picture and rectangle and differ by the color
                // attribute alone, so pressing needs no other texture.
                xml += "<button tag=\"buy" + std::to_string(i) + "\"><button><out texture=\"button.raw\" rect=\"0,0,96,32\" position=\"" + x + "," + y +
                       "\"/><pressed texture=\"button.raw\" rect=\"0,0,96,32\" color=\"C0C0C0\" position=\"" + x + "," + y + "\"/></button>"
                       "<caption " + font + " string=\"Buy " + std::to_string(i) + "\" align=\"0\" position=\"48,22\"/></button>";
                xml += "<text " + font + " string=\"Item " + std::to_string(i) + "\" position=\"" + x + "," + std::to_string(16 + (i / 4) * 70 + 50) + "\"/>";
                xml += "<image texture=\"icon.raw\" rect=\"0,0,24,24\" position=\"" + std::to_string(16 + (i % 4) * 110 + 70) + "," +
                       std::to_string(16 + (i / 4) * 70 + 36) + "\"/>";
            }
            xml += "</union>";
        }
        return xml + "</screen>";
    }

    // Every widget below the screen.
    int countWidgets(guiUnion& screen)
    {
        // A nested union counts as one widget and then adds its own children. The screen itself is
        // left out. The total divides the measured CPU times in run(), so it must not be zero.
        int count = 0;
        for (guiObject* child : screen.getChildren().getObjects())
        {
            ++count;
            if (auto* nested = dynamic_cast<guiUnion*>(child))
                count += countWidgets(*nested);
        }
        return count;
    }

    // Needs screen.xml and its pictures already written and a device in place. The caller owns the
    // screen and resets it while the resource manager it was loaded through still lives.
    std::unique_ptr<guiUnion> loadScreen(cResourceManager& resources)
    {
        auto screen = std::make_unique<guiUnion>(1);
        iXML* document = resources.getXML("screen.xml");
        screen->load(document);
        // The document is needed only during load(), so its reference goes back here and the
        // screen stands on its own.
        releaseXml(document);
        return screen;
    }

    // The order matters: the script steps first, then the pointers are refreshed, and only then do
    // the widgets update, so they react to this frame's pointer and not to the last one's.
    void updateFrame(guiUnion& screen, cScriptedPointer& pointer)
    {
        pointer.nextFrame();
        updatePointers();
        screen.update(kFrameTime);
    }

    // Leaves out present(), because the recording rounds and the draw call count do not want it;
    // the GL rounds call it themselves after this.
    void drawFrame(guiUnion& screen)
    {
        gfxRenderer* renderer = gfxRenderer::getInstance();
        renderer->beginScene();
        renderer->clear(0, 0, 0, 1);
        screen.draw();
        renderer->endScene();
    }

    // A quad the screen queued: its corners, the texture's name and its blend pair.
    struct sCapturedQuad
    {
        sSpriteVertex vertices[4];
        std::string texture;
        // The same starting pair as in sCaptureState; scanLog() overwrites both with the state in
        // force at the draw.
        uint32_t srcBlend = 5;
        uint32_t dstBlend = 6;
    };

    // The device state the renderer set, followed through the log of every frame.
    struct sCaptureState
    {
        // Serves only as a key into the names map and is never dereferenced.
        const void* texture = nullptr;
        uint32_t srcBlend = 5;
        uint32_t dstBlend = 6;
    };

    // Follows the state through a frame's log and, when quads is given, keeps the frame's quads
    // (each draw is a run of quads of four corners).
    void scanLog(const std::vector<sRecordedCall>& log, sCaptureState& state, const std::map<const void*, std::string>& names,
                 std::vector<sCapturedQuad>* quads)
    {
        // The calls are read in the order they were made, since a draw takes the texture and blend
        // pair set by the latest calls before it.
        for (const sRecordedCall& call : log)
        {
            // Only calls whose first argument is 0 change the followed texture; the others are
            // passed over.
            if (call.call == eDeviceCall::kSetTexture && !call.args.empty() && call.args[0] == 0)
                state.texture = call.object;
            else if (call.call == eDeviceCall::kSetRenderState && call.args.size() == 2)
            {
                if (call.args[0] == static_cast<uint32_t>(eRenderState::kSrcBlend))
                    state.srcBlend = call.args[1];
                else if (call.args[0] == static_cast<uint32_t>(eRenderState::kDestBlend))
                    state.dstBlend = call.args[1];
            }
            else if (quads && call.call == eDeviceCall::kDrawIndexedPrimitiveUP)
            {
                // The buffer's size is divided into whole quads, so 240 vertices give 60. The
                // index data is not read: corners are taken in vertex order, four by four.
                const size_t count = call.vertices.size() / sizeof(sSpriteVertex) / 4;
                for (size_t q = 0; q < count; ++q)
                {
                    sCapturedQuad quad;
                    std::memcpy(quad.vertices, call.vertices.data() + q * 4 * sizeof(sSpriteVertex), sizeof(quad.vertices));
                    auto name = names.find(state.texture);
                    // A texture missing from the map leaves the name empty, and run() then queues
                    // that quad without looking up a texture.
                    quad.texture = name == names.end() ? "" : name->second;
                    quad.srcBlend = state.srcBlend;
                    quad.dstBlend = state.dstBlend;
                    quads->push_back(quad);
                }
            }
        }
    }

    // The device texture of every picture the resource manager holds, by name.
    std::map<const void*, std::string> textureNames(cResourceManager& resources)
    {
        std::set<std::string> names;
        resources.getResourceNames(names);
        std::map<const void*, std::string> out;
        for (const std::string& name : names)
            if (name.ends_with(".raw") || name.ends_with(".png"))
            {
                // The reference is held just long enough to read the device texture. The map does
                // not keep anything alive, so it is good only while the screen still holds its
                // pictures.
                cTexture* texture = resources.getTexture(name);
                out[texture->getDeviceTexture()] = name;
                texture->release();
            }
        return out;
    }

    // The wall milliseconds per frame of kFrames frames after a warm-up.
    template <class Frame>
    double wallPerFrame(Frame&& frame, cGraphics& graphics)
    {
        for (int i = 0; i < kWarmUpFrames; ++i)
            frame();
        // The device is finished before the clock starts and again before it is read, so work left
        // over from the warm-up stays out of the figure and the work of the timed frames is inside
        // it.
        finishDevice(graphics);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i)
            frame();
        finishDevice(graphics);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kFrames;
    }

    int run()
    {
        const std::filesystem::path folder = benchgame::makeProgramFolder("screens");
        if (folder.empty())
            return 1;
        // The default fonts and the window icon of the build's data folder, beside this program's folder.
        const std::filesystem::path data = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../data";
        const std::filesystem::path fonts = data / "fonts";
        for (const char* name : {"regular_16.fnt", "regular_16.png"})
        {
            // An absent font and an empty one both come back as no bytes, and either ends the run
            // with status 1, since the captions and texts need them.
            const std::string bytes = readFile(fonts / name);
            if (bytes.empty())
            {
                std::fprintf(stderr, "no default font %s (build the program's data first)\n", (fonts / name).c_str());
                return 1;
            }
            writeFile(folder / "app/data/fonts" / name, bytes);
        }
        // The colour follows the distance to the nearest side: below 4 the outer band, 4 to 7 the
        // inner band, then the middle. Pixel 5,20 has distance 5 and gets the inner band. The 48
        // pixels split into 3x3 tiles of 16.
        writeFile(folder / "app/data/frame.raw", rawFile(48, 48, [](int x, int y) {
                      const int edge = std::min(std::min(x, y), std::min(47 - x, 47 - y));
                      return edge < 4 ? 0xFFD0A040u : edge < 8 ? 0xFF805020u : 0xC0183050u;
                  }));
        writeFile(folder / "app/data/button.raw", rawFile(96, 32, [](int x, int y) { return (x < 2 || y < 2 || x > 93 || y > 29) ? 0xFF202020u : 0xFF4080C0u; }));
        // A checkerboard of 4-pixel squares: pixel 0,0 has an even sum and gets the second colour,
        // pixel 4,0 an odd one and gets the first.
        writeFile(folder / "app/data/icon.raw", rawFile(24, 24, [](int x, int y) { return ((x / 4 + y / 4) % 2) ? 0xFFE0C040u : 0x80803020u; }));
        writeFile(folder / "app/data/screen.xml", screenXml());

        int widgets = 0;
        size_t quadCount = 0;
        // The CPU times start far above any real value so that the first round's std::min replaces
        // them.
        double updateUs = 1e9, drawUs = 1e9, screenMs = 0, directMs = 0;
        uint32_t screenCalls = 0, directCalls = 0;
        // Declared outside both device blocks because it carries the captured frame from the first
        // to the second. The quads name their textures, as the device pointers of the first block
        // mean nothing to the second.
        std::vector<sCapturedQuad> quads;
        {
            // Everything from here to the end of the block is destroyed in reverse order, so the
            // window, settings and file manager are gone before the folder is removed.
            cFileManager files(utf8ToWide(folder.string() + "/app/"), "pack", readApplicationDirectory);
            cConstants constants("sys/constants.xml");
            cSettings settings("sys/settings.xml");
            // The settings are given the same size as the window and the renderer, so all of them
            // agree with the 960x640 the XML is laid out for.
            settings.setInt("graphics", "width", kWidth);
            settings.setInt("graphics", "height", kHeight);
            sEngineWindowDesc desc;
            desc.iconPath = (data / "sys/icon.bmp").string();
            desc.width = kWidth;
            desc.height = kHeight;
            auto window = createEngineWindow(desc);
            cScriptedPointer pointer(window.get());

            // CPU over a device that only records: update and drawing timed apart; the last
            // frame's quads kept for the GL comparison.
            {
                cResourceManager resources;
                // A plain pointer to the device that the factory below hands over to cGraphics. It
                // is valid only as long as graphics lives.
                cRecordingDevice* recorder = nullptr;
                cGraphics graphics(*window, [&recorder](iWindow&, int width, int height, std::string&) {
                    auto device = std::make_unique<cRecordingDevice>(width, height);
                    recorder = device.get();
                    return device;
                });
                // The renderer is a single shared instance, so each device block initialises it
                // after creating its cGraphics and destroys it before that goes away.
                gfxRenderer::getInstance()->init(16384, kWidth, kHeight);
                auto screen = loadScreen(resources);
                widgets = countWidgets(*screen);
                // The timed frames run without the log, so storing calls does not add to the
                // drawing time or pile up over the rounds.
                recorder->setLogging(false);
                for (int round = 0; round < kRounds; ++round)
                {
                    double update = 0.0, draw = 0.0;
                    for (int frame = 0; frame < kWarmUpFrames + kFrames; ++frame)
                    {
                        const double start = threadCpuMs();
                        updateFrame(*screen, pointer);
                        const double updated = threadCpuMs();
                        drawFrame(*screen);
                        const double drawn = threadCpuMs();
                        // The first 10 of the 130 frames run in full but are not added to the
                        // sums.
                        if (frame >= kWarmUpFrames)
                        {
                            update += updated - start;
                            draw += drawn - updated;
                        }
                    }
                    // Milliseconds of a round become microseconds per frame and widget: 24 ms over
                    // 120 frames and 200 widgets is 24 * 1000 / 120 / 200 = 1 us. The update and
                    // drawing minima may come from different rounds.
                    updateUs = std::min(updateUs, update * 1000.0 / kFrames / widgets);
                    drawUs = std::min(drawUs, draw * 1000.0 / kFrames / widgets);
                }
                // The capture starts from a fresh renderer so that every state it uses is set.
                gfxRenderer::destroyInstance();
                gfxRenderer::getInstance()->init(16384, kWidth, kHeight);
                recorder->setLogging(true);
                // Clearing leaves the log with nothing from before this point, so scanLog() sees
                // one frame's draws and not those of earlier ones.
                recorder->clearLog();
                const auto names = textureNames(resources);
                sCaptureState state;
                drawFrame(*screen);
                scanLog(recorder->getLog(), state, names, &quads);
                quadCount = quads.size();
                // The screen goes first, while the renderer, the device and the resource manager
                // it uses still exist.
                screen.reset();
                gfxRenderer::destroyInstance();
            }

            // GL: the screen's frames against its quads queued straight into the renderer.
            {
                cResourceManager resources;
                cGraphics graphics(*window);
                gfxRenderer::getInstance()->init(16384, kWidth, kHeight);
                // Loaded afresh, because the first screen and its textures belonged to the
                // recording device and its resource manager.
                auto screen = loadScreen(resources);
                std::vector<sSpriteDrawState> direct(quads.size());
                std::vector<cTexture*> held;
                for (size_t i = 0; i < quads.size(); ++i)
                {
                    std::copy(std::begin(quads[i].vertices), std::end(quads[i].vertices), direct[i].m_vertices);
                    if (!quads[i].texture.empty())
                    {
                        direct[i].m_texture = resources.getTexture(quads[i].texture);
                        // One reference per quad, so a texture used by fifty quads stands here
                        // fifty times and is released as often. They must last until the final
                        // direct frame is drawn.
                        held.push_back(direct[i].m_texture);
                    }
                    direct[i].m_srcBlend = quads[i].srcBlend;
                    direct[i].m_dstBlend = quads[i].dstBlend;
                }
                // The counter keeps running, so the calls of one frame are the difference between
                // two readings.
                const uint32_t callsBefore = gfxRenderer::getInstance()->getDrawCallCount();
                drawFrame(*screen);
                screenCalls = gfxRenderer::getInstance()->getDrawCallCount() - callsBefore;
                // The two alternate round by round so that a busy machine weighs on both alike.
                screenMs = directMs = 1e9;
                for (int round = 0; round < kRounds; ++round)
                {
                    // The screen's side includes the pointer step and the widgets' update as well
                    // as the drawing, while the direct side only queues ready quads, so the ratio
                    // shows the whole cost of having widgets.
                    screenMs = std::min(screenMs, wallPerFrame(
                                                      [&] {
                                                          updateFrame(*screen, pointer);
                                                          drawFrame(*screen);
                                                          graphics.present();
                                                      },
                                                      graphics));
                    directMs = std::min(directMs, wallPerFrame(
                                                      [&] {
                                                          gfxRenderer* renderer = gfxRenderer::getInstance();
                                                          renderer->beginScene();
                                                          renderer->clear(0, 0, 0, 1);
                                                          // The quads go in as captured, which keeps their
                                                          // overlap and the runs of equal texture and blend
                                                          // state the same as in the screen's frame.
                                                          for (const sSpriteDrawState& quad : direct)
                                                              renderer->addQuad(quad);
                                                          renderer->endScene();
                                                          graphics.present();
                                                      },
                                                      graphics));
                }
                const uint32_t directBefore = gfxRenderer::getInstance()->getDrawCallCount();
                {
                    gfxRenderer* renderer = gfxRenderer::getInstance();
                    renderer->beginScene();
                    for (const sSpriteDrawState& quad : direct)
                        renderer->addQuad(quad);
                    renderer->endScene();
                }
                directCalls = gfxRenderer::getInstance()->getDrawCallCount() - directBefore;
                for (cTexture* texture : held)
                    texture->release();
                screen.reset();
                gfxRenderer::destroyInstance();
            }
        }
        // The pointer state is kept outside the objects above, so it is cleared once the scripted
        // input that fed it is gone.
        resetPointers();
        std::filesystem::remove_all(folder);

        std::printf("A screen from XML: %d widgets (%d panels of %d buttons with captions, texts and images, tiled frames), %zu quads a frame, "
                    "%dx%d, %d frames, best of %d rounds\n",
                    widgets, kPanels, kPerKind, quadCount, kWidth, kHeight, kFrames, kRounds);
        std::printf("CPU per widget over a recording device: update %.3f us, draw %.3f us, together %.3f us (goal: under 2 us)\n", updateUs, drawUs,
                    updateUs + drawUs);
        // The ratio is the screen's time over the direct time: 2.1 ms against 2.0 ms gives 1.05,
        // within the goal. A direct time of zero prints 0 in place of dividing by it.
        std::printf("GL frame: screen %.3f ms (%u draw calls), the same quads straight into the renderer %.3f ms (%u draw calls), ratio %.3f "
                    "(goal: within 1.1)\n",
                    screenMs, screenCalls, directMs, directCalls, directMs > 0.0 ? screenMs / directMs : 0.0);
        return 0;
    }
}

int main()
{
    return benchgame::runReportingDeviceErrors(run);
}
