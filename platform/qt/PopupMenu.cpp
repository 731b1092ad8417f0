/*
 * Builds a tree of Qt menus from the program's menu items, runs it at a screen point and returns
 * the chosen item, or null when none was. Build records which item each action stands for, and
 * TrackPopupMenu looks the chosen action up there. For an item with a picture, PictureOf puts mark
 * and picture into one icon, and TMenuStyle makes room for it.
 */
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QPen>
#include <QPixmap>
#include <QPolygon>
#include <QProxyStyle>
#include <algorithm>
#include <map>
#include <memory>

#include "platform/Menus.h"
#include "platform/Native.h"
#include "platform/qt/Backend.h"

namespace {

// The space kept for the mark at the left of each picture, and the least height of the icon.
constexpr int MarkWidth = 16;

// An item's mark and picture, its own alpha kept: Qt's styles draw a checked item's icon in place
// of its mark, and the face on show must keep its mark beside its picture.
QPixmap PictureOf(const TMenuItem& item, int column) {
    const TBitmap& b = item.Bitmap;
    QImage image(MarkWidth + std::max(column, b.Width), std::max(b.Height, MarkWidth), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The picture is centred in the column after the mark: one 24 wide in a column of 32 starts at
    // 16 + 4 = 20. One 8 high in an icon of 16 starts at row 4.
    const int left = MarkWidth + (column - b.Width) / 2, top = (image.height() - b.Height) / 2;
    for (std::int32_t y = 0; y < b.Height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(top + y)) + left;
        for (std::int32_t x = 0; x < b.Width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(b.Width) + std::size_t(x);
            // An empty Alpha means an opaque picture. The top byte of Pixels is dropped either
            // way.
            const std::uint32_t a = b.Alpha.empty() ? 255 : b.Alpha[i];
            row[x] = (a << 24) | (b.Pixels[i] & 0xFFFFFF);
        }
    }
    if (item.Checked()) {
        // The painter lives only in this block, so it has finished before the image is made into a
        // pixmap.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = QApplication::palette().color(QPalette::Text);
        const int mid = image.height() / 2;
        if (item.RadioItem) {
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawEllipse(QPoint(MarkWidth / 2 - 1, mid), 4, 4);
        } else {
            p.setPen(QPen(ink, 2));
            p.drawPolyline(QPolygon({QPoint(3, mid), QPoint(6, mid + 3), QPoint(12, mid - 4)}));
        }
    }
    return QPixmap::fromImage(image);
}

// Qt's menus draw icons at the small icon size: here at the pictures' own.
class TMenuStyle : public QProxyStyle {
public:
    // The icon size is a single number for a square, so the larger side is taken and neither is
    // cut down.
    TMenuStyle(int width, int height) : FSide(std::max(width, height)) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_SmallIconSize && FSide > 0) return FSide;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int FSide;
};

void Build(QMenu& menu, const TMenuItem& parent, std::map<QAction*, TMenuItem*>& commands) {
    // The widest visible picture of this level; a submenu works out its own column.
    int column = 0;
    for (int i = 0; i < parent.Count(); ++i)
        if (parent.Items(i)->Visible) column = std::max(column, parent.Items(i)->Bitmap.Width);
    std::map<int, QActionGroup*> groups;
    for (int i = 0; i < parent.Count(); ++i) {
        TMenuItem& item = *parent.Items(i);
        if (!item.Visible) continue;
        if (item.IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        // An item with children becomes a submenu and isn't put in commands, so it is never the
        // one returned.
        if (item.Count() > 0) {
            QMenu* sub = menu.addMenu(qt::Text(item.Caption));
            sub->setEnabled(item.Enabled);
            if (!item.Bitmap.Empty()) sub->setIcon(QIcon(PictureOf(item, column)));
            Build(*sub, item, commands);
            continue;
        }
        QAction* action = menu.addAction(qt::Text(item.Caption));
        action->setEnabled(item.Enabled);
        // The icon already holds the mark, so such an action isn't made checkable.
        if (!item.Bitmap.Empty()) {
            action->setIcon(QIcon(PictureOf(item, column)));
        } else if (item.RadioItem || item.Checked()) {
            action->setCheckable(true);
            action->setChecked(item.Checked());
        }
        // A radio item's mark is a dot: Qt draws one for the items of an exclusive group.
        if (item.RadioItem && item.Bitmap.Empty()) {
            // Groups are per menu level and GroupIndex: the map is local to this call, and a
            // number's first use makes the group, which the menu then owns.
            QActionGroup*& group = groups[item.GroupIndex];
            if (!group) group = new QActionGroup(&menu);
            group->addAction(action);
        }
        commands[action] = &item;
    }
}

}  // namespace

namespace native {

TMenuItem* TrackPopupMenu(TPopupMenu& menu, std::int32_t x, std::int32_t y) {
    qt::EnsureApplication();
    qt::ReleaseCapture();
    QMenu popup;
    std::map<QAction*, TMenuItem*> commands;
    Build(popup, *menu.Items(), commands);
    // Sized over the commands of all levels, as one style serves them all: a picture of 32 x 32
    // asks for 48 x 32, and so for a side of 48.
    int width = 0, height = 0;
    for (const auto& [action, item] : commands) {
        if (item->Bitmap.Empty()) continue;
        width = std::max(width, MarkWidth + item->Bitmap.Width);
        height = std::max({height, MarkWidth, item->Bitmap.Height});
    }
    TMenuStyle style(width, height);
    if (width > 0) {
        popup.setStyle(&style);
        // A widget's style isn't passed on to its children, so each submenu is given it too.
        for (QMenu* sub : popup.findChildren<QMenu*>()) sub->setStyle(&style);
    }
    // This blocks until the menu closes. Dismissing it gives a null action, which commands doesn't
    // hold, and so a null result.
    QAction* chosen = popup.exec(QPoint(x, y));
    const auto it = commands.find(chosen);
    return it == commands.end() ? nullptr : it->second;
}

}  // namespace native
