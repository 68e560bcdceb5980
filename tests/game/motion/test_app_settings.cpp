// The tuning values of "common/app_settings.xml": read from the data folder, kept when the file
// or a key is missing, and the spline's capacity hint taken from them.
#include "common/appsettings.h"
#include "motion/splinepath.h"

#include "testsupport.h"

#include "file/filemanagerimpl.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // The tests write a settings file into a data folder of their own, start the file and resource
    // managers on it and check what readAppSettings() leaves in the global settings. A good value
    // replaces the current one; a missing or unusable one leaves it as it was. The resource
    // manager caches the parsed document, so a changed file is seen only after the cached one has
    // been dropped.
    class AppSettingsTest : public ::testing::Test
    {
    protected:
        // The settings are global and would carry over into the next test. The managers go in the
        // reverse order of their creation.
        void TearDown() override
        {
            resetAppSettings();
            m_resources.reset();
            m_files.reset();
        }

        void start(const std::string& settings)
        {
            const std::string app = qmtest::caseDir() + "/app/";
            qmtest::writeFile(app + "data/sys/constants.xml", "<constants><game app_directory=\"qm-motion-test\"/></constants>");
            // An empty string writes no file at all, which is how a test asks for the missing-file
            // case.
            if (!settings.empty())
                qmtest::writeFile(app + "data/common/app_settings.xml", settings);
            m_files = std::make_unique<Engine::cFileManager>(Engine::utf8ToWide(app), "pack",
                                                             Engine::readApplicationDirectory);
            m_resources = std::make_unique<Engine::cResourceManager>();
        }

        // Takes the cached document out of the resource manager, so the next read loads the file.
        void dropSettingsDocument()
        {
            auto* document = dynamic_cast<Engine::cXML*>(m_resources->getXML("common/app_settings.xml"));
            ASSERT_NE(document, nullptr);
            // Once removed from the manager, the document belongs to the test, which has to delete
            // it.
            m_resources->removeResource(document);
            delete document;
        }

        std::unique_ptr<Engine::cFileManager> m_files;
        std::unique_ptr<Engine::cResourceManager> m_resources;
    };

    TEST_F(AppSettingsTest, TheSplineCountIsReadAndAMissingFileOrKeyKeepsIt)
    {
        // Read before start(), so the call has to cope without a resource manager and leave the
        // count at 0.
        readAppSettings();
        EXPECT_EQ(getAppSettings().splineParametersCount, 0u) << "no resource manager yet";
        start("<app_settings><common_settings APP_SETTINGS_SPLINE_PARAMETERS_COUNT=\"300\"/></app_settings>");
        readAppSettings();
        EXPECT_EQ(getAppSettings().splineParametersCount, 300u);
        cSplinePath path;
        path.addBasePoint({0, 0});
        path.addBasePoint({10, 0});
        path.addBasePoint({20, 0});
        path.build();
        EXPECT_GT(path.getPointsCount(), 30u);

        const std::string file = qmtest::caseDir() + "/app/data/common/app_settings.xml";
        // In turn: a value that is no number, an empty value, the key under the wrong element, a
        // missing key and text that is not XML. Each must leave the 300 read earlier, not fall
        // back to 0.
        for (const char* text : {"<app_settings><common_settings APP_SETTINGS_SPLINE_PARAMETERS_COUNT=\"lots\"/></app_settings>",
                                 "<app_settings><common_settings APP_SETTINGS_SPLINE_PARAMETERS_COUNT=\"\"/></app_settings>",
                                 "<app_settings><worlds_settings APP_SETTINGS_SPLINE_PARAMETERS_COUNT=\"5\"/></app_settings>",
                                 "<app_settings><common_settings/></app_settings>", "not xml at all"})
        {
            SCOPED_TRACE(text);
            // Without this the cached document would still supply 300, and each case would pass
            // without its text being read.
            dropSettingsDocument();
            ASSERT_TRUE(qmtest::writeFile(file, text));
            readAppSettings();
            EXPECT_EQ(getAppSettings().splineParametersCount, 300u);
        }
        resetAppSettings();
        EXPECT_EQ(getAppSettings().splineParametersCount, 0u);
    }

    TEST_F(AppSettingsTest, WithoutTheFileEveryValueKeepsItsDefault)
    {
        start("");
        readAppSettings();
        EXPECT_EQ(getAppSettings().splineParametersCount, 0u);
    }
}
