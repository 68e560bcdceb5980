// What the layout fuzz targets keep from one input to the next: the files that hold the input
// under several data-file names, and the renderer.
#pragma once

#include "fuzzfolders.h"
#include "sharedfiles.h"

#include "gfx/gfxrenderer.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace fuzzfolders
{
    // The input under several names of one data folder: the first name is written, the others
    // are hard links to it made once, so that an input costs one write whatever the names. The
    // file is rewritten in place (the links share it); the game only reads its data folder.
    class cInputFiles
    {
    public:
        cInputFiles(const fs::path& dataFolder, std::initializer_list<const char*> names)
        {
            for (const char* name : names)
                m_paths.push_back(dataFolder / name);
            writeBytes(m_paths.front(), "", 0);
            for (size_t i = 1; i < m_paths.size(); ++i)
            {
                fs::create_directories(m_paths[i].parent_path());
                fs::remove(m_paths[i]);
                fs::create_hard_link(m_paths.front(), m_paths[i]);
            }
        }

        void write(const uint8_t* data, size_t size) const { writeBytes(m_paths.front(), data, size); }

    private:
        std::vector<fs::path> m_paths;
    };

    // Keeps the renderer from one input to the next: without a graphics device its batches hold
    // nothing and the layouts set none of its camera, so an input leaves nothing in it for the
    // next; building one fills two tables of 128 x 128 cells, 4% of a bank input under the fuzzing
    // build's instrumentation. As the file manager, it is built anew on the second input and every
    // kRefresh-th after it (by the first drawing that asks for it), so that its building stays
    // among what the inputs reach.
    inline void refreshRenderer()
    {
        static unsigned s_calls = 0;
        if (refreshes(gfxRenderer::findInstance() != nullptr, s_calls))
            gfxRenderer::destroyInstance();
    }
}
