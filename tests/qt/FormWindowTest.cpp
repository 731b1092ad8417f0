/*
 * Tests the portable forms as real Qt widgets on an X11 screen: window flags, shape, painting,
 * input, timers and message boxes. A test sets up a TForm, reaches its widget through WidgetOf
 * and, where the window must be visible, shows it and calls Settle, because mapping and painting
 * happen later in the event loop. WindowStates asks the X server itself where Qt's own flags
 * wouldn't prove what the window manager sees.
 */
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/Timers.h"
#include "platform/WindowShape.h"
#include "platform/qt/Backend.h"

namespace {

// The handle holds the address of the form's QWidget, and the cast turns it back. That is true of
// this Qt backend only.
QWidget& WidgetOf(TForm& form) { return *reinterpret_cast<QWidget*>(form.Handle()); }

// The window's _NET_WM_STATE, as the window manager reads it.
std::vector<std::string> WindowStates(QWidget& w) {
    // Qt's own connection: the server handles requests on one connection in order, so these see
    // what Qt has already sent.
    xcb_connection_t* c = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const auto atom = [c](const char* name) {
        // The 0 asks for the atom to be made if it doesn't exist, so the reply names one either
        // way. Replies are allocated by xcb and freed by the caller, here and below.
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r->atom;
        std::free(r);
        return a;
    };
    // The length is counted in units of four bytes, so up to 32 states are read.
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(w.winId()), atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 32), nullptr);
    std::vector<std::string> names;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
    // The length comes in bytes and an atom takes four: 12 bytes are three states. A window
    // without the property gives length 0 and an empty list.
    for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i) {
        xcb_get_atom_name_reply_t* n = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atoms[i]), nullptr);
        // The name in the reply has no null at its end, so its length must be passed along.
        names.emplace_back(xcb_get_atom_name_name(n), std::size_t(xcb_get_atom_name_name_length(n)));
        std::free(n);
    }
    std::free(r);
    return names;
}

// Until the window is on the screen and painted.
void Settle(QWidget& w) {
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(50);
}

// A control that remembers the rectangles it was asked to paint.
class TRecorder : public TControl {
public:
    using TControl::TControl;
    // Mutable because Paint is const and still has to note its calls.
    mutable std::vector<TRect> painted;
    void Paint(TSurface& surface, const TRect& clip) const override {
        painted.push_back(clip);
        surface.FillRect(clip, 0x20A040);
    }
};

class QtFormWindow : public ::testing::Test {
protected:
    void SetUp() override { qt::EnsureApplication(); }
    // The face's kind of form: borderless, on top of everything.
    static void MakeFace(TForm& form) {
        form.BorderStyle = TBorderStyle::bsNone;
        form.FormStyle = TFormStyle::fsStayOnTop;
        form.Color = 0x2050F0;
        // The tests below rely on this 60 by 40 size for their masks and pixel positions.
        form.SetBounds(100, 80, 60, 40);
    }
};

TEST_F(QtFormWindow, TheFaceNeverTakesTheKeyboardNorATaskbarEntry) {
    TForm face(nullptr), dialog(nullptr);
    MakeFace(face);
    dialog.BorderStyle = TBorderStyle::bsDialog;
    const Qt::WindowFlags f = WidgetOf(face).windowFlags();
    // The window types share bits with one another, so the type is cut out with the mask and
    // compared whole. Testing single bits would take a tool window for a dialog.
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Tool);
    for (const Qt::WindowType flag : {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus})
        EXPECT_TRUE(f & flag) << std::hex << flag;
    EXPECT_TRUE(WidgetOf(face).testAttribute(Qt::WA_ShowWithoutActivating));
    face.Show();
    Settle(WidgetOf(face));
    // Read only after the window has settled, since the states on the server belong to a window
    // that is shown.
    const std::vector<std::string> states = WindowStates(WidgetOf(face));
    for (const char* state : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE"})
        EXPECT_NE(std::find(states.begin(), states.end(), state), states.end()) << state;
    const Qt::WindowFlags d = WidgetOf(dialog).windowFlags();
    EXPECT_EQ(d & Qt::WindowType_Mask, Qt::Dialog);
    // The counterpart: a dialog must be able to take the keyboard.
    EXPECT_FALSE(d & Qt::WindowDoesNotAcceptFocus);
}

TEST_F(QtFormWindow, TheShapeIsThePortableMaskToThePixel) {
    TForm face(nullptr);
    MakeFace(face);
    // The square and its hole test an inner outline; the triangle has slanted edges, where two
    // ways of rounding would differ by a pixel.
    const std::vector<TPoint> square{{10, 5}, {50, 5}, {50, 35}, {10, 35}},
        hole{{20, 12}, {40, 12}, {40, 28}, {20, 28}};
    const std::vector<TPoint> triangle{{0, 39}, {30, 0}, {59, 39}};
    TWindowShape whole;
    whole.WholeWindow = true;
    TWindowShape ring{false, {square, hole}}, slanted{false, {triangle}}, holed{true, {hole}};
    for (const TWindowShape* shape : {&whole, &ring, &slanted, &holed}) {
        ASSERT_TRUE(face.SetShape(*shape));
        const QRegion mask = WidgetOf(face).mask();
        const TPixelMask expected = shape->Mask(60, 40);
        // The loops go one pixel beyond each edge, from -1 to 60 and from -1 to 40, so a mask that
        // spills over the window is caught. Counting gives one message per shape instead of one
        // per pixel.
        int wrong = 0;
        for (int y = -1; y <= 40; ++y)
            for (int x = -1; x <= 60; ++x) wrong += mask.contains(QPoint(x, y)) != expected.Contains(x, y);
        EXPECT_EQ(wrong, 0) << "shape " << (shape - &whole);
    }
    // A shape with nothing in it is refused, and the window keeps the last one.
    const QRegion before = WidgetOf(face).mask();
    EXPECT_FALSE(face.SetShape(TWindowShape{}));
    EXPECT_EQ(WidgetOf(face).mask(), before);
}

TEST_F(QtFormWindow, PaintsTheSurfaceAndOnlyWhatChanged) {
    TForm face(nullptr);
    MakeFace(face);
    auto* pupil = TComponent::Create<TRecorder>(&face);
    pupil->SetBounds(10, 10, 8, 8);
    face.Show();
    Settle(WidgetOf(face));
    const QImage shown = WidgetOf(face).grab().toImage();
    // The point (2, 2) lies outside the control's box, which runs from 10 to 18, and shows the
    // form's colour; (12, 12) lies inside it. The mask drops the alpha byte.
    EXPECT_EQ(shown.pixel(2, 2) & 0xFFFFFFu, 0x2050F0u);
    EXPECT_EQ(shown.pixel(12, 12) & 0xFFFFFFu, 0x20A040u);

    // Forgets the first painting and the grab, so that only later requests are judged.
    pupil->painted.clear();
    QTest::qWait(100);
    EXPECT_TRUE(pupil->painted.empty()) << "a moment in which nothing changed painted the pupil";
    pupil->SetLeft(14);  // the old box and the new one
    QTest::qWait(100);
    ASSERT_FALSE(pupil->painted.empty());
    // The control is 8 wide, so moving it from 10 to 14 touches 10 to 18 and 14 to 22, together 10
    // to 22. A rectangle equal to its intersection with that box lies wholly inside it.
    for (const TRect& r : pupil->painted) EXPECT_TRUE(r.Intersect(TRect{10, 10, 22, 18}) == r);
}

TEST_F(QtFormWindow, MouseAndKeysComeAsTheFormsEvents) {
    TForm face(nullptr);
    MakeFace(face);
    std::vector<std::string> seen;
    // Writes button, shift state and position as one line, so that a single comparison checks
    // values and order alike.
    auto text = [](TMouseButton b, TShiftState s, int x, int y) {
        return std::to_string(int(b)) + " " + std::to_string(s) + " " + std::to_string(x) + "," + std::to_string(y);
    };
    face.OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        seen.push_back("down " + text(b, s, x, y));
    };
    face.OnMouseUp = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        seen.push_back("up " + text(b, s, x, y));
    };
    face.OnKeyDown = [&](TObject*, TKey& key, TShiftState s) {
        seen.push_back("key " + std::to_string(key) + " " + std::to_string(s));
    };
    face.Show();
    QWidget& w = WidgetOf(face);
    Settle(w);
    QTest::mousePress(&w, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(7, 8));
    QTest::mousePress(&w, Qt::RightButton, Qt::ControlModifier, QPoint(30, 20));
    QTest::mouseRelease(&w, Qt::RightButton, Qt::NoModifier, QPoint(30, 20));
    // A click is a press and a release. Only the press is listened for, so it leaves one line.
    QTest::keyClick(&w, Qt::Key_Escape);
    // A press carries its own button in the shift state, beside Shift or Ctrl. By the release the
    // button is no longer held, so the state is 0.
    const std::vector<std::string> expected = {
        "down 0 " + std::to_string(ssShift | ssLeft) + " 5,6",
        "up 0 0 7,8",
        "down 1 " + std::to_string(ssCtrl | ssRight) + " 30,20",
        "key 27 0",
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(QtFormWindow, DeadlinesFireInsideNestedLoops) {
    TComponent owner(nullptr);
    auto* deadline = TComponent::Create<TDeadline>(&owner);
    std::uint64_t firedAt = 0;
    deadline->OnTimer = [&](TObject*) { firedAt = MonotonicNow(); };
    // Arm takes a moment on the clock of MonotonicNow, not a delay.
    const std::uint64_t due = MonotonicNow() + 40;
    deadline->Arm(due);
    QEventLoop nested;  // as a menu's or a dialog's loop runs
    QTimer::singleShot(300, &nested, &QEventLoop::quit);
    nested.exec();
    // Also fails if the deadline never fired, as firedAt is then still 0.
    EXPECT_GE(firedAt, due);
    // A deadline fires once and is then no longer armed.
    EXPECT_FALSE(deadline->Armed());

    // A timer that stops itself from its own handler fires once.
    auto* timer = TComponent::Create<TTimer>(&owner);
    int ticks = 0;
    // Nothing switches the timer on here: setting an interval and a handler is enough. The wait
    // below leaves time for many more ticks, so a count of one shows that stopping it took effect.
    timer->SetInterval(10);
    timer->SetOnTimer([&](TObject*) {
        ++ticks;
        timer->SetEnabled(false);
    });
    QTest::qWait(100);
    EXPECT_EQ(ticks, 1);
}

TEST_F(QtFormWindow, MessageBoxesAnswerWithTheButtonPressed) {
    TApplication app;
    struct Case {
        TMessageButtons buttons;
        Qt::Key key;
        int expected;
    };
    // Return takes the button offered first and Escape the refusal. A box with nothing but OK has
    // no refusal, so both keys answer mrOk.
    const Case cases[] = {
        {TMessageButtons::YesNo, Qt::Key_Return, mrYes},
        {TMessageButtons::YesNo, Qt::Key_Escape, mrNo},
        {TMessageButtons::Ok, Qt::Key_Return, mrOk},
        {TMessageButtons::Ok, Qt::Key_Escape, mrOk},
    };
    for (const Case& c : cases) {
        // The box runs its own loop: the key comes from inside it.
        QTimer::singleShot(300, [&c] {
            if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, c.key);
        });
        // Returns only when the box has closed, so c, which the timer's function holds by
        // reference, is still there when the key is sent.
        EXPECT_EQ(app.MessageBox("Remove the face?", "Blinkwood Divo", TMessageKind::Question, c.buttons), c.expected)
            << int(c.key);
    }
}

}  // namespace
