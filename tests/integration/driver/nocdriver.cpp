// nocdriver: looks at and pokes the windows of another program from outside,
// for the integration tests. Runs under the same Wine prefix as the program;
// takes UTF-8 arguments and prints UTF-8, one record per line, fields
// separated by tabs, text fields last with \\, \t, \n and \r escaped.
//
// Exit codes: 0 done, 1 the window or control is not there (or a wait ran out
// of time), 2 wrong usage.
//
// --end (first of all, for the tests' one-shot runs): a last line
// "nocdriver-end<TAB>code" after everything else. A Wine process now and then
// ends at once with code 1 and nothing done, before any of its own code ran,
// on a loaded machine; the same code as "not there". The line tells a run
// that did its work (whatever Wine does at its exit) from one that never ran.
//
// Window selection: <title> is the exact window text of a top-level window;
// the options --class NAME, --pid N (Windows process id) and --with TEXT (it
// has a control with exactly this text) narrow it down.
// Of several matches the first visible one is taken.
// Control selection: "#id" (control id), "Class[n]" (the n-th control of that
// class, 0-based, in z-order) or else the exact control text.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* kUsage =
    L"usage: nocdriver [--end] [--class [!]NAME] [--pid N] [--with TEXT] COMMAND ARGS\n"
    L"  windows                        all top-level windows: hwnd class visible pid title\n"
    L"  watch                          prints \"ready\", then every top-level window that\n"
    L"                                 becomes visible: hwnd class pid title; when its\n"
    L"                                 standard input closes, looks once more, prints\n"
    L"                                 \"end\" and ends\n"
    L"  wait <title> <timeout_ms>      a visible window with the title appears: hwnd pid\n"
    L"  gone <title> <timeout_ms>      no window with the title is left\n"
    L"  pointer <x> <y>                moves the mouse pointer to a point of the screen\n"
    L"  closewhen <title> <timeout_ms> prints \"ready\", then closes (WM_CLOSE) a window\n"
    L"                                 with the title as soon as it is visible: hwnd pid\n"
    L"  race <title> <count> <timeout_ms> <exe> [args]\n"
    L"                                 starts <count> copies of a program, lets them all\n"
    L"                                 into OpenMutexA at once, closes the window <title>\n"
    L"                                 of the one left and waits for every end: \"held\" n,\n"
    L"                                 \"released\" ms, \"window\" hwnd pid, then per copy\n"
    L"                                 pid and exit code, or \"running\" (then killed)\n"
    L"  geom <title>                   left top width height (screen), client width height\n"
    L"  list <title>                   its controls: hwnd class id type enabled visible\n"
    L"                                 focused check left top width height text\n"
    L"  text <title> <ctl>             a control's text\n"
    L"  click <title> <ctl>            posts BM_CLICK to a control\n"
    L"  command <title> <ctl>          posts the button's WM_COMMAND BN_CLICKED to its\n"
    L"                                 parent: a click that moves neither focus nor\n"
    L"                                 activation (the user is in another program)\n"
    L"  close <title>                  posts WM_CLOSE\n"
    L"  quit <title>                   posts WM_QUIT (code 0) to the window's thread\n"
    L"  sysclose <title>               posts WM_SYSCOMMAND SC_CLOSE, the system menu's close\n"
    L"  topmost <title>                1 when the window stays above the others, else 0\n"
    L"  key <title> <key> [<ctl>]      posts a key press (enter, esc, tab, space, up, down,\n"
    L"                                 left, right, or a number) to the focus or the control\n"
    L"  focus <title> <ctl>            gives a control the keyboard focus\n"
    L"  msgbox <title>                 a message box's text, then: button id text\n"
    L"  boxicon <title>                whether a message box shows an icon: icon or none\n"
    L"  press <title> <id|text>        presses a message box button (OK is 1, Cancel 2)\n"
    L"  getdt <title> <ctl>            a date-time picker's value: yyyy-mm-dd hh:mm:ss.mmm\n"
    L"  setdt <title> <ctl> <value>    sets it as the program would (DTM_SETSYSTEMTIME)\n"
    L"  editdt <title> <ctl> <value>   sets it and has the picker report a user edit\n"
    L"                                 (DTN_DATETIMECHANGE); leaves the focus on it\n"
    L"  hold                           waits until killed (keeps the wineserver warm)\n"
    L"  state <title>                  visible iconic enabled foreground (0 or 1 each)\n"
    L"  origin <title>                 the client area's top left corner on the screen: x y\n"
    L"  tips                           the tool tips shown now: hwnd pid text\n"
    L"  quns                           what SHQueryUserNotificationState answers: hresult\n"
    L"                                 state (1 not present ... 5 accepts notifications)\n"
    L"  dpichanged <title> <dpi>       tells a window it is now on a screen of <dpi>\n"
    L"  minimize <title>               minimizes a window as its minimize box does\n"
    L"  trayremove <title> <id>        removes the window's notification-area icon <id>\n"
    L"  broadcast <name>               posts the registered message <name> to every\n"
    L"                                 top-level window (TaskbarCreated: a new shell)\n"
    L"  spawnshow <show> <exe> <line>  as spawn, started with the show command <show>\n"
    L"  restore <title>                restores a minimized window as its taskbar button\n"
    L"                                 does (posts WM_SYSCOMMAND SC_RESTORE)\n"
    L"  exitwindows <flags>            ExitWindowsEx(flags, 0) as another program would\n"
    L"                                 (a log-off or shutdown request): result lasterror\n"
    L"  spawn <exe> <command line>     starts a program with exactly this command line\n"
    L"                                 (its program name included), prints its pid, waits\n"
    L"                                 for its end and exits with its exit code\n"
    L"  lock <path> [share]            holds a file open for reading, sharing nothing (or\n"
    L"                                 share: read, read+delete): \"locked\", then waits\n"
    L"                                 until its standard input closes\n"
    L"  resources <pid>                what a process holds: GDI objects, USER objects\n"
    L"                                 (GetGuiResources; - where it fails), kernel handles\n"
    L"                                 (the system's handle list), windows (top-level and\n"
    L"                                 child)\n"
    L"  cover <title>                  another program's topmost window titled <title>,\n"
    L"                                 over the middle of the screen, in front and with\n"
    L"                                 the focus: \"ready\" hwnd, then runs until its\n"
    L"                                 standard input closes\n"
    L"  above <title> <title>          1 when the first window is above the second in\n"
    L"                                 the z-order, else 0 (options select the first)\n";

struct Options {
  std::wstring cls;
  DWORD pid = 0;
  std::wstring with;  // a control text the window must have
};
Options g_opt;

// ---- output ------------------------------------------------------------

void WriteUtf8(DWORD stream, const std::wstring& s) {
  if (s.empty()) return;
  int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string bytes(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), bytes.data(), n, nullptr,
                      nullptr);
  DWORD written = 0;
  WriteFile(GetStdHandle(stream), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
            nullptr);
}

void Out(const std::wstring& s) { WriteUtf8(STD_OUTPUT_HANDLE, s); }
void Err(const std::wstring& s) { WriteUtf8(STD_ERROR_HANDLE, s); }

std::wstring Escape(const std::wstring& s) {
  std::wstring r;
  for (wchar_t c : s) {
    switch (c) {
      case L'\\': r += L"\\\\"; break;
      case L'\t': r += L"\\t"; break;
      case L'\n': r += L"\\n"; break;
      case L'\r': r += L"\\r"; break;
      default: r += c;
    }
  }
  return r;
}

std::wstring Hex(HWND h) {
  wchar_t buf[32];
  swprintf(buf, 32, L"0x%llx", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(h)));
  return buf;
}

std::wstring Num(long long v) { return std::to_wstring(v); }

// ---- windows -----------------------------------------------------------

std::wstring ClassOf(HWND h) {
  wchar_t buf[256] = {};
  GetClassNameW(h, buf, 256);
  return buf;
}

// Another process's window text; a bounded wait so that a hung target cannot
// hang the driver. Pickers answer with the text they show.
std::wstring TextOf(HWND h) {
  DWORD_PTR len = 0;
  if (!SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &len)) return L"";
  std::vector<wchar_t> buf(len + 2, L'\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutW(h, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()),
                      SMTO_ABORTIFHUNG, 2000, &got);
  return std::wstring(buf.data());
}

DWORD PidOf(HWND h) {
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  return pid;
}

bool Visible(HWND h) { return (GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) != 0; }

BOOL CALLBACK CollectWindow(HWND h, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(h);
  return TRUE;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> all;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
  return all;
}

// --class NAME keeps windows of that class, --class !NAME all others.
bool ClassMatches(const std::wstring& cls) {
  if (g_opt.cls.empty()) return true;
  if (g_opt.cls[0] == L'!') return cls != g_opt.cls.substr(1);
  return cls == g_opt.cls;
}

std::vector<HWND> Controls(HWND top);
bool HasControlText(HWND top, const std::wstring& text);

// Top-level windows with this title that pass --class, --pid and --with,
// visible ones first.
std::vector<HWND> Matching(const std::wstring& title) {
  std::vector<HWND> visible, hidden;
  for (HWND h : TopLevelWindows()) {
    if (!ClassMatches(ClassOf(h))) continue;
    if (g_opt.pid && PidOf(h) != g_opt.pid) continue;
    wchar_t buf[512] = {};
    GetWindowTextW(h, buf, 512);  // top-level titles are cached by the system: no message
    if (title != buf) continue;
    if (!g_opt.with.empty() && !HasControlText(h, g_opt.with)) continue;
    (Visible(h) ? visible : hidden).push_back(h);
  }
  visible.insert(visible.end(), hidden.begin(), hidden.end());
  return visible;
}

HWND FindTop(const std::wstring& title) {
  std::vector<HWND> m = Matching(title);
  if (m.empty()) {
    Err(L"nocdriver: no window \"" + title + L"\"\n");
    return nullptr;
  }
  return m.front();
}

// Every control of a window, in z-order, without the inner parts of
// composite controls (a picker's spin buttons, a combo box's edit).
std::vector<HWND> Controls(HWND top) {
  std::vector<HWND> out;
  struct Walk {
    static void Children(HWND parent, std::vector<HWND>& out) {
      for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        out.push_back(c);
        std::wstring cls = ClassOf(c);
        if (cls != DATETIMEPICK_CLASSW && cls != L"ComboBox" && cls != L"msctls_updown32")
          Children(c, out);
      }
    }
  };
  Walk::Children(top, out);
  return out;
}

bool HasControlText(HWND top, const std::wstring& text) {
  for (HWND c : Controls(top))
    if (TextOf(c) == text) return true;
  return false;
}

HWND FindControl(HWND top, const std::wstring& sel) {
  std::vector<HWND> all = Controls(top);
  if (sel.size() > 1 && sel[0] == L'#') {
    int id = _wtoi(sel.c_str() + 1);
    for (HWND c : all)
      if (GetDlgCtrlID(c) == id) return c;
  } else {
    size_t open = sel.find(L'[');
    if (open != std::wstring::npos && open > 0 && sel.back() == L']') {
      std::wstring cls = sel.substr(0, open);
      int n = _wtoi(sel.c_str() + open + 1);
      for (HWND c : all)
        if (ClassOf(c) == cls && n-- == 0) return c;
    }
    for (HWND c : all)
      if (TextOf(c) == sel) return c;
  }
  Err(L"nocdriver: no control \"" + sel + L"\"\n");
  return nullptr;
}

std::wstring ButtonType(HWND h) {
  switch (GetWindowLongW(h, GWL_STYLE) & BS_TYPEMASK) {
    case BS_PUSHBUTTON: return L"push";
    case BS_DEFPUSHBUTTON: return L"defpush";
    case BS_CHECKBOX: return L"check";
    case BS_AUTOCHECKBOX: return L"autocheck";
    case BS_RADIOBUTTON: return L"radio";
    case BS_AUTORADIOBUTTON: return L"autoradio";
    case BS_3STATE: return L"3state";
    case BS_AUTO3STATE: return L"auto3state";
    case BS_GROUPBOX: return L"groupbox";
    case BS_OWNERDRAW: return L"ownerdraw";
    default: return L"other";
  }
}

// The kind of control within its class: the button type, for pickers
// "updown" (time kind) or "dropdown" (date kind), otherwise "-".
std::wstring TypeOf(HWND h, const std::wstring& cls) {
  if (cls == L"Button") return ButtonType(h);
  if (cls == DATETIMEPICK_CLASSW)
    return (GetWindowLongW(h, GWL_STYLE) & DTS_UPDOWN) ? L"updown" : L"dropdown";
  return L"-";
}

HWND FocusOf(HWND top) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// ---- time values -------------------------------------------------------

bool ParseTime(const std::wstring& s, SYSTEMTIME& st) {
  int y, mo, d, h = 0, mi = 0, sec = 0, ms = 0;
  int n = swscanf(s.c_str(), L"%d-%d-%d %d:%d:%d.%d", &y, &mo, &d, &h, &mi, &sec, &ms);
  if (n < 3) return false;
  st = {};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(mo);
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(h);
  st.wMinute = static_cast<WORD>(mi);
  st.wSecond = static_cast<WORD>(sec);
  st.wMilliseconds = static_cast<WORD>(ms);
  // The day of the week follows from the date.
  FILETIME ft;
  if (!SystemTimeToFileTime(&st, &ft) || !FileTimeToSystemTime(&ft, &st)) return false;
  return true;
}

std::wstring FormatTime(const SYSTEMTIME& st) {
  wchar_t buf[64];
  swprintf(buf, 64, L"%04u-%02u-%02u %02u:%02u:%02u.%03u", st.wYear, st.wMonth, st.wDay,
           st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
  return buf;
}

// A block of memory in the process that owns a window: picker messages carry
// pointers, which must point into that process.
class RemoteBlock {
 public:
  RemoteBlock(HWND owner, SIZE_T size) : size_(size) {
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                           PidOf(owner));
    if (process_)
      address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  ~RemoteBlock() {
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;

  bool ok() const { return address_ != nullptr; }
  LPARAM address() const { return reinterpret_cast<LPARAM>(address_); }
  bool Write(const void* data, SIZE_T n) {
    return n <= size_ && WriteProcessMemory(process_, address_, data, n, nullptr);
  }
  bool Read(void* data, SIZE_T n) {
    return n <= size_ && ReadProcessMemory(process_, address_, data, n, nullptr);
  }

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
  SIZE_T size_;
};

// ---- commands ----------------------------------------------------------

// The tool tips on the screen now, with the text they show (a tool tip's
// window text is what it displays, asked for by message).
int Tips() {
  for (HWND h : TopLevelWindows())
    if (Visible(h) && ClassOf(h) == L"tooltips_class32")
      Out(Hex(h) + L"\t" + Num(PidOf(h)) + L"\t" + Escape(TextOf(h)) + L"\n");
  return 0;
}

// The shell's word on whether a notification would be seen now.
int Quns() {
  using QueryFn = HRESULT(WINAPI*)(QUERY_USER_NOTIFICATION_STATE*);
  const HMODULE shell = LoadLibraryW(L"shell32.dll");
  const auto query = shell ? reinterpret_cast<QueryFn>(reinterpret_cast<void*>(
                                 GetProcAddress(shell, "SHQueryUserNotificationState")))
                           : nullptr;
  if (!query) return 1;
  QUERY_USER_NOTIFICATION_STATE state{};
  const HRESULT hr = query(&state);
  wchar_t line[64];
  swprintf(line, 64, L"%08lx\t%d\n", static_cast<unsigned long>(hr), static_cast<int>(state));
  Out(line);
  return 0;
}

int Windows() {
  for (HWND h : TopLevelWindows()) {
    wchar_t title[512] = {};
    GetWindowTextW(h, title, 512);
    Out(Hex(h) + L"\t" + ClassOf(h) + L"\t" + Num(Visible(h)) + L"\t" + Num(PidOf(h)) + L"\t" +
        Escape(title) + L"\n");
  }
  return 0;
}

DWORD WINAPI AwaitEndOfInput(LPVOID done) {
  char buf[256];
  DWORD got = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buf, sizeof buf, &got, nullptr) && got > 0) {
  }
  InterlockedExchange(static_cast<LONG*>(done), 1);
  return 0;
}

// Sees windows that are shown for as little as a few milliseconds, which a
// series of separate `windows` calls would miss.
int Watch() {
  std::vector<HWND> seen;
  auto known = [&](HWND h) {
    for (HWND s : seen)
      if (s == h) return true;
    return false;
  };
  for (HWND h : TopLevelWindows())
    if (Visible(h)) seen.push_back(h);
  static LONG done = 0;
  HANDLE reader = CreateThread(nullptr, 0, AwaitEndOfInput, &done, 0, nullptr);
  Out(L"ready\n");
  for (;;) {
    bool last = InterlockedCompareExchange(&done, 0, 0) != 0;
    for (HWND h : TopLevelWindows()) {
      if (!Visible(h) || known(h) || !ClassMatches(ClassOf(h))) continue;
      seen.push_back(h);
      wchar_t title[512] = {};
      GetWindowTextW(h, title, 512);
      Out(Hex(h) + L"\t" + ClassOf(h) + L"\t" + Num(PidOf(h)) + L"\t" + Escape(title) + L"\n");
    }
    if (last) break;
    Sleep(5);
  }
  // Its output is whole from here; the process's end may be slow to follow.
  Out(L"end\n");
  if (reader) CloseHandle(reader);
  return 0;
}

// For the benchmark: running before the program starts, it closes the
// window within a few milliseconds of its showing, so that a start-to-exit
// time holds no driver start-up.
int CloseWhen(const std::wstring& title, DWORD timeout) {
  Out(L"ready\n");
  ULONGLONG deadline = GetTickCount64() + timeout;
  for (;;) {
    std::vector<HWND> m = Matching(title);
    if (!m.empty() && Visible(m.front())) {
      if (!PostMessageW(m.front(), WM_CLOSE, 0, 0)) return 1;
      Out(Hex(m.front()) + L"\t" + Num(PidOf(m.front())) + L"\n");
      return 0;
    }
    if (GetTickCount64() >= deadline) {
      Err(L"nocdriver: timed out waiting for \"" + title + L"\"\n");
      return 1;
    }
    Sleep(5);
  }
}

// The copies meet at a barrier at the guard itself. Each is started with
// the driver as its debugger and a breakpoint on the first instruction of
// OpenMutexA, the guard's first call (system DLLs lie at the same address
// in every process); once all of them stand there, the breakpoints go and
// all are let go one right after the other, so that their guards run at
// the same instant as far as the machine allows. (Started suspended and
// resumed together, they would reach the guard up to seconds apart, at the
// end of their start-up, and never meet in the guard's two calls.) The
// driver stays their debugger to the end and passes every other event on;
// the one copy left has its window closed as a user would. Their standard
// handles go to NUL: Wine would give them our standard output otherwise.
// All waits share the one deadline.
int Race(const std::wstring& title, int count, DWORD timeout,
         const std::vector<std::wstring>& command) {
  if (count < 1 || count > 64 || command.empty()) {
    Err(L"nocdriver: race wants 1 to 64 copies of a program\n");
    return 2;
  }
  BYTE* const target = reinterpret_cast<BYTE*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "OpenMutexA"));
  HMODULE holder = nullptr;
  if (!target || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                     reinterpret_cast<LPCWSTR>(target), &holder)) {
    Err(L"nocdriver: no OpenMutexA\n");
    return 1;
  }

  struct Copy {
    PROCESS_INFORMATION pi{};
    BYTE original = 0;
    bool armed = false;  // the breakpoint is in
    bool held = false;   // stopped on it, its debug event not yet continued
    DWORD heldThread = 0;
    bool ended = false;
    DWORD code = 0;
  };
  std::vector<Copy> copies(static_cast<size_t>(count));

  std::wstring line;
  for (const std::wstring& a : command) line += (line.empty() ? L"\"" : L" \"") + a + L"\"";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, OPEN_EXISTING, 0, nullptr);
  for (Copy& c : copies) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = si.hStdOutput = si.hStdError = nul;
    // Wine now and then fails a start on a busy machine (error 1359, the new
    // process gone before it was up); that says nothing about the program,
    // and a failed start leaves nothing behind: try again.
    bool started = false;
    DWORD error = 0;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
      std::vector<wchar_t> buf(line.begin(), line.end());
      buf.push_back(L'\0');
      started = CreateProcessW(command[0].c_str(), buf.data(), nullptr, nullptr, TRUE,
                               DEBUG_ONLY_THIS_PROCESS, nullptr, nullptr, &si, &c.pi) != FALSE;
      if (!started) error = GetLastError();
    }
    if (!started) {
      Err(L"nocdriver: cannot start " + command[0] + L" (error " + Num(error) + L")\n");
      return 1;  // the copies started so far die with their debugger
    }
  }
  if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);

  auto find = [&](DWORD pid) -> Copy* {
    for (Copy& c : copies)
      if (c.pi.dwProcessId == pid) return &c;
    return nullptr;
  };
  auto arm = [&](Copy& c) {
    const BYTE int3 = 0xCC;
    SIZE_T n = 0;
    if (ReadProcessMemory(c.pi.hProcess, target, &c.original, 1, &n) && n == 1 &&
        WriteProcessMemory(c.pi.hProcess, target, &int3, 1, &n) && n == 1) {
      FlushInstructionCache(c.pi.hProcess, target, 1);
      c.armed = true;
    }
  };
  auto disarm = [&](Copy& c) {
    SIZE_T n = 0;
    if (c.armed && !c.ended) WriteProcessMemory(c.pi.hProcess, target, &c.original, 1, &n);
    FlushInstructionCache(c.pi.hProcess, target, 1);
    c.armed = false;
  };

  const ULONGLONG deadline = GetTickCount64() + timeout;
  int held = 0, ended = 0;
  bool released = false;
  ULONGLONG spread = 0;
  HWND window = nullptr;
  DWORD windowPid = 0;
  while (ended < count && GetTickCount64() < deadline) {
    DEBUG_EVENT ev{};
    if (WaitForDebugEvent(&ev, 10)) {
      Copy* c = find(ev.dwProcessId);
      DWORD status = DBG_CONTINUE;
      bool hold = false;
      switch (ev.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
          if (ev.u.CreateProcessInfo.hFile) CloseHandle(ev.u.CreateProcessInfo.hFile);
          break;
        case LOAD_DLL_DEBUG_EVENT:
          if (ev.u.LoadDll.hFile) CloseHandle(ev.u.LoadDll.hFile);
          if (c && !c->armed && !released && ev.u.LoadDll.lpBaseOfDll == holder) arm(*c);
          break;
        case EXCEPTION_DEBUG_EVENT: {
          const EXCEPTION_RECORD& er = ev.u.Exception.ExceptionRecord;
          if (er.ExceptionCode != EXCEPTION_BREAKPOINT) {
            status = DBG_EXCEPTION_NOT_HANDLED;  // the program's own to handle
          } else if (c && c->armed && er.ExceptionAddress == target) {
            c->held = true;
            c->heldThread = ev.dwThreadId;
            ++held;
            hold = true;
          } else if (c && !c->armed && !released) {
            arm(*c);  // the loader's breakpoint: the system DLLs are in by now
          }
          break;
        }
        case EXIT_PROCESS_DEBUG_EVENT:
          if (c) {
            c->ended = true;
            c->code = ev.u.ExitProcess.dwExitCode;
            ++ended;
          }
          break;
        default:
          break;
      }
      if (!hold) ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, status);
    }

    // Everyone at the barrier: breakpoints out, each held thread back on the
    // first instruction, then all let go together.
    if (!released && held + ended >= count) {
      for (Copy& c : copies) {
        disarm(c);
        if (!c.held) continue;
        HANDLE thread = OpenThread(THREAD_GET_CONTEXT | THREAD_SET_CONTEXT, FALSE, c.heldThread);
        CONTEXT ctx{};
        ctx.ContextFlags = CONTEXT_CONTROL;
        if (thread && GetThreadContext(thread, &ctx)) {
#ifdef _WIN64
          ctx.Rip = reinterpret_cast<DWORD64>(target);
#else
          ctx.Eip = reinterpret_cast<DWORD>(target);
#endif
          SetThreadContext(thread, &ctx);
        }
        if (thread) CloseHandle(thread);
      }
      const ULONGLONG t = GetTickCount64();
      for (Copy& c : copies)
        if (c.held) ContinueDebugEvent(c.pi.dwProcessId, c.heldThread, DBG_CONTINUE);
      spread = GetTickCount64() - t;
      released = true;
    }

    // One copy left: its window, closed.
    if (released && !window && ended == count - 1) {
      for (Copy& c : copies)
        if (!c.ended) g_opt.pid = c.pi.dwProcessId;
      std::vector<HWND> m = Matching(title);
      if (!m.empty() && Visible(m.front())) {
        window = m.front();
        windowPid = g_opt.pid;
        PostMessageW(window, WM_CLOSE, 0, 0);
      }
    }
  }

  Out(L"held\t" + Num(held) + L"\n");
  Out(L"released\t" + Num(static_cast<long long>(spread)) + L"\n");
  if (window) Out(L"window\t" + Hex(window) + L"\t" + Num(windowPid) + L"\n");
  for (Copy& c : copies) {
    Out(Num(c.pi.dwProcessId) + L"\t" + (c.ended ? Num(c.code) : std::wstring(L"running")) + L"\n");
    // Nothing outlives the round: a copy still running would hold the mutex.
    if (!c.ended) TerminateProcess(c.pi.hProcess, 1);
    CloseHandle(c.pi.hThread);
    CloseHandle(c.pi.hProcess);
  }
  return 0;
}

int Geometry(HWND top) {
  RECT w = {}, c = {};
  GetWindowRect(top, &w);
  GetClientRect(top, &c);
  Out(Num(w.left) + L"\t" + Num(w.top) + L"\t" + Num(w.right - w.left) + L"\t" +
      Num(w.bottom - w.top) + L"\t" + Num(c.right) + L"\t" + Num(c.bottom) + L"\n");
  return 0;
}

int Wait(const std::wstring& title, DWORD timeout, bool untilGone) {
  ULONGLONG deadline = GetTickCount64() + timeout;
  for (;;) {
    std::vector<HWND> m = Matching(title);
    if (untilGone) {
      if (m.empty()) return 0;
    } else if (!m.empty() && Visible(m.front())) {
      Out(Hex(m.front()) + L"\t" + Num(PidOf(m.front())) + L"\n");
      return 0;
    }
    if (GetTickCount64() >= deadline) {
      Err(L"nocdriver: timed out waiting for \"" + title + (untilGone ? L"\" to go\n" : L"\"\n"));
      return 1;
    }
    Sleep(15);
  }
}

int List(HWND top) {
  HWND focus = FocusOf(top);
  for (HWND c : Controls(top)) {
    std::wstring cls = ClassOf(c);
    RECT r = {};
    GetWindowRect(c, &r);
    MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT*>(&r), 2);
    std::wstring check = L"-";
    if (cls == L"Button") {
      DWORD_PTR state = 0;
      SendMessageTimeoutW(c, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
      check = Num(static_cast<long long>(state));
    }
    Out(Hex(c) + L"\t" + cls + L"\t" + Num(GetDlgCtrlID(c)) + L"\t" + TypeOf(c, cls) + L"\t" +
        Num(IsWindowEnabled(c) ? 1 : 0) + L"\t" + Num(Visible(c)) + L"\t" + Num(c == focus) +
        L"\t" + check + L"\t" + Num(r.left) + L"\t" + Num(r.top) + L"\t" + Num(r.right - r.left) +
        L"\t" + Num(r.bottom - r.top) + L"\t" + Escape(TextOf(c)) + L"\n");
  }
  return 0;
}

int MsgBox(HWND box) {
  HWND text = GetDlgItem(box, 0xFFFF);
  Out(L"text\t" + Escape(text ? TextOf(text) : L"") + L"\n");
  for (HWND c : Controls(box))
    if (ClassOf(c) == L"Button")
      Out(L"button\t" + Num(GetDlgCtrlID(c)) + L"\t" + Escape(TextOf(c)) + L"\n");
  return 0;
}

// The plain box has no icon; the error, warning and other boxes show theirs
// in a static control of the icon style.
int BoxIcon(HWND box) {
  bool icon = false;
  for (HWND c : Controls(box))
    if (ClassOf(c) == L"Static" && IsWindowVisible(c) &&
        (GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        SendMessageW(c, STM_GETICON, 0, 0) != 0)
      icon = true;
  Out(icon ? L"icon\n" : L"none\n");
  return 0;
}

struct KeyName {
  const wchar_t* name;
  WORD vk;
};
constexpr KeyName kKeys[] = {{L"enter", VK_RETURN}, {L"esc", VK_ESCAPE}, {L"tab", VK_TAB},
                             {L"space", VK_SPACE},  {L"up", VK_UP},       {L"down", VK_DOWN},
                             {L"left", VK_LEFT},    {L"right", VK_RIGHT}, {L"f4", VK_F4}};

WORD KeyCode(const std::wstring& name) {
  for (const KeyName& k : kKeys)
    if (name == k.name) return k.vk;
  return static_cast<WORD>(_wtoi(name.c_str()));
}

// Posted, like a real key press, into the target's queue: its message loop
// (IsDialogMessage included) sees it as the user's.
void PostKey(HWND target, WORD vk) {
  UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
  LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
  LPARAM up = down | (LPARAM{1} << 30) | (LPARAM{1} << 31);
  PostMessageW(target, WM_KEYDOWN, vk, down);
  if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB || vk == VK_SPACE) {
    wchar_t ch = vk == VK_RETURN ? L'\r' : vk == VK_ESCAPE ? L'\x1b' : vk == VK_TAB ? L'\t' : L' ';
    PostMessageW(target, WM_CHAR, ch, down);
  }
  PostMessageW(target, WM_KEYUP, vk, up);
}

// SetFocus works only on windows of the caller's own input queue: share the
// target's for the moment.
bool SetFocusTo(HWND control) {
  DWORD target = GetWindowThreadProcessId(control, nullptr);
  DWORD self = GetCurrentThreadId();
  AttachThreadInput(self, target, TRUE);
  SetFocus(control);
  AttachThreadInput(self, target, FALSE);
  return FocusOf(GetAncestor(control, GA_ROOT)) == control;
}

int GetDt(HWND picker) {
  RemoteBlock mem(picker, sizeof(SYSTEMTIME));
  if (!mem.ok()) return 1;
  DWORD_PTR r = 0;
  SendMessageTimeoutW(picker, DTM_GETSYSTEMTIME, 0, mem.address(), SMTO_ABORTIFHUNG, 2000, &r);
  SYSTEMTIME st = {};
  if (r != GDT_VALID || !mem.Read(&st, sizeof st)) {
    Out(L"none\n");
    return 0;
  }
  Out(FormatTime(st) + L"\n");
  return 0;
}

int SetDt(HWND picker, const std::wstring& value, bool asUserEdit) {
  SYSTEMTIME st;
  if (!ParseTime(value, st)) {
    Err(L"nocdriver: bad time \"" + value + L"\" (yyyy-mm-dd hh:mm:ss.mmm)\n");
    return 2;
  }
  RemoteBlock mem(picker, sizeof(NMDATETIMECHANGE));
  if (!mem.ok() || !mem.Write(&st, sizeof st)) return 1;
  DWORD_PTR r = 0;
  SendMessageTimeoutW(picker, DTM_SETSYSTEMTIME, GDT_VALID, mem.address(), SMTO_ABORTIFHUNG, 2000,
                      &r);
  if (!r) return 1;
  if (asUserEdit) {
    // The picker must tell its parent itself (WM_NOTIFY does not cross
    // processes). Wine's picker, freshly focused with no field selected,
    // answers an arrow key with DTN_DATETIMECHANGE and its value unchanged.
    // The focus stays on the picker.
    SetFocusTo(GetAncestor(picker, GA_ROOT));
    if (!SetFocusTo(picker)) return 1;
    PostKey(picker, VK_UP);
  }
  return 0;
}

// What the system sends a window dragged onto a screen of another DPI: the
// new DPI and a place for the window, scaled from where it is.
int DpiChanged(HWND top, int dpi) {
  RECT r{};
  GetWindowRect(top, &r);
  const int now = static_cast<int>(GetDpiForWindow(top));
  const int from = now > 0 ? now : 96;
  RECT suggested{r.left, r.top, r.left + MulDiv(r.right - r.left, dpi, from),
                 r.top + MulDiv(r.bottom - r.top, dpi, from)};
  RemoteBlock mem(top, sizeof suggested);
  if (!mem.ok() || !mem.Write(&suggested, sizeof suggested)) return 1;
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(top, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi),
                             mem.address(), SMTO_ABORTIFHUNG, 5000, &result)
             ? 0
             : 1;
}

// The kernel handles a process holds, from the system's list of every
// handle (NtQuerySystemInformation's SystemHandleInformation, which Wine
// answers from the wineserver); -1 where it cannot be read.
long long HandleCount(DWORD pid) {
  struct Entry {
    ULONG ownerPid;
    BYTE objectType;
    BYTE flags;
    USHORT handle;
    PVOID object;
    ULONG access;
  };
  struct List {
    ULONG count;
    Entry entries[1];
  };
  using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
  const auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"),
                                             "NtQuerySystemInformation")));
  if (!query) return -1;
  constexpr ULONG kSystemHandleInformation = 16;
  constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
  std::vector<BYTE> buffer(1 << 16);
  for (int i = 0; i < 12; ++i) {
    ULONG needed = 0;
    const LONG status = query(kSystemHandleInformation, buffer.data(),
                              static_cast<ULONG>(buffer.size()), &needed);
    if (status == kInfoLengthMismatch) {
      buffer.resize(std::max<size_t>(buffer.size() * 2, needed + 4096));
      continue;
    }
    if (status < 0) return -1;
    const List* list = reinterpret_cast<const List*>(buffer.data());
    long long n = 0;
    for (ULONG k = 0; k < list->count; ++k)
      if (list->entries[k].ownerPid == pid) ++n;
    return n;
  }
  return -1;
}

BOOL CALLBACK CountChild(HWND, LPARAM count) {
  ++*reinterpret_cast<long long*>(count);
  return TRUE;
}

int Resources(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
  if (!process) return 1;
  auto gui = [&](DWORD which) -> std::wstring {
    SetLastError(0);
    const DWORD n = GetGuiResources(process, which);
    return n == 0 && GetLastError() != 0 ? L"-" : Num(n);
  };
  const std::wstring gdi = gui(GR_GDIOBJECTS), user = gui(GR_USEROBJECTS);
  CloseHandle(process);
  long long windows = 0;
  for (HWND h : TopLevelWindows()) {
    if (PidOf(h) != pid) continue;
    ++windows;
    EnumChildWindows(h, CountChild, reinterpret_cast<LPARAM>(&windows));
  }
  Out(gdi + L"\t" + user + L"\t" + Num(HandleCount(pid)) + L"\t" + Num(windows) + L"\n");
  return 0;
}

int Hold() {
  for (;;) Sleep(INFINITE);
}

int State(HWND top) {
  Out(Num(Visible(top)) + L"\t" + Num(IsIconic(top) ? 1 : 0) + L"\t" +
      Num(IsWindowEnabled(top) ? 1 : 0) + L"\t" + Num(GetForegroundWindow() == top) + L"\n");
  return 0;
}

// Asks the system to end the session, as a shutdown tool would: every
// window gets WM_QUERYENDSESSION, and one that refuses stops it. Blocks
// until the system has an answer.
int EndSession(const std::wstring& flags) {
  const UINT f = static_cast<UINT>(wcstoul(flags.c_str(), nullptr, 0));
  SetLastError(0);
  const BOOL ok = ExitWindowsEx(f, 0);
  Out(Num(ok ? 1 : 0) + L"\t" + Num(GetLastError()) + L"\n");
  return 0;
}

int Usage() {
  Err(kUsage);
  return 2;
}

// A command line as a shortcut or another program may give it, quotes and
// all; Wine builds a command line of its own from Unix arguments.
// `show`: the show command the program is started with (as a shortcut's
// "Run: minimized" gives SW_SHOWMINNOACTIVE), or -1 for none.
int Spawn(const std::wstring& exe, const std::wstring& line, int show = -1) {
  std::wstring command = line;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  if (show >= 0) {
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(show);
  }
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &si, &pi)) {
    Err(L"nocdriver: cannot start " + exe + L"\n");
    return 1;
  }
  Out(Num(pi.dwProcessId) + L"\n");
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
}

// Another program holding a file open without sharing: a read of it fails
// although it is there (permissions do not stop root).
int Lock(const std::wstring& path, const std::wstring& share = L"") {
  DWORD mode = 0;
  if (share == L"read") mode = FILE_SHARE_READ;
  if (share == L"read+delete") mode = FILE_SHARE_READ | FILE_SHARE_DELETE;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, mode, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    Err(L"nocdriver: cannot open " + path + L"\n");
    return 1;
  }
  Out(L"locked\n");
  LONG done = 0;
  AwaitEndOfInput(&done);
  CloseHandle(file);
  return 0;
}

LRESULT CALLBACK CoverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Another program that puts a topmost window of its own over the screen and
// takes the focus, as a video player or a notification might.
int Cover(const std::wstring& title) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = CoverProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = L"NocdriverCover";
  RegisterClassW(&wc);
  const int width = 600, height = 400;
  HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, title.c_str(),
                              WS_POPUP | WS_CAPTION | WS_VISIBLE,
                              (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                              (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr,
                              nullptr, wc.hInstance, nullptr);
  if (!hwnd) return 1;
  SetForegroundWindow(hwnd);
  SetFocus(hwnd);
  Out(L"ready\t" + Hex(hwnd) + L"\n");
  static LONG done = 0;
  HANDLE reader = CreateThread(nullptr, 0, AwaitEndOfInput, &done, 0, nullptr);
  while (!InterlockedCompareExchange(&done, 0, 0)) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  DestroyWindow(hwnd);
  if (reader) CloseHandle(reader);
  return 0;
}

// Whether `upper` stands above `lower` among the top-level windows.
int Above(HWND upper, HWND lower) {
  for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (h == upper) {
      Out(L"1\n");
      return 0;
    }
    if (h == lower) {
      Out(L"0\n");
      return 0;
    }
  }
  return 1;
}

int Run(std::vector<std::wstring> args) {
  // Options may stand anywhere before the command's own arguments.
  std::vector<std::wstring> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == L"--class" && i + 1 < args.size()) {
      g_opt.cls = args[++i];
    } else if (args[i] == L"--pid" && i + 1 < args.size()) {
      g_opt.pid = static_cast<DWORD>(_wtoi(args[++i].c_str()));
    } else if (args[i] == L"--with" && i + 1 < args.size()) {
      g_opt.with = args[++i];
    } else {
      rest.push_back(args[i]);
    }
  }
  if (rest.empty()) return Usage();
  const std::wstring& cmd = rest[0];
  size_t n = rest.size() - 1;
  auto arg = [&](size_t i) -> const std::wstring& { return rest[i]; };

  if (cmd == L"windows" && n == 0) return Windows();
  if (cmd == L"tips" && n == 0) return Tips();
  if (cmd == L"quns" && n == 0) return Quns();
  if (cmd == L"hold" && n == 0) return Hold();
  if (cmd == L"watch" && n == 0) return Watch();
  if (cmd == L"exitwindows" && n == 1) return EndSession(arg(1));
  if (cmd == L"spawn" && n == 2) return Spawn(arg(1), arg(2));
  if (cmd == L"spawnshow" && n == 3) return Spawn(arg(2), arg(3), _wtoi(arg(1).c_str()));
  if (cmd == L"broadcast" && n == 1) {
    const UINT message = RegisterWindowMessageW(arg(1).c_str());
    return message && PostMessageW(HWND_BROADCAST, message, 0, 0) ? 0 : 1;
  }
  if (cmd == L"lock" && n == 1) return Lock(arg(1));
  if (cmd == L"lock" && n == 2) return Lock(arg(1), arg(2));
  if (cmd == L"resources" && n == 1) return Resources(static_cast<DWORD>(_wtoi(arg(1).c_str())));
  if (cmd == L"cover" && n == 1) return Cover(arg(1));
  if (cmd == L"above" && n == 2) {
    HWND upper = FindTop(arg(1));
    // The second window by its title alone.
    const Options options = g_opt;
    g_opt = Options{};
    HWND lower = FindTop(arg(2));
    g_opt = options;
    if (!upper || !lower) return 1;
    return Above(upper, lower);
  }
  if ((cmd == L"wait" || cmd == L"gone") && n == 2)
    return Wait(arg(1), static_cast<DWORD>(_wtoi(arg(2).c_str())), cmd == L"gone");
  if (cmd == L"pointer" && n == 2)
    return SetCursorPos(_wtoi(arg(1).c_str()), _wtoi(arg(2).c_str())) ? 0 : 1;
  if (cmd == L"closewhen" && n == 2)
    return CloseWhen(arg(1), static_cast<DWORD>(_wtoi(arg(2).c_str())));
  if (cmd == L"race" && n >= 4)
    return Race(arg(1), _wtoi(arg(2).c_str()), static_cast<DWORD>(_wtoi(arg(3).c_str())),
                std::vector<std::wstring>(rest.begin() + 4, rest.end()));

  bool known =
      (n == 1 && (cmd == L"list" || cmd == L"geom" || cmd == L"close" || cmd == L"msgbox" ||
                  cmd == L"boxicon" || cmd == L"state" || cmd == L"origin" || cmd == L"restore" ||
                  cmd == L"minimize" || cmd == L"sysclose" || cmd == L"topmost" ||
                  cmd == L"quit")) ||
      (n == 2 && (cmd == L"text" || cmd == L"click" || cmd == L"command" || cmd == L"key" ||
                  cmd == L"trayremove" || cmd == L"dpichanged" || cmd == L"focus" ||
                  cmd == L"press" || cmd == L"getdt")) ||
      (n == 3 && (cmd == L"key" || cmd == L"setdt" || cmd == L"editdt"));
  if (!known) return Usage();

  if (cmd == L"msgbox" || cmd == L"boxicon" || cmd == L"press") {
    if (g_opt.cls.empty()) g_opt.cls = L"#32770";
  }
  HWND top = FindTop(arg(1));
  if (!top) return 1;

  if (cmd == L"list") return List(top);
  if (cmd == L"geom") return Geometry(top);
  if (cmd == L"state") return State(top);
  if (cmd == L"origin") {
    POINT p{0, 0};
    ClientToScreen(top, &p);
    Out(Num(p.x) + L"\t" + Num(p.y) + L"\n");
    return 0;
  }
  if (cmd == L"restore") return PostMessageW(top, WM_SYSCOMMAND, SC_RESTORE, 0) ? 0 : 1;
  if (cmd == L"minimize") return PostMessageW(top, WM_SYSCOMMAND, SC_MINIMIZE, 0) ? 0 : 1;
  if (cmd == L"dpichanged") return DpiChanged(top, _wtoi(arg(2).c_str()));
  if (cmd == L"trayremove") {
    // What a restarting shell does to every icon: it is gone.
    NOTIFYICONDATAW nid{};
    nid.cbSize = NOTIFYICONDATAW_V1_SIZE;
    nid.hWnd = top;
    nid.uID = static_cast<UINT>(_wtoi(arg(2).c_str()));
    return Shell_NotifyIconW(NIM_DELETE, &nid) ? 0 : 1;
  }
  if (cmd == L"close") return PostMessageW(top, WM_CLOSE, 0, 0) ? 0 : 1;
  if (cmd == L"quit")
    return PostThreadMessageW(GetWindowThreadProcessId(top, nullptr), WM_QUIT, 0, 0) ? 0 : 1;
  if (cmd == L"sysclose") return PostMessageW(top, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
  if (cmd == L"topmost") {
    Out(Num((GetWindowLongW(top, GWL_EXSTYLE) & WS_EX_TOPMOST) ? 1 : 0) + L"\n");
    return 0;
  }
  if (cmd == L"msgbox") return MsgBox(top);
  if (cmd == L"boxicon") return BoxIcon(top);
  if (cmd == L"key") {
    WORD vk = KeyCode(arg(2));
    if (!vk) {
      Err(L"nocdriver: unknown key " + arg(2) + L"\n");
      return 2;
    }
    HWND target = top;
    if (n == 3) {
      target = FindControl(top, arg(3));
      if (!target) return 1;
    } else if (HWND f = FocusOf(top)) {
      target = f;
    }
    PostKey(target, vk);
    return 0;
  }

  std::wstring sel = arg(2);
  if (cmd == L"press" && !sel.empty() && iswdigit(sel[0])) sel = L"#" + sel;
  HWND c = FindControl(top, sel);
  if (!c) return 1;
  if (cmd == L"text") {
    Out(Escape(TextOf(c)) + L"\n");
    return 0;
  }
  // Posted, not sent: a click that opens a modal box would block a sent one.
  if (cmd == L"click" || cmd == L"press") return PostMessageW(c, BM_CLICK, 0, 0) ? 0 : 1;
  if (cmd == L"command")
    return PostMessageW(GetParent(c), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(c), BN_CLICKED),
                        reinterpret_cast<LPARAM>(c))
               ? 0
               : 1;
  if (cmd == L"focus") return SetFocusTo(c) ? 0 : 1;
  if (cmd == L"getdt") return GetDt(c);
  return SetDt(c, arg(3), cmd == L"editdt");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> args(argv + 1, argv + argc);
  const bool end = !args.empty() && args[0] == L"--end";
  if (end) args.erase(args.begin());
  const int code = Run(args);
  if (end) Out(L"nocdriver-end\t" + Num(code) + L"\n");
  return code;
}
