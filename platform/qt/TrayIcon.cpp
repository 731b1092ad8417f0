#include "platform/TrayIcon.h"

#include <QIcon>
#include <QSystemTrayIcon>
#include <memory>

#include "platform/Forms.h"
#include "platform/Native.h"
#include "platform/qt/Backend.h"

// The icon through Qt: the desktop's StatusNotifier host over D-Bus, or else the XEmbed tray.
// Its presses come through the activated signal and open our own menu; Qt's context menu,
// which a host would show in its own way without our previews, is never set.
struct TNativeTrayIcon {
    TTrayIcon* icon = nullptr;
    std::unique_ptr<QSystemTrayIcon> tray;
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
    t->tray = std::make_unique<QSystemTrayIcon>();
    QObject::connect(t->tray.get(), &QSystemTrayIcon::activated,
                     [&icon](QSystemTrayIcon::ActivationReason reason) { Activated(icon, reason); });
    return t.release();
}

void DestroyTrayIcon(TNativeTrayIcon* t) { delete t; }

// With no host yet (a session still starting) Qt keeps the icon and shows it when one comes.
bool AddTrayIcon(TNativeTrayIcon* t) {
    QSystemTrayIcon& tray = *t->tray;
    tray.setIcon(IconOf(*t->icon));
    tray.setToolTip(qt::Text(t->icon->Hint));
    const bool had = tray.isVisible();
    tray.show();
    return !had && QSystemTrayIcon::isSystemTrayAvailable();
}

bool RemoveTrayIcon(TNativeTrayIcon* t) {
    const bool had = t->tray->isVisible();
    t->tray->hide();
    return had;
}

bool ModifyTrayIcon(TNativeTrayIcon* t) {
    if (!t->tray->isVisible()) return false;
    t->tray->setToolTip(qt::Text(t->icon->Hint));
    return true;
}

}  // namespace native
