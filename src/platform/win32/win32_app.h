// The application object on Win32: one top-level window per form, one native
// control per control model, the message loops and the standard boxes.
//
// The models decide every change of state; a peer pushes each change to its
// native control and reports back only what the user did. Changes pushed
// from the program never come back as user actions: the control styles used
// (BS_CHECKBOX, BS_RADIOBUTTON) change nothing by themselves, and the few
// pushes that echo a notification (an edit's text) are fenced off.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/form.h"
#include "platform/modality.h"

#include <windows.h>

namespace nocturo::win32 {

struct FormPeer;
struct ControlPeer;

class Win32Application final : public ui::Application {
 public:
  explicit Win32Application(HINSTANCE instance);
  ~Win32Application() override;
  Win32Application(const Win32Application&) = delete;
  Win32Application& operator=(const Win32Application&) = delete;

  void Initialize() override;
  void SetTitle(const std::string& title) override { title_ = title; }
  std::string Title() const override { return title_; }
  void CreateForm(ui::Form& form) override;
  void Run() override;
  void Terminate() override;
  bool Terminated() const override { return terminated_; }

  void Minimize() override;
  void Restore() override;

  std::uintptr_t Handle() const override;
  std::uintptr_t WindowHandle(const ui::Form& form) const override;
  ui::Rect BoundsOf(const ui::Form& form) const override;

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  ui::WarningAnswer WarningBox(const std::string& caption, const std::string& text) override;

  ui::ModalResult ShowModal(ui::Form& form) override;
  void ShowForm(ui::Form& form) override;
  void CloseForm(ui::Form& form) override;

 private:
  friend struct FormPeer;
  friend struct ControlPeer;

  static LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(FormPeer& peer, UINT msg, WPARAM wParam, LPARAM lParam);

  // Windows.
  // `owner`: the native owner; null for the form's own (its owner form, else
  // the main form).
  FormPeer& EnsureWindow(ui::Form& form, HWND owner = nullptr);
  void CreateControls(FormPeer& peer);
  void CreateControl(FormPeer& peer, ControlPeer& control, const ui::Control* previous);
  void AddHint(FormPeer& peer, ControlPeer& control);
  void DestroyWindowOf(ui::Form& form);
  FormPeer* PeerOf(const ui::Form& form) const;
  FormPeer* PeerOfWindow(HWND hwnd) const;
  ControlPeer* ControlOfWindow(FormPeer& peer, HWND hwnd) const;
  HWND OwnerWindow(const ui::Form& form) const;
  void PositionForm(FormPeer& peer);
  void RunMainForm();
  void ShowFirstTime(FormPeer& peer, int showCommand);
  void Relayout(FormPeer& peer, int width, int height);

  // Pushing model state to native controls.
  void Push(ControlPeer& control, ui::Prop what);
  void PushForm(FormPeer& peer, ui::Prop what);
  void Place(ControlPeer& control);
  // A label that follows another has its form widened to end within it.
  void KeepWithinForm(ControlPeer& label, int right);
  // A label's new text, drawn on the form's background.
  void RelabelLabel(ControlPeer& label);
  void SyncEnabled(ControlPeer& control);
  void SyncVisible(ControlPeer& control);
  void SyncTimer(FormPeer& peer, ui::Timer& timer);
  void ForSubtree(ControlPeer& control, void (Win32Application::*fn)(ControlPeer&));

  // User actions.
  void OnCommand(FormPeer& peer, ControlPeer& control, UINT code);
  void OnNotify(FormPeer& peer, ControlPeer& control, NMHDR& header);
  bool OnContextMenu(FormPeer& peer, HWND target, LPARAM where);
  // The form's focused control, as the model has it, onto the screen (only
  // while the form's window is the active one).
  void ApplyFocus(FormPeer& peer);
  // After user input: tell the model where the focus went.
  void NoteUserFocus(FormPeer& peer);
  void NoteFocusLeaving(ControlPeer& control);
  void AfterInput(HWND root);
  void FocusWindow(HWND target);
  void CheckRadioReachedByArrow(FormPeer& peer, HWND before);
  void ShowDefaultButton(FormPeer& peer);

  // Message loops.
  bool PumpOne();  // false when WM_QUIT arrived
  void Dispatch(MSG& msg);
  bool RouteEnterOrEscape(const MSG& msg);
  bool DroppedDown(FormPeer& peer) const;
  void EnterMinimized();

  // Errors that escape a handler end in a box, never in the system.
  template <typename Fn>
  void Guard(Fn&& fn);

  // Modality (win32_modal.cpp).
  bool IsProgramWindow(HWND hwnd) const;  // a form's window or a box of this thread
  static BOOL CALLBACK CollectProgramWindow(HWND hwnd, LPARAM param);
  std::vector<ui::TopWindow> TopWindows() const;
  HWND ActiveOwner() const;  // the program's window in front, if shown
  void Disable(const std::vector<ui::WindowId>& windows);
  void Enable(const std::vector<ui::WindowId>& windows);
  int Box(const std::wstring& text, const std::wstring& caption, UINT flags);

  // The control's font at the DPI of its window.
  HFONT FontFor(const ui::Control& control, int dpi);
  void ChangeDpi(FormPeer& peer, int dpi, const RECT& suggested);

  HINSTANCE instance_;
  std::string title_;
  bool initialized_ = false;
  bool terminated_ = false;
  bool mainClosed_ = false;
  bool minimized_ = false;
  bool firstShowPosted_ = false;  // a restore before the first showing waits for it
  bool focusing_ = false;  // the program is moving the focus
  WPARAM quitCode_ = 0;
  ui::Form* main_ = nullptr;
  std::map<const ui::Form*, std::unique_ptr<FormPeer>> peers_;
  ui::ModalWindows modal_;
  std::map<std::tuple<std::string, int, int, bool, int>, HFONT> fonts_;
  HICON iconLarge_ = nullptr;
  HICON iconSmall_ = nullptr;
  UINT taskbarCreated_ = 0;  // the shell's broadcast after it has started
};

}  // namespace nocturo::win32
