// Handles the Windows side opens and closes itself: an owner closes its
// handle when it goes, whichever way its scope is left (a return, a throw).
// Handles the port gives the program are held by the program's PortHandle
// (platform/port_handle.h) and closed through the port.
#pragma once

#include <windows.h>

#include <utility>

namespace nocturo::win32 {

// One handle, closed by Traits::Close unless it is Traits' null value.
// Move-only: exactly one owner closes it.
template <typename Traits>
class Owned final {
 public:
  using Raw = typename Traits::Raw;

  Owned() noexcept = default;
  explicit Owned(Raw raw) noexcept : raw_(raw) {}
  Owned(Owned&& other) noexcept : raw_(other.Release()) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { Reset(); }

  Raw Get() const noexcept { return raw_; }
  explicit operator bool() const noexcept { return raw_ != Traits::kNull; }

  // Gives the handle up without closing it.
  Raw Release() noexcept { return std::exchange(raw_, Traits::kNull); }
  // Closes the handle held, if any, and holds `raw` instead.
  void Reset(Raw raw = Traits::kNull) noexcept {
    if (raw_ != Traits::kNull) Traits::Close(raw_);
    raw_ = raw;
  }
  // Closes the handle now, for a caller to whom the close's own success
  // counts (a file written is not on the disk until its close succeeded).
  // True when nothing was held.
  bool Close() noexcept {
    const Raw raw = Release();
    return raw == Traits::kNull || Traits::Close(raw);
  }

 private:
  Raw raw_ = Traits::kNull;
};

// Kernel objects whose failure value is INVALID_HANDLE_VALUE: files from
// CreateFileW. (Not a constant expression: a cast of -1.)
struct FileHandleTraits {
  using Raw = HANDLE;
  static inline const Raw kNull = INVALID_HANDLE_VALUE;
  static bool Close(Raw h) noexcept { return ::CloseHandle(h) != 0; }
};
using OwnedFile = Owned<FileHandleTraits>;

// GDI objects the program creates (fonts, brushes, bitmaps): DeleteObject.
template <typename GdiHandle>
struct GdiObjectTraits {
  using Raw = GdiHandle;
  static constexpr Raw kNull = nullptr;
  static bool Close(Raw h) noexcept { return ::DeleteObject(h) != 0; }
};
using OwnedFont = Owned<GdiObjectTraits<HFONT>>;

// Icons loaded from resources: DestroyIcon.
struct IconTraits {
  using Raw = HICON;
  static constexpr Raw kNull = nullptr;
  static bool Close(Raw h) noexcept { return ::DestroyIcon(h) != 0; }
};
using OwnedIcon = Owned<IconTraits>;

// Menus the program builds and no window owns: DestroyMenu.
struct MenuTraits {
  using Raw = HMENU;
  static constexpr Raw kNull = nullptr;
  static bool Close(Raw h) noexcept { return ::DestroyMenu(h) != 0; }
};
using OwnedMenu = Owned<MenuTraits>;

// Memory the system allocated for the caller and LocalFree releases
// (FormatMessageW's buffer, PowerGetActiveScheme's GUID).
template <typename T>
struct LocalMemoryTraits {
  using Raw = T*;
  static constexpr Raw kNull = nullptr;
  static bool Close(Raw p) noexcept { return ::LocalFree(p) == nullptr; }
};
template <typename T>
using OwnedLocal = Owned<LocalMemoryTraits<T>>;

// A window's device context (GetDC), given back with ReleaseDC to the window
// it came from.
class WindowDc final {
 public:
  explicit WindowDc(HWND hwnd) noexcept : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ::ReleaseDC(hwnd_, dc_);
  }

  HDC Get() const noexcept { return dc_; }
  explicit operator bool() const noexcept { return dc_ != nullptr; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// An object selected into a device context for a while; the one it replaced
// goes back when this goes, so the context is left as it was found.
class SelectedObject final {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) noexcept
      : dc_(dc), replaced_(dc ? ::SelectObject(dc, object) : nullptr) {}
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  ~SelectedObject() {
    if (replaced_ && replaced_ != HGDI_ERROR) ::SelectObject(dc_, replaced_);
  }

 private:
  HDC dc_;
  HGDIOBJ replaced_;
};

}  // namespace nocturo::win32
