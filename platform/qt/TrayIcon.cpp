#include "platform/TrayIcon.h"

#include <QIcon>
#include <QSystemTrayIcon>
#include <QTimer>
#include <memory>
#include <utility>

#include "platform/Forms.h"
#include "platform/Native.h"
#include "platform/qt/Backend.h"

// The icon through Qt: the desktop's StatusNotifier host over D-Bus, or else the XEmbed tray.
// Its presses come through the activated signal and open our own menu; Qt's context menu,
// which a host would show in its own way without our previews, is never set. Made and shown
// from the event loop: finding the host takes milliseconds the face's window would wait for.
struct TNativeTrayIcon {
    TTrayIcon* icon = nullptr;
    std::unique_ptr<QSystemTrayIcon> tray;
    bool pending = false;  // asked for, on its way
    QObject alive;         // the pending show's context: it goes with the icon
};

namespace {

void Activated(TTrayIcon& icon, QSystemTrayIcon::ActivationReason reason) {
    // The reason is all Qt tells; the menu opens at the cursor whichever button it was.
    switch (reason) {
        case QSystemTrayIcon::Trigger:
        case QSystemTrayIcon::DoubleClick:
            qt::Guarded([&icon] { icon.MouseDown(TMouseButton::mbLeft); });
            break;
        case QSystemTrayIcon::Context:
            qt::Guarded([&icon] { icon.MouseDown(TMouseButton::mbRight); });
            break;
        case QSystemTrayIcon::MiddleClick:
            qt::Guarded([&icon] { icon.MouseDown(TMouseButton::mbMiddle); });
            break;
        default:
            break;
    }
}

QIcon IconOf(const TTrayIcon& icon) {
    if (const auto* q = reinterpret_cast<const QIcon*>(icon.Icon)) return *q;
    return QIcon();
}

}  // namespace

namespace native {

TNativeTrayIcon* CreateTrayIcon(TTrayIcon& icon, TForm&) {
    qt::EnsureApplication();
    auto t = std::make_unique<TNativeTrayIcon>();
    t->icon = &icon;
    return t.release();
}

void DestroyTrayIcon(TNativeTrayIcon* t) { delete t; }

// With no host yet (a session still starting) Qt keeps the icon and shows it when one comes.
bool AddTrayIcon(TNativeTrayIcon* t) {
    const bool had = t->pending || (t->tray && t->tray->isVisible());
    if (t->tray) {
        t->tray->setIcon(IconOf(*t->icon));
        t->tray->setToolTip(qt::Text(t->icon->Hint));
    }
    if (had) return false;
    t->pending = true;
    QTimer::singleShot(0, &t->alive, [t] {
        if (!std::exchange(t->pending, false)) return;
        if (!t->tray) {
            t->tray = std::make_unique<QSystemTrayIcon>();
            TTrayIcon& icon = *t->icon;
            QObject::connect(t->tray.get(), &QSystemTrayIcon::activated,
                             [&icon](QSystemTrayIcon::ActivationReason reason) { Activated(icon, reason); });
        }
        t->tray->setIcon(IconOf(*t->icon));
        t->tray->setToolTip(qt::Text(t->icon->Hint));
        t->tray->show();
    });
    return true;
}

bool RemoveTrayIcon(TNativeTrayIcon* t) {
    const bool had = std::exchange(t->pending, false) || (t->tray && t->tray->isVisible());
    if (t->tray) t->tray->hide();
    return had;
}

bool ModifyTrayIcon(TNativeTrayIcon* t) {
    if (t->pending) return true;  // shown with the hint it has by then
    if (!t->tray || !t->tray->isVisible()) return false;
    t->tray->setToolTip(qt::Text(t->icon->Hint));
    return true;
}

}  // namespace native
