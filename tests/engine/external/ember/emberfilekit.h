// Helpers of the particle-file tests: small effects from the writer, mesh scenes built record by
// record, and a library on the recording device that loads bytes and reports what it threw.
#pragma once

#include "emberfixtures.h"
#include "embertestkit.h"
#include "emberwriter.h"

#include "ember/emberfile.h"
#include "ember/emberlibrary.h"
#include "ember/emberparticlefile.h"
#include "ember/emberrecording.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace embertest
{
    // A library (creation flags chosen by the case) on the recording device with atlases in memory.
    class cEmberFileTest : public ::testing::Test
    {
    protected:
        void SetUp() override { makeLibrary(EmberParticles::EMBER_FLAG_SHORT_VERTICES); }

        void makeLibrary(uint32_t flags)
        {
            m_library.reset(new EmberParticles::CEmberParticleLibrary(flags));
            m_library->Init(&m_device, &m_loader);
        }

        // The file read through IEmberFileIO; null when it throws (the message in m_error).
        std::unique_ptr<EmberParticles::CEmberFile> load(const std::vector<uint8_t>& bytes)
        {
            m_error.clear();
            EmberParticles::CMemoryEmberFileIO io(bytes);
            try
            {
                return std::unique_ptr<EmberParticles::CEmberFile>(
                    static_cast<EmberParticles::CEmberFile*>(m_library->LoadEmberFile(&io)));
            }
            catch (const EmberParticles::CEmberException& e)
            {
                m_error = e.GetMessage();
            }
            return nullptr;
        }

        std::unique_ptr<EmberParticles::CEmberFile> load(const sEmberFileDesc& file) { return load(writeEmberFile(file)); }

        // Objects the device made, besides the library's vertex buffer.
        int liveDeviceObjects() const { return m_device.m_nLiveObjects - 1; }

        EmberParticles::EmberGraphics::CRecordingDevice m_device;
        EmberParticles::CMemoryBitmapsFileLoader m_loader{&m_device};
        std::unique_ptr<EmberParticles::CEmberParticleLibrary> m_library;
        std::string m_error;
    };
}
