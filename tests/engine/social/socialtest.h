// Helpers of the social-network component's tests: a game folder with the real file and resource
// managers and settings, an engine whose internet test is the platform's (forced through
// "network"/"force_online"), the recording desktop of the test support, and a delegate
// that writes every answer into a log the test keeps.
#pragma once

#include "../config/settings_fixture.h"
#include "recordingdesktop.h"

#include "social/facebookdelegate.h"

#include "config/settings.h"
#include "engine/engine.h"
#include "net/networkpresence.h"
#include "platform/netpresence.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace socialtest
{
    // The ids of the users, joined by ",".
    inline std::string ids(const UserList& users)
    {
        std::string out;
        for (const sUserData& user : users)
            out += (out.empty() ? "" : ",") + user.id;
        return out;
    }

    // Every answer a delegate got, one line each: "callback(error,values...,request id)".
    struct sAnswers
    {
        std::vector<std::string> lines;
        // The records of the last answer that carried any.
        UserList users;

        // Takes the lines so far (the log is then empty).
        std::vector<std::string> take()
        {
            std::vector<std::string> out;
            out.swap(lines);
            return out;
        }
    };

    // Writes into an sAnswers that the test owns (the delegate itself belongs to the component).
    class cRecordingDelegate : public iFacebookDelegate
    {
    public:
        explicit cRecordingDelegate(sAnswers& answers) : m_answers(answers) {}

        void onLoginResult(int error, int state, int id) override { add("onLoginResult", error, std::to_string(state), id); }
        void onLogoutResult(int error, int state, int id) override { add("onLogoutResult", error, std::to_string(state), id); }
        void onUserInfo(int error, const sUserData& user, int id) override { addUser("onUserInfo", error, user, id); }
        void onUserInfoLoaded(int error, const sUserData& user, int id) override { addUser("onUserInfoLoaded", error, user, id); }
        void onFriends(int error, const UserList& users, int id) override { addUsers("onFriends", error, users, id); }
        void onGroupInfo(int error, const sGroupData& group, int id) override
        {
            const bool empty = group.id.empty() && group.name.empty() && group.description.empty() && group.likes == 0
                               && group.link.empty();
            add("onGroupInfo", error, empty ? "empty" : "filled", id);
        }
        void onUserLikedGroup(int error, bool liked, int id) override { add("onUserLikedGroup", error, liked ? "true" : "false", id); }
        void onFeedPosted(int error, bool posted, int id) override { add("onFeedPosted", error, posted ? "true" : "false", id); }
        void onRequestSent(int error, const std::string& third, const std::string& first, int id) override
        {
            add("onRequestSent", error, third + "," + first, id);
        }
        void onRequestData(int error, const std::string& third, const std::string& first, int number) override
        {
            add("onRequestData", error, third + "," + first, number);
        }
        void onRequestDelivered(int error, const std::string& first, int id) override { add("onRequestDelivered", error, first, id); }
        void onUserScore(int error, const int score, int id) override { add("onUserScore", error, std::to_string(score), id); }
        void onUserScoreSet(int error, int id) override { add("onUserScoreSet", error, "", id); }
        void onUserScoreStored(int error, int id) override { add("onUserScoreStored", error, "", id); }
        void onRequestUpdate(int error, const std::string& text, const std::string& key, int number) override
        {
            add("onRequestUpdate", error, text + "," + key, number);
        }
        void onUsersInfo(int error, const UserList& users, int id) override { addUsers("onUsersInfo", error, users, id); }

    private:
        void add(const char* callback, int error, const std::string& values, int id)
        {
            m_answers.lines.push_back(std::string(callback) + "(" + std::to_string(error) + ","
                                      + (values.empty() ? "" : values + ",") + std::to_string(id) + ")");
        }
        void addUser(const char* callback, int error, const sUserData& user, int id)
        {
            m_answers.users = {user};
            add(callback, error, "kind" + std::to_string(user.kind) + ":" + user.id, id);
        }
        void addUsers(const char* callback, int error, const UserList& users, int id)
        {
            m_answers.users = users;
            add(callback, error, "[" + ids(users) + "]", id);
        }

        sAnswers& m_answers;
    };

    // The engine's fields and internet test, without its window and services: the test asks
    // the platform's network presence exactly as the engine does.
    class cSocialTestEngine : public Engine::iEngine
    {
    public:
        Engine::iWindow* getWindowHandle() const override { return nullptr; }
        void* getInstanceHandle() const override { return nullptr; }
        bool isInternetConnected() override { return Engine::isNetworkPresent(); }
    };

    // Counts the engine's no-internet signal.
    class cNoInternetCounter
    {
    public:
        explicit cNoInternetCounter(Engine::iEngine& engine) : m_engine(engine)
        {
            m_engine.noInternetSignal.connect(this, &cNoInternetCounter::onNoInternet);
        }
        ~cNoInternetCounter() { m_engine.noInternetSignal.disconnect(this, &cNoInternetCounter::onNoInternet); }

        void onNoInternet(uint32_t) { ++calls; }
        int calls = 0;

    private:
        Engine::iEngine& m_engine;
    };

    // The game folder, managers, settings and engine of one test case. Files of the data folder
    // are written before start(); restart() picks up changed ones.
    class cSocialTest : public ::testing::Test
    {
    protected:
        void SetUp() override { start(); }
        void TearDown() override { stop(); }

        void start()
        {
            m_folder.start();
            m_settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
            setOnline(true);
            m_engine = std::make_unique<cSocialTestEngine>();
        }
        void stop()
        {
            m_engine.reset();
            m_settings.reset();
            m_folder.stop();
        }
        void restart()
        {
            stop();
            start();
        }

        void setOnline(bool online)
        {
            m_settings->setInt(Engine::platform::kNetworkSection, Engine::platform::kForceOnlineKey, online ? 1 : 0);
        }

        configtest::cConfigFolder m_folder;
        std::unique_ptr<Engine::cSettings> m_settings;
        std::unique_ptr<cSocialTestEngine> m_engine;
        qmtest::cRecordingDesktop m_desktop;
        sAnswers m_answers;
    };
}
