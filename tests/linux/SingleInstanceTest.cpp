/*
 * Tests that only one start per display counts as the first, and that later ones can ask it over a
 * Unix socket to show its menu. The first registers a handler with Answer and a later one calls
 * AskFirstToShowMenu. Both live in this one process, so the handler is waited for by running Qt's
 * event loop in Answered. The fixture puts the socket into a temporary folder and fixes the
 * display's name.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/SingleInstance.h"
#include "platform/headless/Headless.h"
#include "tests/linux/Env.h"

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so app and window already exist at the reset.
    SingleInstanceTest() { Headless::Reset(); }
    // Runs the event loop until the first start has answered, or a second has passed.
    bool Answered(const int& asked) {
        // The handler changes the counter behind the reference while events are processed. A test
        // that expects no answer waits the full second.
        QElapsedTimer t;
        t.start();
        while (!asked && t.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return asked > 0;
    }
    std::string Socket() const {
        // The name is made of the program's name in small letters with a dash, the user's id and
        // the display, where \":1\" shows as \"_1\".
        return folder.Path() + "/divo-test-" + std::to_string(::getuid()) + "-display_1.socket";
    }

    Headless::TTempFolder folder;
    TEnv runtime{"XDG_RUNTIME_DIR", folder.Path().c_str()};
    TEnv display{"DISPLAY", ":1"};
    TApplication app;
    TForm& window = *TComponent::Create<TForm>(&app);
};

TEST_F(SingleInstanceTest, ALaterStartAsksTheFirstToShowItsMenu) {
    TSingleInstance first("Divo Test", "Face");
    ASSERT_TRUE(first.First());
    int asked = 0;
    first.Answer(window, [&] { ++asked; });
    TSingleInstance second("Divo Test", "Face");
    EXPECT_FALSE(second.First());
    EXPECT_TRUE(second.AskFirstToShowMenu());
    EXPECT_TRUE(Answered(asked));
    EXPECT_EQ(asked, 1);
}

TEST_F(SingleInstanceTest, EachDisplayHasItsOwnAndTheNameIsFreeOnceTheFirstEnds) {
    auto first = std::make_unique<TSingleInstance>("Divo Test", "Face");
    {
        const TEnv other("DISPLAY", ":2");
        // The temporary ends with this statement, and its hold on display :2 with it.
        EXPECT_TRUE(TSingleInstance("Divo Test", "Face").First());
    }
    EXPECT_FALSE(TSingleInstance("Divo Test", "Face").First());
    first.reset();
    EXPECT_TRUE(TSingleInstance("Divo Test", "Face").First());
}

TEST_F(SingleInstanceTest, AFirstStartThatCantBeReachedIsNoneToAsk) {
    TSingleInstance first("Divo Test", "Face");
    // Without its socket file the first start still counts as the first, so a later one is refused
    // that place but has nobody to reach.
    std::filesystem::remove(Socket());
    TSingleInstance second("Divo Test", "Face");
    EXPECT_FALSE(second.First());
    EXPECT_FALSE(second.AskFirstToShowMenu());
}

TEST_F(SingleInstanceTest, ASocketLeftByAKilledFirstStartIsTakenOver) {
    // What a killed first start leaves: the socket file, with no one listening on it.
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Zeroed, and the copy stops one byte short, so the path always ends in a null.
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, Socket().c_str(), sizeof addr.sun_path - 1);
    // Binding creates the file, and closing the socket doesn't remove it.
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << Socket();
    ::close(s);
    ASSERT_TRUE(std::filesystem::exists(Socket()));
    TSingleInstance first("Divo Test", "Face");
    ASSERT_TRUE(first.First());
    int asked = 0;
    first.Answer(window, [&] { ++asked; });
    EXPECT_TRUE(TSingleInstance("Divo Test", "Face").AskFirstToShowMenu());
    EXPECT_TRUE(Answered(asked));
}

TEST_F(SingleInstanceTest, OnlyTheUserReachesItAndOnlyTheRequestOpensTheMenu) {
    TSingleInstance first("Divo Test", "Face");
    int asked = 0;
    first.Answer(window, [&] { ++asked; });
    struct stat st {};
    ASSERT_EQ(::stat(Socket().c_str(), &st), 0);
    // Reading and writing for the owner alone; connecting to a Unix socket on Linux needs write
    // permission on its file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Wrong words, a long run without a line end, and a caller that hangs up without sending
    // anything.
    for (const std::string& words : {std::string("hello, is anyone there\n"), std::string(4096, 'x'), std::string()}) {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, Socket().c_str(), sizeof addr.sun_path - 1);
        ASSERT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        (void)::send(s, words.data(), words.size(), MSG_NOSIGNAL);
        ::close(s);
    }
    // None of the three may count. The real request afterwards shows that they didn't stop the
    // first from answering, and the total of one that they weren't counted late.
    EXPECT_FALSE(Answered(asked));
    EXPECT_TRUE(TSingleInstance("Divo Test", "Face").AskFirstToShowMenu());
    EXPECT_TRUE(Answered(asked));
    EXPECT_EQ(asked, 1);
}

}  // namespace
