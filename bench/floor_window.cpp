// The floor of scripts/bench.sh: the main window of nocturo.exe made with
// plain Win32 calls and nothing else: the same window class and frame, the
// same native controls (classes, styles, places, states) with the same font,
// the same two popup menus and hint, and the same manifest and icon
// (floor_window.rc), built by the same toolchain with the same flags. Whatever
// nocturo.exe costs beyond it is the cost of the program's own code; what it
// costs beyond bench/minimal_window.cpp is mostly what these controls cost
// under the system. With the argument /timer it also runs a one-second timer
// that does nothing, as an armed schedule does.
#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include <cwchar>

namespace {

// The main window's controls in creation (tab) order, at 96 DPI, in the
// form's client coordinates: the group box at (0, 0), the conditions' row at
// (0, 200), the button panel at (0, 228). The start-up state is the
// defaults': shutdown chosen, forcing on, no wake time (its controls
// disabled), RB03 and RB07 hidden, suspend disabled, as Wine reports a
// machine that cannot suspend, and the moment chosen in the conditions' list
// (the value box, its unit and the program list hidden).
struct ControlRow {
  const wchar_t* cls;
  const wchar_t* text;
  DWORD style;
  int x, y, w, h;
};
constexpr DWORD kDate = DTS_SHORTDATEFORMAT;
constexpr DWORD kTime = DTS_UPDOWN | DTS_TIMEFORMAT;
constexpr DWORD kShown = WS_VISIBLE;
constexpr DWORD kRadio = BS_RADIOBUTTON;
constexpr DWORD kCheck = BS_CHECKBOX;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL;
const ControlRow kControls[] = {
    {L"BUTTON", L"予定時間", kShown | BS_GROUPBOX | WS_GROUP, 0, 0, 222, 200},
    {DATETIMEPICK_CLASSW, L"", kShown | kDate | WS_TABSTOP | WS_GROUP, 10, 15, 105, 20},
    {DATETIMEPICK_CLASSW, L"", kShown | kTime | WS_TABSTOP | WS_GROUP, 120, 15, 90, 20},
    {L"BUTTON", L"ログオフ", kShown | kRadio | WS_GROUP, 30, 40, 100, 15},
    {L"BUTTON", L"シャットダウン(電源を切る)", kShown | kRadio | WS_TABSTOP, 30, 55, 167, 15},
    {L"BUTTON", L"電源を切る", kRadio, 90, 80, 100, 15},
    {L"BUTTON", L"再起動", kShown | kRadio, 30, 70, 100, 15},
    {L"BUTTON", L"サスペンド(スタンバイ)", kShown | kRadio | WS_DISABLED, 30, 85, 143, 15},
    {L"BUTTON", L"休止状態", kShown | kRadio, 30, 100, 143, 15},
    {L"BUTTON", L"復帰させる", kShown | kCheck | WS_DISABLED | WS_TABSTOP | WS_GROUP, 15, 120, 79,
     17},
    {DATETIMEPICK_CLASSW, L"", kShown | kDate | WS_DISABLED | WS_TABSTOP | WS_GROUP, 108, 120, 100,
     20},
    {DATETIMEPICK_CLASSW, L"", kShown | kTime | WS_DISABLED | WS_TABSTOP | WS_GROUP, 108, 140, 100,
     20},
    {L"BUTTON", L"強制的に終了", kShown | kCheck | WS_TABSTOP | WS_GROUP, 15, 140, 95, 17},
    {L"BUTTON", L"今すぐ実行", kShown | kCheck | WS_TABSTOP | WS_GROUP, 15, 160, 81, 17},
    {L"BUTTON", L"デフォルト設定", kShown | BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 126, 165, 85,
     25},
    {L"BUTTON", L"RB07", kRadio | WS_GROUP, 144, 72, 73, 17},
    // A drop-down list's window height includes its open list (200).
    {WC_COMBOBOXW, L"", kShown | kList | WS_TABSTOP | WS_GROUP, 10, 204, 132, 220},
    {L"EDIT", L"", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, 146, 204, 38, 20},
    {L"STATIC", L"", SS_LEFT, 188, 208, 24, 12},
    {WC_COMBOBOXW, L"", kList | WS_TABSTOP | WS_GROUP, 146, 204, 66, 220},
    {L"BUTTON", L"設定", kShown | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 85, 233, 60, 25},
    {L"BUTTON", L"終了", kShown | BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 160, 233, 60, 25},
};
constexpr int kConditionList = 16;  // its items below, the first chosen
const wchar_t* const kConditionItems[] = {L"予定時間になったら", L"プログラム終了後",
                                          L"操作がなくなったら", L"ダウンロード終了後",
                                          L"バッテリー低下時"};
constexpr int kChecked[] = {4, 12};  // RB02 (shutdown) and Chk01 (forcing)
// The hints: Chk01's, and the reason on the greyed suspend.
struct Hint {
  int row;
  const wchar_t* text;
};
const Hint kHints[] = {
    {7, L"このコンピューターはスリープ（スタンバイ）に対応していないため、サスペンドできません。"},
    {12, L"この項目をチェックすると、セーブしてないファイルなどがあっても強制的に終了させます"},
};
constexpr int kClientWidth = 222, kClientHeight = 263;

// The items of the two preset menus of the pickers.
const wchar_t* const kMenuTarget[] = {
    L"現在時間にあわせる", L"現在+10分",  L"現在+30分", L"現在+1時間",    L"現在+3時間",
    L"現在+6時間",         nullptr,       L"表示+10分", L"表示+30分",     L"表示+1時間",
    L"表示+3時間",         L"表示+6時間", nullptr,      L"バージョン情報"};
const wchar_t* const kMenuWake[] = {L"シャットダウン時間にあわせる",
                                    L"シャットダウン+10分",
                                    L"シャットダウン+30分",
                                    L"シャットダウン+1時間",
                                    L"シャットダウン+3時間",
                                    L"シャットダウン+6時間",
                                    nullptr,
                                    L"表示+10分",
                                    L"表示+30分",
                                    L"表示+1時間",
                                    L"表示+3時間",
                                    L"表示+6時間",
                                    nullptr,
                                    L"バージョン情報"};

HMENU MakeMenu(const wchar_t* const (&items)[14]) {
  HMENU menu = CreatePopupMenu();
  UINT id = 100;
  for (const wchar_t* item : items)
    AppendMenuW(menu, item ? MF_STRING : MF_SEPARATOR, item ? id++ : 0, item);
  return menu;
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR args, int show) {
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_DATE_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
  InitCommonControlsEx(&icc);

  HICON large =
      static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                    GetSystemMetrics(SM_CYICON), 0));
  HICON small = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON),
                                              GetSystemMetrics(SM_CYSMICON), 0));
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hIcon = large;
  wc.hIconSm = small;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"FloorWindow";
  if (!RegisterClassExW(&wc)) return 1;

  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, L"ＭＳ Ｐゴシック");
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_WINDOWEDGE);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  HWND hwnd = CreateWindowExW(WS_EX_WINDOWEDGE, wc.lpszClassName, L"Floor", WS_OVERLAPPEDWINDOW,
                              (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                              (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr,
                              nullptr, instance, nullptr);
  if (!hwnd) return 1;

  HMENU menus[] = {MakeMenu(kMenuTarget), MakeMenu(kMenuWake)};
  SYSTEMTIME now;
  GetLocalTime(&now);
  SYSTEMTIME range[2] = {{1601, 1, 1, 1, 0, 0, 0, 0}, {9999, 12, 5, 31, 23, 59, 59, 999}};
  HWND tooltip = nullptr;
  HWND group = nullptr;
  int id = 1;
  for (const ControlRow& row : kControls) {
    HWND c = CreateWindowExW(std::wcscmp(row.cls, L"EDIT") == 0 ? WS_EX_CLIENTEDGE : 0, row.cls,
                             row.text, WS_CHILD | row.style, row.x, row.y, row.w, row.h, hwnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (std::wcscmp(row.cls, DATETIMEPICK_CLASSW) == 0) {
      SendMessageW(c, DTM_SETMCFONT, reinterpret_cast<WPARAM>(font), FALSE);
      SendMessageW(c, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
      SendMessageW(c, DTM_SETFORMATW, 0,
                   reinterpret_cast<LPARAM>((row.style & DTS_TIMEFORMAT) ? L"HH'時' mm'分'"
                                                                         : L"yyyy/MM/dd"));
      SendMessageW(c, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&now));
    }
    if (id - 1 == kConditionList) {
      SendMessageW(c, CB_SETDROPPEDWIDTH, 160, 0);
      for (const wchar_t* item : kConditionItems)
        SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      SendMessageW(c, CB_SETCURSEL, 0, 0);
    }
    for (int checked : kChecked)
      if (id - 1 == checked) SendMessageW(c, BM_SETCHECK, BST_CHECKED, 0);
    if (id - 1 == 0) group = c;
    for (const Hint& h : kHints) {
      if (id - 1 != h.row) continue;
      if (!tooltip) {
        tooltip =
            CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                            WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, hwnd, nullptr, instance, nullptr);
        SendMessageW(tooltip, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
      }
      // The tip on the control, and the same over its place in the window
      // (a disabled control's mouse messages go to its parent).
      TTTOOLINFOW ti{};
      ti.cbSize = sizeof ti;
      ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      ti.hwnd = hwnd;
      ti.uId = reinterpret_cast<UINT_PTR>(c);
      ti.lpszText = const_cast<wchar_t*>(h.text);
      SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
      ti.uFlags = TTF_SUBCLASS;
      ti.uId = static_cast<UINT_PTR>(id);
      ti.rect = RECT{row.x, row.y, row.x + row.w, row.y + row.h};
      SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    ++id;
  }
  // The group box is drawn behind the controls that stand in it.
  SetWindowPos(group, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  if (args && std::wcsstr(args, L"/timer")) SetTimer(hwnd, 1, 1000, nullptr);
  ShowWindow(hwnd, show);
  UpdateWindow(hwnd);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(hwnd, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  for (HMENU menu : menus) DestroyMenu(menu);
  DeleteObject(font);
  DestroyIcon(large);
  DestroyIcon(small);
  return 0;
}
