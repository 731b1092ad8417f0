/*
 * Tests what the program learns about the window in front: whose it is, which rectangle it covers
 * and when that changes. TOther starts a helper process so that the window really belongs to
 * another program. FrontIs asks the X server for the present state, while the fixture's watch
 * counts the changes it hears; the two are waited for separately because either can come first.
 * StepsAside then judges whether the window covers the monitor.
 */
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/FullScreen.h"
#include "platform/Foreground.h"
#include "platform/Native.h"
#include "platform/qt/Backend.h"

namespace {

// Another program's window, for as long as the object lives.
class TOther {
public:
    explicit TOther(const QStringList& args) {
        FProcess.start(DIVO_OTHERWINDOW, args);
        // The helper's first line is its window's id in hexadecimal. If it doesn't start, or says
        // nothing for five seconds, Id stays 0, which is no window, and the tests stop at their
        // check of it.
        if (FProcess.waitForReadyRead(5000)) Id = FProcess.readLine().trimmed().toUInt(nullptr, 16);
    }
    ~TOther() { Close(); }
    // A test may close the window early and the destructor calls this again, which does nothing to
    // a process that has ended. Waiting matters because the X server drops the window only when
    // its client is gone.
    void Close() {
        FProcess.kill();
        FProcess.waitForFinished(2000);
    }
    xcb_window_t Id = 0;

private:
    QProcess FProcess;
};

std::string Describe(const std::optional<TForegroundWindow>& f) {
    // No window in front is an ordinary answer, so the failure messages must cope with it.
    if (!f) return "none";
    const TRect& r = f->Bounds;
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "-" + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom) + " kind " + std::to_string(int(f->Kind));
}

TRect ScreenRect() {
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    // Right and bottom lie just past the last pixel. QRect's own right() is one less, so the width
    // is added instead: a screen 1024 wide from 0 ends at 1024, not 1023.
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

class QtForeground : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt's application has to exist before the watch is made. The handler is set before the
        // watch is enabled, so the first change is already counted.
        qt::EnsureApplication();
        watch = std::make_unique<TForegroundWatch>(nullptr);
        watch->OnChange = [this](TObject*) { ++heard; };
        watch->SetEnabled(true);
    }
    // Until the window in front is as asked, events of the watch heard meanwhile.
    static bool FrontIs(const std::function<bool(const TForegroundWindow&)>& want) {
        // Checks again and again for up to five seconds while events are processed. While no
        // window is in front the condition isn't asked, only awaited.
        return QTest::qWaitFor(
            [&] {
                const std::optional<TForegroundWindow> f = native::ForegroundWindow();
                return f && want(*f);
            },
            5000);
    }
    std::unique_ptr<TForegroundWatch> watch;
    int heard = 0;
};

TEST_F(QtForeground, AnotherProgramsFullScreenWindowCoversTheMonitorUntilItCloses) {
    const TRect monitor = ScreenRect();
    TOther film({"fullscreen"});
    ASSERT_NE(film.Id, 0u);
    ASSERT_TRUE(FrontIs([&](const TForegroundWindow& f) { return f.Bounds == monitor; }))
        << Describe(native::ForegroundWindow());
    const std::optional<TForegroundWindow> front = native::ForegroundWindow();
    EXPECT_EQ(front->Kind, TWindowKind::wkOther);
    EXPECT_TRUE(StepsAside(front, monitor, native::ShellState()));
    // What the server says can come before the events that say it changed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard > 0; }, 3000)) << "the window coming to the front was not heard";
    // Lets late events of the opening arrive before the count is cleared, so that what is heard
    // next comes from the closing.
    QTest::qWait(200);
    heard = 0;
    film.Close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard > 0; }, 3000)) << "its closing was not heard";
    // The server may take a moment to name the next window in front, so the verdict is awaited
    // too.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !StepsAside(native::ForegroundWindow(), monitor, native::ShellState()); }, 3000))
        << Describe(native::ForegroundWindow());
}

// The frame counts: the window manager's border round a window is part of what covers.
TEST_F(QtForeground, AnOrdinaryWindowIsItsFrameAndItsMovesAreHeard) {
    TOther editor({"plain", "100", "120", "300", "200"});
    ASSERT_NE(editor.Id, 0u);
    // Larger than the 300 by 200 asked for, not equal to it: the border's thickness depends on the
    // window manager.
    ASSERT_TRUE(FrontIs([&](const TForegroundWindow& f) {
        return f.Kind == TWindowKind::wkOther && f.Bounds.Width() > 300 && f.Bounds.Height() > 200;
    })) << Describe(native::ForegroundWindow());
    const TRect was = native::ForegroundWindow()->Bounds;
    QTest::qWait(200);
    EXPECT_FALSE(StepsAside(native::ForegroundWindow(), ScreenRect(), native::ShellState()));

    // Moved and made larger by another client, as a user's drag would.
    xcb_connection_t* c = qt::XConnection();
    // The values must follow the order of the mask's bits: x, y, width, height.
    const std::uint32_t to[] = {200, 150, 400, 260};
    xcb_configure_window(c, editor.Id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         to);
    // The request is only queued until the flush, so clearing the count here can't lose the move's
    // own event.
    heard = 0;
    xcb_flush(c);
    ASSERT_TRUE(FrontIs([&](const TForegroundWindow& f) {
        // The border stays as thick as it was, so growing from 300 by 200 to 400 by 260 adds
        // exactly 100 and 60 to the frame. The left edge need only differ, since window managers
        // place the frame differently for the same request.
        return f.Bounds.Width() == was.Width() + 100 && f.Bounds.Height() == was.Height() + 60 &&
               f.Bounds.Left != was.Left;
    })) << Describe(native::ForegroundWindow());
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard > 0; }, 3000)) << "the move was not heard";
}

// Brought to the front as a pager would: a desktop the size of the screen and a panel never count.
TEST_F(QtForeground, TheDesktopAndPanelsAreToldApart) {
    // On a screen of 1024 by 768 the desktop's rectangle equals a full-screen window's, so only
    // its kind keeps StepsAside from saying yes.
    const struct {
        const char* type;
        QStringList place;
        TWindowKind kind;
    } cases[] = {{"desktop", {"0", "0", "1024", "768"}, TWindowKind::wkDesktop},
                 {"dock", {"0", "0", "1024", "30"}, TWindowKind::wkShell}};
    for (const auto& k : cases) {
        TOther other(QStringList{k.type} + k.place);
        ASSERT_NE(other.Id, 0u) << k.type;
        // A window manager may not give such windows the front by itself, so it is asked to.
        qt::ActivateOtherWindow(other.Id);
        EXPECT_TRUE(FrontIs([&](const TForegroundWindow& f) { return f.Kind == k.kind; }))
            << k.type << ": " << Describe(native::ForegroundWindow());
        EXPECT_FALSE(StepsAside(native::ForegroundWindow(), ScreenRect(), native::ShellState())) << k.type;
    }
}

TEST_F(QtForeground, OurOwnWindowIsOurs) {
    QWidget own;
    own.setGeometry(ScreenRect().Left, ScreenRect().Top, 200, 100);
    own.show();
    // A window that isn't on the screen yet can't be activated.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
    own.activateWindow();
    EXPECT_TRUE(FrontIs([](const TForegroundWindow& f) { return f.Kind == TWindowKind::wkOwn; }))
        << Describe(native::ForegroundWindow());
}

}  // namespace
