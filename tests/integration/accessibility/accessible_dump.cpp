// Makes the main window, the count-down, the defaults dialog and the About
// dialog as nocturo.exe makes them, shows them side by side (the dialogs
// modeless, so that all four stand at once), and prints for every control
// what a screen reader learns of it through MSAA, one tab-separated line each:
//
//   window  control  kind  class  role  state  enabled  check  name  value
//
// window and control are the models' names, kind the model's kind ("Edit");
// role and state are the MSAA constants without their prefixes
// ("radiobutton", "checked+focusable"); enabled is the window's (1 or 0) and
// check its BM_GETCHECK for a check box or a radio button ("-" for other
// kinds), to hold the state against; name is accName of the control's client
// object, value its window text (what a picker, an edit box or a combo box
// shows). Texts are UTF-8 with tabs,
// line breaks and backslashes escaped; a missing name is "-" (S_FALSE or a
// null string), an empty one "". Exit code 0 when every window was made.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "about/Untnocturoabout.h"
#include "countdown/Untnocturocount.h"
#include "defaults/Untnocturoset.h"
#include "main/Untnocturo.h"
#include "nocturo.h"
#include "platform/win32/app/application.h"
#include "platform/win32/port/os_port_win32.h"
#include "platform/win32/program_icons.h"
#include "platform/win32/text.h"
// After the program's headers: os_port.h names its constants after the
// system's macros, and commctrl.h and oleacc.h want windows.h first.
#include <windows.h>
// clang-format off: after windows.h.
#include <commctrl.h>
#include <oleacc.h>
// clang-format on

namespace {

// {618736E0-3C3D-11CF-810C-00AA00389B71}. The toolchain's liboleacc.a gives
// IID_IAccessible as an import of oleacc.dll's export, which a static link
// reads as code rather than as the GUID.
constexpr IID kIidAccessible{
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

const std::vector<std::pair<long, const char*>> kRoles{
    {ROLE_SYSTEM_CLIENT, "client"},           {ROLE_SYSTEM_GROUPING, "grouping"},
    {ROLE_SYSTEM_STATICTEXT, "statictext"},   {ROLE_SYSTEM_TEXT, "text"},
    {ROLE_SYSTEM_PUSHBUTTON, "pushbutton"},   {ROLE_SYSTEM_CHECKBUTTON, "checkbutton"},
    {ROLE_SYSTEM_RADIOBUTTON, "radiobutton"}, {ROLE_SYSTEM_COMBOBOX, "combobox"},
    {ROLE_SYSTEM_DROPLIST, "droplist"},       {ROLE_SYSTEM_GRAPHIC, "graphic"},
    {ROLE_SYSTEM_SPINBUTTON, "spinbutton"},   {ROLE_SYSTEM_WINDOW, "window"},
};

const std::vector<std::pair<long, const char*>> kStates{
    {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_SELECTED, "selected"},
    {STATE_SYSTEM_FOCUSED, "focused"},         {STATE_SYSTEM_PRESSED, "pressed"},
    {STATE_SYSTEM_CHECKED, "checked"},         {STATE_SYSTEM_MIXED, "mixed"},
    {STATE_SYSTEM_READONLY, "readonly"},       {STATE_SYSTEM_DEFAULT, "default"},
    {STATE_SYSTEM_INVISIBLE, "invisible"},     {STATE_SYSTEM_OFFSCREEN, "offscreen"},
    {STATE_SYSTEM_FOCUSABLE, "focusable"},     {STATE_SYSTEM_SELECTABLE, "selectable"},
    {STATE_SYSTEM_PROTECTED, "protected"},     {STATE_SYSTEM_HASPOPUP, "haspopup"},
};

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

std::string RoleText(const VARIANT& role) {
  if (role.vt != VT_I4) return "?";
  for (const auto& [value, name] : kRoles)
    if (value == role.lVal) return name;
  return std::to_string(role.lVal);
}

std::string StateText(const VARIANT& state) {
  if (state.vt != VT_I4) return "?";
  std::string out;
  long rest = state.lVal;
  for (const auto& [flag, name] : kStates)
    if (rest & flag) {
      if (!out.empty()) out += '+';
      out += name;
      rest &= ~flag;
    }
  if (rest) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%lx", rest);
    if (!out.empty()) out += '+';
    out += hex;
  }
  return out.empty() ? "normal" : out;
}

const char* KindText(nocturo::ui::ControlKind kind) {
  using nocturo::ui::ControlKind;
  switch (kind) {
    case ControlKind::Form:
      return "Form";
    case ControlKind::GroupBox:
      return "GroupBox";
    case ControlKind::Panel:
      return "Panel";
    case ControlKind::Label:
      return "Label";
    case ControlKind::Button:
      return "Button";
    case ControlKind::CheckBox:
      return "CheckBox";
    case ControlKind::RadioButton:
      return "RadioButton";
    case ControlKind::DateTimePicker:
      return "DateTimePicker";
    case ControlKind::Edit:
      return "Edit";
    case ControlKind::ComboBox:
      return "ComboBox";
    case ControlKind::Image:
      return "Image";
  }
  return "?";
}

std::string WindowText(HWND hwnd) {
  wchar_t text[512] = L"";
  GetWindowTextW(hwnd, text, 512);
  return nocturo::win32::Narrow(text);
}

// One line per control window of the form, in the order the form made them.
void DumpForm(const char* window, nocturo::ui::Form& form, HWND hwnd) {
  std::vector<nocturo::ui::Control*> models;
  nocturo::ui::ForEachControl(form, [&](nocturo::ui::Control& c) { models.push_back(&c); });
  // The form's first control has the id 100, then one more per control.
  for (std::size_t i = 0; i < models.size(); ++i) {
    HWND child = GetDlgItem(hwnd, static_cast<int>(100 + i));
    if (!child) continue;
    wchar_t cls[64] = L"";
    GetClassNameW(child, cls, 64);
    std::string name = "-", role = "?", state = "?";
    IAccessible* acc = nullptr;
    const HRESULT hr = AccessibleObjectFromWindow(child, static_cast<DWORD>(OBJID_CLIENT),
                                                  kIidAccessible, reinterpret_cast<void**>(&acc));
    if (SUCCEEDED(hr) && acc) {
      VARIANT self;
      VariantInit(&self);
      self.vt = VT_I4;
      self.lVal = CHILDID_SELF;
      BSTR bstr = nullptr;
      if (acc->get_accName(self, &bstr) == S_OK && bstr) name = nocturo::win32::Narrow(bstr);
      SysFreeString(bstr);
      VARIANT v;
      VariantInit(&v);
      if (SUCCEEDED(acc->get_accRole(self, &v))) role = RoleText(v);
      VariantClear(&v);
      if (SUCCEEDED(acc->get_accState(self, &v))) state = StateText(v);
      VariantClear(&v);
      acc->Release();
    } else {
      char hex[32];
      std::snprintf(hex, sizeof hex, "error 0x%08lx", static_cast<unsigned long>(hr));
      role = hex;
    }
    const nocturo::ui::ControlKind kind = models[i]->kind();
    const bool checkable =
        kind == nocturo::ui::ControlKind::CheckBox || kind == nocturo::ui::ControlKind::RadioButton;
    const std::string check =
        checkable ? std::to_string(SendMessageW(child, BM_GETCHECK, 0, 0)) : "-";
    std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%d\t%s\t%s\t%s\n", window, models[i]->Name().c_str(),
                KindText(kind), nocturo::win32::Narrow(cls).c_str(), role.c_str(), state.c_str(),
                IsWindowEnabled(child) ? 1 : 0, check.c_str(), Escaped(name).c_str(),
                Escaped(WindowText(child)).c_str());
  }
}

HWND WindowOf(nocturo::win32::Win32Application& app, const nocturo::ui::Form& form) {
  return reinterpret_cast<HWND>(app.WindowHandle(form));
}

// Handles what the windows posted to themselves while being shown, without
// waiting: no timer gets to tick.
void DrainMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace

int wmain() {
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_DATE_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
  InitCommonControlsEx(&icc);
  CoInitialize(nullptr);
  const HINSTANCE instance = GetModuleHandleW(nullptr);

  int status = 0;
  {
    nocturo::win32::ProgramIcons icons(instance);
    nocturo::win32::Win32OsPort os(icons);
    nocturo::win32::Win32Application app(instance, icons);
    app.Initialize();
    app.SetTitle(nocturo::kAppTitle);
    nocturo::Tfrmnocturo main(app, os);
    nocturo::frmnocturo = &main;
    app.CreateForm(main);
    app.ShowForm(main);
    nocturo::Tfrmnocturocount countDown(main);
    app.ShowForm(countDown);
    nocturo::TfrmnocturoSet defaults(main);
    app.ShowForm(defaults);
    nocturo::TfrmAbout about(main, os);
    app.ShowForm(about);
    DrainMessages();

    const std::pair<const char*, nocturo::ui::Form*> forms[]{
        {"main", &main}, {"countdown", &countDown}, {"defaults", &defaults}, {"about", &about}};
    for (const auto& [name, form] : forms) {
      if (HWND hwnd = WindowOf(app, *form)) {
        DumpForm(name, *form, hwnd);
      } else {
        std::fprintf(stderr, "no window for %s\n", name);
        status = 1;
      }
    }
    std::fflush(stdout);
    // Ends here, windows and all: the forms would otherwise go before the
    // windows that the application object still holds for them.
    ExitProcess(static_cast<UINT>(status));
  }
}
