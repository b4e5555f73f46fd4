// The process entry of nocturo.exe.
#include <exception>

#include "nocturo.h"
#include "platform/win32/port/os_port_win32.h"
#include "platform/win32/program_icons.h"
#include "platform/win32/text.h"
#include "platform/win32/app/application.h"

#include <commctrl.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_DATE_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
  InitCommonControlsEx(&icc);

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
