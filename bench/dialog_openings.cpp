// dialog_openings.exe: what each opening of the defaults dialog keeps.
//   dialog_openings nocturo N   opens and closes the program's defaults
//                               dialog N times, as デフォルト設定 and キャンセル
//                               do (the same Win32 side as nocturo.exe)
//   dialog_openings plain N     makes and destroys a plain top-level window
//                               with the same native controls N times, with
//                               plain Win32 calls: the system's own cost
// At 0, N/2 and N it prints one line: openings, the working set (KB; under
// Wine the process's VmRSS), GDI and USER objects (GetGuiResources; Wine
// answers 0), kernel handles, and the C++ allocations still held (count and
// bytes). Run by
// scripts/bench.sh --dialog-openings; not shipped.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <string>

#include "defaults/Untnocturoset.h"
#include "main/Untnocturo.h"
#include "nocturo.h"
#include "platform/win32/app/application.h"
#include "platform/win32/port/os_port_win32.h"
#include "platform/win32/program_icons.h"
// After the program's headers: os_port.h names its constants after the
// system's macros.
#include <windows.h>
// clang-format off: after windows.h.
#include <commctrl.h>
#include <psapi.h>
// clang-format on

// The program's own C++ allocations still held (counted here for the whole
// process): what grows with the openings beside the working set is then the
// program's or the system's.
long liveAllocations = 0;
long long liveBytes = 0;

void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  ++liveAllocations;
  liveBytes += static_cast<long long>(_msize(p));
  return p;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  --liveAllocations;
  liveBytes -= static_cast<long long>(_msize(p));
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// The working set: under Wine, the Unix process's VmRSS.
long VmRssKb() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
  return static_cast<long>(counters.WorkingSetSize / 1024);
}

void Report(int openings) {
  HANDLE self = GetCurrentProcess();
  DWORD handles = 0;
  GetProcessHandleCount(self, &handles);
  std::printf("%d\t%ld\t%lu\t%lu\t%lu\t%ld\t%lld\n", openings, VmRssKb(),
              GetGuiResources(self, GR_GDIOBJECTS), GetGuiResources(self, GR_USEROBJECTS),
              handles, liveAllocations, liveBytes);
  std::fflush(stdout);
}

void Drain() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The dialog open: Esc as the user presses it, once its window is up.
nocturo::win32::Win32Application* application = nullptr;
nocturo::ui::Form* open = nullptr;
void CALLBACK CloseOpenDialog(HWND, UINT, UINT_PTR id, DWORD) {
  if (!open) return;
  HWND hwnd = reinterpret_cast<HWND>(application->WindowHandle(*open));
  if (!hwnd) return;
  KillTimer(nullptr, id);
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

struct Row {
  const wchar_t* cls;
  const wchar_t* text;
  DWORD style;
  int x, y, w, h;
};
constexpr DWORD kShown = WS_VISIBLE | WS_CHILD;
const Row kDialog[] = {
    {L"BUTTON", L"デフォルト設定", kShown | BS_GROUPBOX, 0, 0, 222, 177},
    {L"STATIC", L"カウントダウン：", kShown, 10, 150, 77, 12},
    {L"COMBOBOX", L"", kShown | CBS_DROPDOWNLIST | WS_TABSTOP, 45, 20, 170, 200},
    {L"STATIC", L"動作：", kShown, 10, 25, 30, 12},
    {L"STATIC", L"予定時間：", kShown, 10, 50, 54, 12},
    {DATETIMEPICK_CLASSW, L"", kShown | DTS_UPDOWN | DTS_TIMEFORMAT | WS_TABSTOP, 69, 45, 113, 20},
    {L"EDIT", L"15", kShown | WS_BORDER | WS_TABSTOP, 88, 145, 25, 20},
    {L"STATIC", L"秒前から", kShown, 120, 150, 46, 12},
    {L"STATIC", L"復帰時間：", kShown, 10, 100, 54, 12},
    {DATETIMEPICK_CLASSW, L"", kShown | DTS_UPDOWN | DTS_TIMEFORMAT | WS_TABSTOP, 69, 95, 113, 20},
    {L"BUTTON", L"指定時刻", kShown | BS_RADIOBUTTON | WS_GROUP, 24, 64, 89, 20},
    {L"BUTTON", L"経過時間", kShown | BS_RADIOBUTTON, 104, 64, 89, 20},
    {L"BUTTON", L"指定時刻", kShown | BS_RADIOBUTTON | WS_GROUP, 24, 115, 89, 20},
    {L"BUTTON", L"経過時間", kShown | BS_RADIOBUTTON, 104, 115, 89, 20},
    {L"BUTTON", L"設定", kShown | BS_DEFPUSHBUTTON | WS_TABSTOP, 52, 187, 70, 25},
    {L"BUTTON", L"キャンセル", kShown | BS_PUSHBUTTON | WS_TABSTOP, 128, 187, 89, 25},
};

// What the program does to the controls beyond making them, to be added to
// the plain window one at a time (arguments after the count): "formats" (the
// pickers' formats, range, calendar font and value), "items" (the combo box's
// items and choice), "props" (a named window property on each control, as
// the program's screen-reader answer keeps, removed before the window goes),
// "subclass" (each control's window procedure replaced and put back).
bool formats = false, items = false, props = false, subclass = false;
bool mcFont = false, range = false, format = false, value = false;
WNDPROC originalProc = nullptr;
LRESULT CALLBACK PassingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return CallWindowProcW(originalProc, h, m, w, l);
}

void AddWhatTheProgramDoes(HWND c, const Row& r, HFONT font) {
  if (std::wcscmp(r.cls, DATETIMEPICK_CLASSW) == 0) {
    if (formats || mcFont) SendMessageW(c, DTM_SETMCFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SYSTEMTIME limits[2]{{1753, 1, 1, 1, 0, 0, 0, 0}, {9999, 12, 5, 31, 23, 59, 59, 999}};
    if (formats || range)
      SendMessageW(c, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(limits));
    if (formats || format)
      SendMessageW(c, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(L"HH'時' mm'分'"));
    SYSTEMTIME t{2024, 5, 3, 1, 0, 30, 0, 0};
    if (formats || value) SendMessageW(c, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t));
  }
  if (items && std::wcscmp(r.cls, L"COMBOBOX") == 0) {
    for (const wchar_t* item : {L"ログオフ", L"シャットダウン(電源を切る)", L"再起動", L"サスペンド", L"休止状態"})
      SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageW(c, CB_SETCURSEL, 1, 0);
  }
  if (props) SetPropW(c, L"NocturoAccessibleFacts", reinterpret_cast<HANDLE>(1));
  if (subclass)
    originalProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(c, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PassingProc)));
}

BOOL CALLBACK UndoWhatTheProgramDid(HWND c, LPARAM) {
  if (props) RemovePropW(c, L"NocturoAccessibleFacts");
  return TRUE;
}

int Plain(int n) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = instance;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"PlainDialog";
  RegisterClassW(&wc);
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, L"ＭＳ Ｐゴシック");
  for (int i = 0; i <= n; ++i) {
    if (i == 0 || i == n / 2 || i == n) Report(i);
    if (i == n) break;
    HWND top = CreateWindowExW(0, L"PlainDialog", L"Nocturo", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               100, 100, 240, 260, nullptr, nullptr, instance, nullptr);
    for (const Row& r : kDialog) {
      HWND c = CreateWindowExW(0, r.cls, r.text, r.style, r.x, r.y, r.w, r.h, top, nullptr,
                               instance, nullptr);
      SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
      AddWhatTheProgramDoes(c, r, font);
    }
    Drain();
    EnumChildWindows(top, &UndoWhatTheProgramDid, 0);
    DestroyWindow(top);
    Drain();
  }
  return 0;
}

int Program(int n) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  nocturo::win32::ProgramIcons icons(instance);
  nocturo::win32::Win32OsPort os(icons);
  nocturo::win32::Win32Application app(instance, icons);
  application = &app;
  app.Initialize();
  app.SetTitle(nocturo::kAppTitle);
  nocturo::Tfrmnocturo main(app, os);
  nocturo::frmnocturo = &main;
  app.CreateForm(main);
  app.ShowForm(main);
  Drain();
  for (int i = 0; i <= n; ++i) {
    if (i == 0 || i == n / 2 || i == n) Report(i);
    if (i == n) break;
    // As BtnDefClick makes it.
    nocturo::TfrmnocturoSet dialog(main);
    dialog.AttachApplication(&app);
    open = &dialog;
    SetTimer(nullptr, 0, 1, &CloseOpenDialog);
    dialog.ShowModal();
    open = nullptr;
    Drain();
  }
  // Ends here: the forms would otherwise go before the windows that the
  // application object still holds for them.
  ExitProcess(0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_DATE_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
  InitCommonControlsEx(&icc);
  const int n = argc > 2 ? _wtoi(argv[2]) : 2000;
  for (int i = 3; i < argc; ++i) {
    formats |= std::wcscmp(argv[i], L"formats") == 0;
    items |= std::wcscmp(argv[i], L"items") == 0;
    props |= std::wcscmp(argv[i], L"props") == 0;
    subclass |= std::wcscmp(argv[i], L"subclass") == 0;
    mcFont |= std::wcscmp(argv[i], L"mcfont") == 0;
    range |= std::wcscmp(argv[i], L"range") == 0;
    format |= std::wcscmp(argv[i], L"format") == 0;
    value |= std::wcscmp(argv[i], L"value") == 0;
  }
  if (argc > 1 && std::wcscmp(argv[1], L"plain") == 0) return Plain(n);
  return Program(n);
}
