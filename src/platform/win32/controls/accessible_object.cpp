#include "platform/win32/controls/accessible_object.h"

#include <new>
#include <utility>

#include "platform/win32/control_windows/button_window.h"
#include "platform/win32/lazy_dll.h"

namespace nocturo::win32 {
namespace {

// {618736E0-3C3D-11CF-810C-00AA00389B71}: oleacc.dll is not imported, and
// the toolchain's import library gives this GUID as an import of that DLL.
constexpr IID kIidAccessible{
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
constexpr IID kIidDispatch{
    0x00020400, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIidUnknown{
    0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIidOleWindow{
    0x00000114, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr wchar_t kFactsProperty[] = L"NocturoAccessibleFacts";

bool SelfOnly(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

bool Checkable(long role) {
  return role == ROLE_SYSTEM_CHECKBUTTON || role == ROLE_SYSTEM_RADIOBUTTON;
}

// The system's object for the window, with the program's name, role and
// checked state in place of its own; the rest is the system's answer. It
// holds the window handle, not the control model, since a screen reader may
// keep it after the window is gone (the system's object then answers with
// its errors).
class AccessibleControl final : public IAccessible, public IOleWindow {
 public:
  AccessibleControl(IAccessible* system, HWND hwnd, const AccessibleFacts& facts)
      : system_(system), hwnd_(hwnd), facts_(facts) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == kIidUnknown || iid == kIidDispatch || iid == kIidAccessible)
      *out = static_cast<IAccessible*>(this);
    else if (iid == kIidOleWindow)
      *out = static_cast<IOleWindow*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IOleWindow: WindowFromAccessibleObject asks it.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
    if (!out) return E_POINTER;
    *out = hwnd_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return system_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
    return system_->GetTypeInfo(index, lcid, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) override {
    return system_->GetIDsOfNames(iid, names, count, lcid, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argError) override {
    return system_->Invoke(id, iid, lcid, flags, params, result, exception, argError);
  }

  // IAccessible: the three answers of the program's own.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!name) return E_POINTER;
    if (!SelfOnly(child) || facts_.name.empty() || !IsWindow(hwnd_))
      return system_->get_accName(child, name);
    // From System32 like the rest; oleacc.dll, loaded by now, has it loaded.
    static const auto allocate =
        FromDll<BSTR(WINAPI*)(const OLECHAR*, UINT)>(L"oleaut32.dll", "SysAllocStringLen");
    *name =
        allocate ? allocate(facts_.name.data(), static_cast<UINT>(facts_.name.size())) : nullptr;
    return *name ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_POINTER;
    if (!SelfOnly(child) || facts_.role == 0 || !IsWindow(hwnd_))
      return system_->get_accRole(child, role);
    role->vt = VT_I4;
    role->lVal = facts_.role;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    const HRESULT hr = system_->get_accState(child, state);
    if (FAILED(hr) || !state || state->vt != VT_I4 || !SelfOnly(child) || !Checkable(facts_.role))
      return hr;
    if (ButtonWindow{hwnd_}.IsChecked())
      state->lVal |= STATE_SYSTEM_CHECKED;
    else
      state->lVal &= ~STATE_SYSTEM_CHECKED;
    return hr;
  }

  // IAccessible: the system's answers.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return system_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return system_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return system_->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return system_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return system_->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
    return system_->get_accHelp(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return system_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
    return system_->get_accKeyboardShortcut(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    return system_->get_accFocus(focus);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return system_->get_accSelection(selection);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return system_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return system_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return system_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return system_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    return system_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return system_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return system_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return system_->put_accValue(child, value);
  }

 private:
  ~AccessibleControl() { system_->Release(); }

  IAccessible* system_;
  HWND hwnd_;
  AccessibleFacts facts_;
  LONG refs_ = 1;
};

// What the window's subclass keeps: the facts and the window procedure it
// replaced.
struct Served {
  AccessibleFacts facts;
  WNDPROC original = nullptr;
};

// The object handed out goes to another thread or process through COM,
// which the thread must have joined. The program's thread joins the first
// time a tool asks, and stays for the process's life.
bool ComReady() {
  static const bool ready = [] {
    const auto init = FromDll<HRESULT(WINAPI*)(void*, DWORD)>(L"ole32.dll", "CoInitializeEx");
    if (!init) return false;
    const HRESULT hr = init(nullptr, COINIT_APARTMENTTHREADED);
    return SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE;
  }();
  return ready;
}

// The answer to WM_GETOBJECT for the client area: the control's own object
// if it has one (the system's otherwise), wrapped; 0 when there is none, and
// the system then makes its own as it would without us.
LRESULT AnswerClientObject(HWND hwnd, const Served& served, WPARAM wParam, LPARAM lParam) {
  using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
  using ObjectFromLresultFn = HRESULT(WINAPI*)(LRESULT, REFIID, WPARAM, void**);
  using CreateStdAccessibleObjectFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
  const LRESULT own = CallWindowProcW(served.original, hwnd, WM_GETOBJECT, wParam, lParam);
  static const auto lresultFromObject =
      FromDll<LresultFromObjectFn>(L"oleacc.dll", "LresultFromObject");
  static const auto objectFromLresult =
      FromDll<ObjectFromLresultFn>(L"oleacc.dll", "ObjectFromLresult");
  static const auto createStandard =
      FromDll<CreateStdAccessibleObjectFn>(L"oleacc.dll", "CreateStdAccessibleObject");
  if (!lresultFromObject || !objectFromLresult || !createStandard || !ComReady()) return own;

  IAccessible* system = nullptr;
  const HRESULT hr =
      own > 0
          ? objectFromLresult(own, kIidAccessible, wParam, reinterpret_cast<void**>(&system))
          : createStandard(hwnd, OBJID_CLIENT, kIidAccessible, reinterpret_cast<void**>(&system));
  if (FAILED(hr) || !system) return own;
  auto* object = new (std::nothrow) AccessibleControl(system, hwnd, served.facts);
  if (!object) {
    system->Release();
    return 0;
  }
  const LRESULT answer =
      lresultFromObject(kIidAccessible, wParam, static_cast<IAccessible*>(object));
  object->Release();
  return answer;
}

LRESULT CALLBACK ServingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* served = static_cast<Served*>(GetPropW(hwnd, kFactsProperty));
  if (!served) return DefWindowProcW(hwnd, msg, wParam, lParam);
  const WNDPROC original = served->original;
  if (msg == WM_GETOBJECT && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT))
    return AnswerClientObject(hwnd, *served, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    // The last message: the window procedure stays, with nothing behind it
    // to reach.
    RemovePropW(hwnd, kFactsProperty);
    delete served;
  }
  return CallWindowProcW(original, hwnd, msg, wParam, lParam);
}

}  // namespace

void ServeAccessibleObject(HWND control, AccessibleFacts facts) {
  if (!control || (facts.name.empty() && facts.role == 0)) return;
  auto* served = new Served{std::move(facts)};
  if (!SetPropW(control, kFactsProperty, served)) {
    delete served;
    return;
  }
  served->original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ServingProc)));
  if (!served->original) {
    RemovePropW(control, kFactsProperty);
    delete served;
  }
}

}  // namespace nocturo::win32
