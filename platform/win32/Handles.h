/*
 * Owners that give a system handle back when their scope ends. TUniqueHandle holds the handle and
 * leaves to its Close policy which value means none, which values need closing and how that is
 * done. Moving hands ownership on and empties the source, and copying is deleted so that no handle
 * is closed twice. The paint scope, the selection and the COM reference apply the same idea to
 * paired calls.
 */
#pragma once
// One owner per kind of system handle.
#include "platform/win32/Win.h"

#include <utility>

// Close supplies static Null, Valid and Free; Free is reached only with a handle that Valid
// accepts.
template <class H, class Close>
class TUniqueHandle {
public:
    TUniqueHandle() = default;
    explicit TUniqueHandle(H h) : FHandle(h) {}
    ~TUniqueHandle() { Reset(); }
    TUniqueHandle(TUniqueHandle&& o) noexcept : FHandle(o.Release()) {}
    TUniqueHandle& operator=(TUniqueHandle&& o) noexcept {
        if (this != &o) Reset(o.Release());
        return *this;
    }
    TUniqueHandle(const TUniqueHandle&) = delete;
    TUniqueHandle& operator=(const TUniqueHandle&) = delete;

    H Get() const { return FHandle; }
    explicit operator bool() const { return Close::Valid(FHandle); }
    // Gives the handle up without closing it: from here the caller must.
    H Release() { return std::exchange(FHandle, Close::Null()); }
    // The new handle is stored before the old one is closed, so code that runs during the closing,
    // such as a window's messages, already finds the new value. Passing the handle already held
    // would close it and keep it.
    void Reset(H h = Close::Null()) {
        const H old = std::exchange(FHandle, h);
        if (Close::Valid(old)) Close::Free(old);
    }

private:
    H FHandle = Close::Null();
};

template <class H, auto FreeFn>
struct TCloseNull {
    static H Null() { return nullptr; }
    static bool Valid(H h) { return h != nullptr; }
    static void Free(H h) { FreeFn(h); }
};

// CreateFile reports failure as INVALID_HANDLE_VALUE, other calls as null, so both count as no
// handle.
struct TCloseFile {
    static HANDLE Null() { return INVALID_HANDLE_VALUE; }
    static bool Valid(HANDLE h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static void Free(HANDLE h) { ::CloseHandle(h); }
};

inline void FreeRegion(HRGN h) { ::DeleteObject(h); }
inline void FreeFont(HFONT h) { ::DeleteObject(h); }
inline void FreeBitmap(HBITMAP h) { ::DeleteObject(h); }
inline void FreeKey(HKEY h) { ::RegCloseKey(h); }
inline void FreeWinEventHook(HWINEVENTHOOK h) { ::UnhookWinEvent(h); }

using TWindowHandle = TUniqueHandle<HWND, TCloseNull<HWND, ::DestroyWindow>>;
using TMenuHandle = TUniqueHandle<HMENU, TCloseNull<HMENU, ::DestroyMenu>>;
using TRegionHandle = TUniqueHandle<HRGN, TCloseNull<HRGN, FreeRegion>>;
using TKeyHandle = TUniqueHandle<HKEY, TCloseNull<HKEY, FreeKey>>;
using TIconHandle = TUniqueHandle<HICON, TCloseNull<HICON, ::DestroyIcon>>;
using TFontHandle = TUniqueHandle<HFONT, TCloseNull<HFONT, FreeFont>>;
using TBitmapHandle = TUniqueHandle<HBITMAP, TCloseNull<HBITMAP, FreeBitmap>>;
using TMemoryDC = TUniqueHandle<HDC, TCloseNull<HDC, ::DeleteDC>>;
using TFileHandle = TUniqueHandle<HANDLE, TCloseFile>;
using TWinEventHook = TUniqueHandle<HWINEVENTHOOK, TCloseNull<HWINEVENTHOOK, FreeWinEventHook>>;

// BeginPaint and EndPaint as one scope.
class TPaintScope {
public:
    // For use while handling WM_PAINT only: BeginPaint marks the update region as painted, without
    // which the message would keep coming.
    explicit TPaintScope(HWND wnd) : FWnd(wnd) { FDC = ::BeginPaint(wnd, &FPaint); }
    ~TPaintScope() { ::EndPaint(FWnd, &FPaint); }
    TPaintScope(const TPaintScope&) = delete;
    TPaintScope& operator=(const TPaintScope&) = delete;
    HDC DC() const { return FDC; }
    const RECT& Rect() const { return FPaint.rcPaint; }

private:
    HWND FWnd;
    HDC FDC;
    PAINTSTRUCT FPaint{};
};

// An object selected into a device context until the end of the scope.
class TSelection {
public:
    // Declare it after the owners of the object and the context: destruction runs backwards, so
    // the old object is back before either is freed.
    TSelection(HDC dc, HGDIOBJ object) : FDC(dc), FOld(::SelectObject(dc, object)) {}
    ~TSelection() { ::SelectObject(FDC, FOld); }
    TSelection(const TSelection&) = delete;
    TSelection& operator=(const TSelection&) = delete;

private:
    HDC FDC;
    HGDIOBJ FOld;
};

// One counted reference to a COM interface.
template <class I>
class TComPtr {
public:
    TComPtr() = default;
    ~TComPtr() { Reset(); }
    TComPtr(TComPtr&& o) noexcept : FPtr(std::exchange(o.FPtr, nullptr)) {}
    TComPtr& operator=(TComPtr&& o) noexcept {
        if (this != &o) {
            Reset();
            FPtr = std::exchange(o.FPtr, nullptr);
        }
        return *this;
    }
    TComPtr(const TComPtr&) = delete;
    TComPtr& operator=(const TComPtr&) = delete;

    I* Get() const { return FPtr; }
    I* operator->() const { return FPtr; }
    explicit operator bool() const { return FPtr != nullptr; }
    // For the calls that hand out a new reference.
    void** Out() {
        // The call will overwrite the pointer, so a reference still held is released first.
        Reset();
        return reinterpret_cast<void**>(&FPtr);
    }
    void Reset() {
        // Emptied before Release, so anything that Release sets off finds no pointer here.
        if (FPtr) std::exchange(FPtr, nullptr)->Release();
    }

private:
    I* FPtr = nullptr;
};
