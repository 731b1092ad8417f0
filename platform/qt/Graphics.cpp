/*
 * Turns the program's byte strings, colours and fonts into Qt's, and draws a form's labels with
 * them. Text tries UTF-8 before Windows-1252, while Bytes writes Windows-1252 alone, so a round
 * trip may change the bytes. HasLabelsIn and DrawLabels choose labels by the same test and must be
 * changed together.
 */
#include <QApplication>
#include <QPalette>
#include <QStringDecoder>
#include <algorithm>
#include <array>

#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/Native.h"
#include "platform/qt/Backend.h"

namespace {

// Windows-1252's characters from 0x80 to 0x9F; the rest of its upper half is Latin-1's.
constexpr std::array<char16_t, 32> Upper = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

namespace qt {

// Except for what is whole UTF-8 beyond ASCII: file names from the system, which no
// Windows-1252 text of the program's own would be.
QString Text(const std::string& s) {
    const bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        // Stateless makes a sequence cut off at the end an error too. The bytes C3 A9 decode here
        // to one accented letter; a lone E9 fails and gives the same letter through the loop
        // below.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString decoded = utf8(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
        if (!utf8.hasError()) return decoded;
    }
    QString out;
    out.reserve(static_cast<qsizetype>(s.size()));
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        // Byte 0x80 takes Upper[0], 0x20AC, the euro sign; from 0xA0 on, the byte is the
        // character's own number.
        out.append(QChar(b >= 0x80 && b < 0xA0 ? Upper[b - 0x80] : char16_t(b)));
    }
    return out;
}

std::string Bytes(const QString& s) {
    std::string out;
    out.reserve(static_cast<std::size_t>(s.size()));
    // This goes by UTF-16 unit, so a character outside the basic plane becomes two question marks.
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        char b = '?';  // beyond what the program's files can hold
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            b = static_cast<char>(u);
        } else {
            for (std::size_t i = 0; i < Upper.size(); ++i)
                if (Upper[i] == u) b = static_cast<char>(0x80 + i);
        }
        out.push_back(b);
    }
    return out;
}

QColor Color(TColor c) {
    const TColor plain = native::SystemColor(c);
    // Red is in the high byte of the three: 0xFF8000 gives red 255, green 128, blue 0.
    return QColor(int((plain >> 16) & 0xFF), int((plain >> 8) & 0xFF), int(plain & 0xFF));
}

QFont FontOf(const TFont& font) {
    QFont f(Text(font.Name));
    // The height is in pixels; zero or a negative one gives 13.
    f.setPixelSize(font.Height > 0 ? font.Height : 13);
    f.setBold(font.Bold);
    return f;
}

bool HasLabelsIn(const TForm& form, const TRect& area) {
    for (const TControl* c : form.Controls()) {
        const auto* label = dynamic_cast<const TLabel*>(c);
        if (label && label->Visible() && !label->BoundsRect().Intersect(area).IsEmpty()) return true;
    }
    return false;
}

// Labels are drawn whole, in the form's control order, so a later one covers an earlier one.
// Clipping to the area is the caller's part.
void DrawLabels(TForm& form, QPainter& painter, const TRect& area) {
    for (const TControl* c : form.Controls()) {
        const auto* label = dynamic_cast<const TLabel*>(c);
        if (!label || !label->Visible()) continue;
        const TRect b = label->BoundsRect();
        if (b.Intersect(area).IsEmpty()) continue;
        const QRect box(b.Left, b.Top, b.Width(), b.Height());
        if (!label->Transparent) painter.fillRect(box, Color(form.Color));
        painter.setFont(FontOf(label->Font));
        painter.setPen(Color(label->Font.Color));
        const Qt::Alignment align = label->Alignment == TAlignment::taRightJustify ? Qt::AlignRight
                                    : label->Alignment == TAlignment::taCenter     ? Qt::AlignHCenter
                                                                                   : Qt::AlignLeft;
        // With TextShowMnemonic an ampersand underlines the letter after it and isn't drawn
        // itself.
        painter.drawText(box, int(align | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs | Qt::TextShowMnemonic),
                         Text(label->Caption));
    }
}

}  // namespace qt

namespace native {

// The colours of the widgets' palette.
TColor SystemColor(TColor c) {
    // Only a top byte of FF marks a system colour. Results have a zero top byte, so resolving one
    // again changes nothing.
    if ((c & 0xFF000000u) != 0xFF000000u) return c;
    qt::EnsureApplication();
    const QPalette palette = QApplication::palette();
    // Any system colour but clWindowText comes out as the window's background.
    const QColor q = c == clWindowText ? palette.color(QPalette::WindowText) : palette.color(QPalette::Window);
    return TColor(q.red()) << 16 | TColor(q.green()) << 8 | TColor(q.blue());
}

}  // namespace native
