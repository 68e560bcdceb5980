// The tournament widgets' set-up: the widget fixture on the real GL device under SDL's offscreen
// driver, with the generated art and fonts the templates name and the templates of
// tests/game/tournament/fixtures/tournament_widgets.xml; the loopback picture server for the
// cases whose pictures come from the web.
#pragma once

#include "uitestkit.h"

#include "common/xmldocuments.h"
#include "resource/imageloader.h"
#include "testsupport.h"

#include <memory>
#include <string>

namespace tournamentwidgetstest
{
    using namespace uitest;

    // The generated pages and maps the templates reach by texture name.
    inline const char* const kArtFiles[] = {"textures.xml", "atlases.xml", "gui/tournament_widgets.png", "gui/tournament_widgets.xml",
                                            "tournament/medals.png", "tournament/medals.xml", "gui/icons.png", "gui/icons.xml"};
    inline const char* const kFontFiles[] = {"fonts/regular_16.fnt", "fonts/regular_16.png", "fonts/regular_24.fnt", "fonts/regular_24.png",
                                             "fonts/reward_24.fnt", "fonts/reward_24.png"};

    class WidgetsTest : public UiTest
    {
    protected:
        // The art, the fonts and any other data files written, then the scene and the input.
        void startWidgets()
        {
            for (const char* name : kArtFiles)
                writeData(name, qmtest::readFile(qmtest::builtDataPath(name)));
            for (const char* name : kFontFiles)
                writeData(name, qmtest::readFile(qmtest::builtDataPath(name)));
            startGui();
            m_layout = node(qmtest::readFile(qmtest::sourcePath("game/tournament/fixtures/tournament_widgets.xml")));
        }

        // A template of the fixture layout.
        Engine::iXML* element(const char* name)
        {
            Engine::iXML* found = findXmlChild(m_layout, name);
            EXPECT_NE(found, nullptr) << name;
            return found;
        }

        // A black frame begun, ready to be drawn into and read back with at().
        void clearFrame()
        {
            m_renderer->flush();
            m_renderer->clear(0, 0, 0, 1);
        }

        Engine::iXML* m_layout = nullptr;
    };
}
