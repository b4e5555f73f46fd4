// The process entry of nocturo.exe.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <exception>

#include "nocturo.h"
#include "platform/win32/app/application.h"
#include "platform/win32/lazy_dll.h"
#include "platform/win32/port/os_port_win32.h"
#include "platform/win32/program_icons.h"
#include "platform/win32/text.h"

// The DLL search is restricted to System32 before this runs (dll_search.cpp).
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // msimg32, not a known DLL, is loaded by system DLLs later for themselves
  // by bare name (Wine's uxtheme delay-loads it with the search the process
  // started with, the exe's folder first): loaded from System32 first, so
  // that those loads find it in memory whatever loader they go through.
  nocturo::win32::LoadSystemDll(L"msimg32.dll");

  // The common controls are loaded here rather than imported: an import
  // would load them, and uxtheme.dll that they import, while the exe itself
  // is loaded, before anything can restrict where Windows looks for them.
  // The manifest's side-by-side assembly gives version 6.
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_DATE_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
  if (const auto init = nocturo::win32::FromDll<decltype(&InitCommonControlsEx)>(
          L"comctl32.dll", "InitCommonControlsEx"))
    init(&icc);

  try {
    // Outlives both: the window class and the tray keep showing the icons.
    nocturo::win32::ProgramIcons icons(instance);
    nocturo::win32::Win32OsPort os(icons);
    nocturo::win32::Win32Application app(instance, icons);
    return nocturo::RunNocturo(os, app);
  } catch (const std::exception& e) {
    // Whatever went wrong outside a window's handlers: say so, and still end
    // with the program's one exit code.
    MessageBoxW(nullptr, nocturo::win32::Widen(e.what()).c_str(),
                nocturo::win32::Widen(nocturo::kAppTitle).c_str(), MB_OK | MB_ICONERROR);
  }
  return 0;
}
