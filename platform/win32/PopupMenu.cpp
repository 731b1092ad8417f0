#include "platform/win32/Win.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Menus.h"
#include "platform/Native.h"
#include "platform/ScopeGuard.h"
#include "platform/win32/Backend.h"

namespace {

// Command ids are positions in this list plus one; 0 means the menu was dismissed.
using TCommands = std::vector<TMenuItem*>;

// An item with a picture is drawn by us: the system's menus draw a bitmap in the check mark's
// place on some systems, and the face on show must keep its mark beside its picture.
struct TDrawnItem {
    std::string caption;
    bool radio = false;
    HBITMAP bitmap = nullptr;  // 32-bit, alpha premultiplied, owned by TMenuArt
    SIZE size{};
    int column = 0;        // the widest picture of its menu: the captions line up after it
    HFONT font = nullptr;  // the menu's, owned by TMenuArt
};

// An item's picture as the menu draws it, kept with the picture it was made from.
struct TPicture {
    TBitmap source;
    TBitmapHandle bitmap;
};

// What the owner-drawn items of the open menu use. The pictures and the font are kept for the
// next opening while they are still the same: making them again each time grows with the faces.
struct TMenuArt {
    std::vector<std::unique_ptr<TDrawnItem>> items;
    std::map<const TMenuItem*, TPicture> pictures;  // by item, this opening's
    std::map<const TMenuItem*, TPicture> kept;      // the last opening's, while this one is built
    TFontHandle font;
    LOGFONTA fontMade{};
    bool fontChecked = false;  // this opening
};

// The menu's font as the system describes it now.
void CheckMenuFont(TMenuArt& art) {
    if (art.fontChecked) return;
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        win32::ThrowLastError("Can't create the menu's font");
    if (!art.font || std::memcmp(&metrics.lfMenuFont, &art.fontMade, sizeof art.fontMade) != 0) {
        TFontHandle f(::CreateFontIndirectA(&metrics.lfMenuFont));
        if (!f) win32::ThrowLastError("Can't create the menu's font");
        art.font = std::move(f);
        art.fontMade = metrics.lfMenuFont;
    }
    art.fontChecked = true;
}

TBitmapHandle AlphaBitmap(const TBitmap& b) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = b.Width;
    info.bmiHeader.biHeight = -b.Height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    TBitmapHandle h(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!h) win32::ThrowLastError("Can't create a menu item's picture");
    auto* out = static_cast<std::uint32_t*>(bits);
    for (size_t i = 0; i < b.Pixels.size(); ++i) {
        const std::uint32_t a = b.Alpha.empty() ? 255 : b.Alpha[i], c = b.Pixels[i];
        auto scaled = [&](int shift) { return (((c >> shift) & 0xFF) * a / 255) << shift; };
        out[i] = (a << 24) | scaled(16) | scaled(8) | scaled(0);
    }
    return h;
}

bool SamePicture(const TBitmap& a, const TBitmap& b) {
    return a.Width == b.Width && a.Height == b.Height && a.Pixels == b.Pixels && a.Alpha == b.Alpha;
}

HBITMAP PictureOf(const TMenuItem& item, TMenuArt& art) {
    TPicture picture;
    const auto kept = art.kept.find(&item);
    if (kept != art.kept.end() && SamePicture(kept->second.source, item.Bitmap))
        picture = std::move(kept->second);
    else
        picture = {item.Bitmap, AlphaBitmap(item.Bitmap)};
    const HBITMAP h = picture.bitmap.Get();
    art.pictures[&item] = std::move(picture);
    return h;
}

TDrawnItem* DrawnItem(const TMenuItem& item, int column, TMenuArt& art) {
    CheckMenuFont(art);
    auto d = std::make_unique<TDrawnItem>();
    d->caption = item.Caption;
    d->radio = item.RadioItem;
    d->bitmap = PictureOf(item, art);
    d->size = {item.Bitmap.Width, item.Bitmap.Height};
    d->column = column;
    d->font = art.font.Get();
    art.items.push_back(std::move(d));
    return art.items.back().get();
}

TMenuHandle BuildMenu(const TMenuItem& parent, TCommands& commands, TMenuArt& art);

void AppendItem(HMENU menu, TMenuItem& item, int column, TCommands& commands, TMenuArt& art) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    if (item.IsSeparator()) {
        info.fMask = MIIM_FTYPE;
        info.fType = MFT_SEPARATOR;
    } else {
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_ID;
        info.fType = item.RadioItem ? MFT_RADIOCHECK : MFT_STRING;
        info.fState = (item.Checked() ? MFS_CHECKED : 0u) | (item.Enabled ? 0u : MFS_GRAYED);
        info.dwTypeData = const_cast<char*>(item.Caption.c_str());
        commands.push_back(&item);
        info.wID = static_cast<UINT>(commands.size());
        if (!item.Bitmap.Empty()) {
            info.fMask |= MIIM_DATA;
            info.fType |= MFT_OWNERDRAW;
            info.dwItemData = reinterpret_cast<ULONG_PTR>(DrawnItem(item, column, art));
        }
    }
    TMenuHandle sub;
    if (!item.IsSeparator() && item.Count() > 0) {
        sub = BuildMenu(item, commands, art);
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = sub.Get();
    }
    if (!::InsertMenuItemA(menu, static_cast<UINT>(::GetMenuItemCount(menu)), TRUE, &info))
        win32::ThrowLastError("Can't add the menu item \"" + item.Caption + "\"");
    sub.Release();  // the parent menu owns it now
}

TMenuHandle BuildMenu(const TMenuItem& parent, TCommands& commands, TMenuArt& art) {
    TMenuHandle menu(::CreatePopupMenu());
    if (!menu) win32::ThrowLastError("Can't create a popup menu");
    int column = 0;
    for (int i = 0; i < parent.Count(); ++i)
        if (parent.Items(i)->Visible) column = std::max(column, parent.Items(i)->Bitmap.Width);
    for (int i = 0; i < parent.Count(); ++i)
        if (parent.Items(i)->Visible) AppendItem(menu.Get(), *parent.Items(i), column, commands, art);
    return menu;
}

// Check mark, picture and caption, each with a gap after it.
constexpr int Gap = 4;

SIZE CaptionSize(const TDrawnItem& d) {
    TMemoryDC dc(::CreateCompatibleDC(nullptr));
    RECT r{0, 0, 0, 0};
    if (dc) {
        TSelection font(dc.Get(), d.font);
        ::DrawTextA(dc.Get(), d.caption.c_str(), -1, &r, DT_SINGLELINE | DT_CALCRECT);
    }
    return {r.right - r.left, r.bottom - r.top};
}

void MeasureItem(MEASUREITEMSTRUCT& m) {
    const auto& d = *reinterpret_cast<const TDrawnItem*>(m.itemData);
    const SIZE text = CaptionSize(d);
    m.itemWidth = static_cast<UINT>(Gap + ::GetSystemMetrics(SM_CXMENUCHECK) + Gap + d.column + 2 * Gap + text.cx);
    m.itemHeight = static_cast<UINT>(std::max(d.size.cy, text.cy) + Gap);
}

// The system's glyph is black on white: copied from a monochrome bitmap it takes the text's
// and the background's colours.
void DrawMark(HDC dc, const TDrawnItem& d, int x, int midY, COLORREF text, COLORREF back) {
    const int w = ::GetSystemMetrics(SM_CXMENUCHECK), h = ::GetSystemMetrics(SM_CYMENUCHECK);
    if (d.radio) {
        // Our own dot: Wine's menu bullet is a speck of two pixels beside a 32-pixel picture.
        const int r = std::max(3, w / 4);
        const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(DC_BRUSH));
        const HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(DC_PEN));
        ::SetDCBrushColor(dc, text);
        ::SetDCPenColor(dc, text);
        ::Ellipse(dc, x + w / 2 - r, midY - r, x + w / 2 + r, midY + r);
        ::SelectObject(dc, oldPen);
        ::SelectObject(dc, oldBrush);
        return;
    }
    TMemoryDC mono(::CreateCompatibleDC(dc));
    TBitmapHandle glyph(::CreateBitmap(w, h, 1, 1, nullptr));
    if (!mono || !glyph) return;
    TSelection s(mono.Get(), glyph.Get());
    RECT r{0, 0, w, h};
    ::DrawFrameControl(mono.Get(), &r, DFC_MENU, d.radio ? DFCS_MENUBULLET : DFCS_MENUCHECK);
    ::SetTextColor(dc, text);
    ::SetBkColor(dc, back);
    ::BitBlt(dc, x, midY - h / 2, w, h, mono.Get(), 0, 0, SRCCOPY);
}

void DrawPicture(HDC dc, const TDrawnItem& d, int x, int midY) {
    TMemoryDC source(::CreateCompatibleDC(dc));
    if (!source) return;
    TSelection s(source.Get(), d.bitmap);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::GdiAlphaBlend(dc, x, midY - d.size.cy / 2, d.size.cx, d.size.cy, source.Get(), 0, 0, d.size.cx, d.size.cy, blend);
}

void DrawItem(const DRAWITEMSTRUCT& di) {
    const auto& d = *reinterpret_cast<const TDrawnItem*>(di.itemData);
    const bool selected = di.itemState & ODS_SELECTED, grayed = di.itemState & (ODS_GRAYED | ODS_DISABLED);
    const COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    const COLORREF text = ::GetSysColor(grayed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    ::FillRect(di.hDC, &di.rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    const int midY = (di.rcItem.top + di.rcItem.bottom) / 2;
    int x = di.rcItem.left + Gap;
    if (di.itemState & ODS_CHECKED) DrawMark(di.hDC, d, x, midY, text, back);
    x += ::GetSystemMetrics(SM_CXMENUCHECK) + Gap;
    DrawPicture(di.hDC, d, x + (d.column - d.size.cx) / 2, midY);
    RECT r = di.rcItem;
    r.left = x + d.column + 2 * Gap;
    TSelection font(di.hDC, d.font);
    ::SetBkMode(di.hDC, TRANSPARENT);
    ::SetTextColor(di.hDC, text);
    const UINT accel = (di.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0u;
    ::DrawTextA(di.hDC, d.caption.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | accel);
}

// While a form holds the keyboard its keys come through here: the form itself never becomes the
// active window (Wine 8 gives no keys to a window that refuses activation).
// It also owns the open menu, so it draws the items with pictures.
LRESULT CALLBACK KeyboardProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MEASUREITEM && reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->CtlType == ODT_MENU) {
        MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lp));
        return TRUE;
    }
    if (msg == WM_DRAWITEM && reinterpret_cast<DRAWITEMSTRUCT*>(lp)->CtlType == ODT_MENU) {
        DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
        return TRUE;
    }
    if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST)
        if (const auto form = reinterpret_cast<HWND>(::GetWindowLongPtrA(wnd, GWLP_USERDATA)))
            return ::SendMessageA(form, msg, wp, lp);
    return ::DefWindowProcA(wnd, msg, wp, lp);
}

// The keyboard's holder while a menu is open or a form has the keyboard: a window of its own,
// shown with an empty region. Wine 8 gives the X keyboard focus to an unmanaged window made
// foreground and never moves it back to another program's managed window; destroying this one
// while it has the focus returns it to the window manager, which gives it to the window that
// had it.
TWindowHandle KeyboardWindow(std::int32_t x, std::int32_t y) {
    constexpr char Class[] = "BlinkwoodDivoKeyboard";
    win32::RegisterWindowClass(Class, KeyboardProc, 0, nullptr, nullptr);
    TWindowHandle w(::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, Class, "", WS_POPUP, x, y, 1, 1,
                                      win32::ApplicationWindow(), nullptr, win32::Instance(), nullptr));
    if (!w) win32::ThrowLastError("Can't create the window that holds the keyboard");
    ::SetWindowRgn(w.Get(), ::CreateRectRgn(0, 0, 0, 0), FALSE);  // the system owns the region now
    return w;
}

struct TKeyboardHolder {
    TWindowHandle window;
    HWND previous = nullptr;  // the user's window, which gets the foreground back
    UINT_PTR timer = 0;       // after a menu command: when to give the keyboard back
    // The next holder, made, shaped and shown once the last one has gone, so that opening a
    // menu only enables it. Disabled, the system never makes it active by itself (when the
    // user's window closes, say); where it stands does not matter: it shows nothing.
    TWindowHandle next;
};

TKeyboardHolder& Holder() {
    static TKeyboardHolder h;
    return h;
}

void StopTimer(TKeyboardHolder& h) {
    if (h.timer) ::KillTimer(nullptr, h.timer);
    h.timer = 0;
}

void MakeNextHolder(TKeyboardHolder& h, std::int32_t x, std::int32_t y) {
    if (h.next) return;
    try {
        h.next = KeyboardWindow(x, y);
        ::EnableWindow(h.next.Get(), FALSE);
        ::ShowWindow(h.next.Get(), SW_SHOWNA);
    } catch (const std::exception&) {
        // The next menu makes its own, and says so if it can't.
    }
}

// Gives the keyboard back, if the holder (or a form that took it) still has it.
void Release(bool force) {
    TKeyboardHolder& h = Holder();
    StopTimer(h);
    if (!h.window) return;
    const HWND foreground = ::GetForegroundWindow();
    if (force || foreground == h.window.Get()) {
        ::SetForegroundWindow(h.window.Get());  // the X focus onto the holder, to fall back from
        win32::RestoreForeground(h.previous);
    }
    RECT at{};
    ::GetWindowRect(h.window.Get(), &at);
    h.window.Reset();
    h.previous = nullptr;
    MakeNextHolder(h, at.left, at.top);
}

void CALLBACK ReleaseLater(HWND, UINT, UINT_PTR, DWORD) { Release(false); }

// A holder for the user's window now in front; one that is still there is kept, with its user's window.
TKeyboardHolder& Hold(std::int32_t x, std::int32_t y) {
    TKeyboardHolder& h = Holder();
    StopTimer(h);
    if (!h.window) {
        h.previous = ::GetForegroundWindow();
        if (h.next && !::IsWindow(h.next.Get())) h.next.Release();  // gone with its owner
        if (h.next) {
            h.window = std::move(h.next);
            ::EnableWindow(h.window.Get(), TRUE);
        } else {
            h.window = KeyboardWindow(x, y);
            ::ShowWindow(h.window.Get(), SW_SHOWNA);
        }
    }
    ::SetForegroundWindow(h.window.Get());
    return h;
}

// The art of the menu that opens now; the last opening's, for what is still the same.
TMenuArt& NewArt(TMenuArt& shared, std::optional<TMenuArt>& own) {
    // A menu opened while another is open (the system refuses it) keeps its own.
    if (!shared.items.empty()) return own.emplace();
    shared.kept = std::move(shared.pictures);
    shared.pictures.clear();
    shared.fontChecked = false;
    return shared;
}

}  // namespace

namespace win32 {

HWND UsersForeground() {
    const HWND foreground = ::GetForegroundWindow();
    const TKeyboardHolder& h = Holder();
    return h.window ? h.previous : foreground;
}

HWND TakeKeyboard(HWND form) {
    POINT at{};
    ::GetCursorPos(&at);
    const TKeyboardHolder& h = Hold(at.x, at.y);
    ::SetWindowLongPtrA(h.window.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    ::SetFocus(h.window.Get());
    return h.previous;
}

void KeepKeyboard(HWND previous) {
    POINT at{};
    ::GetCursorPos(&at);
    TKeyboardHolder& h = Hold(at.x, at.y);
    h.previous = previous;
    h.timer = ::SetTimer(nullptr, 0, 2000, ReleaseLater);
    if (!h.timer) Release(false);
}

void ReturnKeyboard(HWND previous) {
    if (Holder().window)
        Release(true);
    else
        RestoreForeground(previous);
}

}  // namespace win32

namespace native {

TMenuItem* TrackPopupMenu(TPopupMenu& menu, std::int32_t x, std::int32_t y) {
    static TMenuArt shared;
    std::optional<TMenuArt> own;
    TMenuArt& art = NewArt(shared, own);
    const TScopeGuard closed([&art] { art.items.clear(); });  // the art outlives the menu
    TCommands commands;
    const TMenuHandle popup = [&] {
        const TScopeGuard built([&art] { art.kept.clear(); });  // pictures no item shows any more
        return BuildMenu(*menu.Items(), commands, art);
    }();
    // Without the foreground the menu would stay open when the user clicks elsewhere, and its
    // keys would go to another window; the window that had it gets it back afterwards.
    const HWND owner = Hold(x, y).window.Get();
    UINT chosen = 0;
    {
        const win32::TForeignLoop foreign;
        chosen = static_cast<UINT>(::TrackPopupMenu(
            popup.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, x, y, 0, owner, nullptr));
    }
    if (chosen == 0 || chosen > commands.size()) {
        Release(false);
        return nullptr;
    }
    // The holder lives a moment longer: a dialog the command opens must be mapped while it
    // holds the keyboard, or openbox gives the keyboard back to the user's window after the
    // dialog took it; a form that takes the keyboard keeps it.
    TKeyboardHolder& h = Holder();
    h.timer = ::SetTimer(nullptr, 0, 300, ReleaseLater);
    if (!h.timer) Release(false);
    return commands[chosen - 1];
}

}  // namespace native
