// The application object on Win32, the one object the program talks to: the
// forms' windows made and shown, the main form's life (minimized into the
// tray, restored, closed), the message loop, modal dialogs and the standard
// boxes. The windows themselves are forms/, their controls controls/.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/app/form_windows.h"
#include "platform/win32/app/message_loop.h"
#include "platform/win32/fonts.h"
#include "platform/win32/forms/form_host.h"
#include "platform/win32/program_icons.h"
#include "ui/form.h"
#include "ui/modality.h"

namespace nocturo::win32 {

class Win32Application final : public ui::Application {
 public:
  Win32Application(HINSTANCE instance, ProgramIcons& icons);
  ~Win32Application() override;
  Win32Application(const Win32Application&) = delete;
  Win32Application& operator=(const Win32Application&) = delete;

  void Initialize() override;
  void SetTitle(const std::string& title) override { title_ = title; }
  void CreateForm(ui::Form& form) override;
  void Run() override;
  void Terminate() override;
  bool Terminated() const override { return terminated_; }

  void Minimize() override;
  void Restore() override;
  void BringToFront() override;

  std::uintptr_t Handle() const override;
  std::uintptr_t WindowHandle(const ui::Form& form) const override;
  ui::Rect BoundsOf(const ui::Form& form) const override;

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  ui::WarningAnswer WarningBox(const std::string& caption, const std::string& text) override;
  void KeepInSight(ui::Form& form) override;
  void ShowPopupMenu(ui::Form& owner, ui::PopupMenu& menu, int x, int y) override;
  ui::Foreground InFront() const override;  // foreground.cpp
  void WithdrawWarning(ui::WarningAnswer answer) override;

  ui::ModalResult ShowModal(ui::Form& form) override;
  void ShowForm(ui::Form& form) override;
  void CloseForm(ui::Form& form) override;

 private:
  // What the forms' windows ask of it.
  class FormServices final : public FormHost {
   public:
    explicit FormServices(Win32Application& app) : app_(app) {}
    ui::Application& Application() override { return app_; }
    HINSTANCE Instance() const override { return app_.instance_; }
    Fonts& ControlFonts() override { return app_.fonts_; }
    ProgramIcons& Icons() override { return app_.icons_; }
    bool IsMainForm(const ui::Form& form) const override { return &form == app_.main_; }
    void MainWindowMinimized() override { app_.EnterMinimized(); }
    void MainWindowNotMinimized() override { app_.minimized_ = false; }
    bool IsTaskbarCreated(UINT message) const override {
      return app_.taskbarCreated_ != 0 && message == app_.taskbarCreated_;
    }
    void TaskbarCreated() override;
    bool IsStartedAgain(UINT message) const override {
      return app_.startedAgain_ != 0 && message == app_.startedAgain_;
    }
    void StartedAgain() override;
    bool IsCancelRequest(UINT message) const override {
      return app_.cancelRequest_ != 0 && message == app_.cancelRequest_;
    }
    bool CancelRequested() override;

   private:
    Win32Application& app_;
  };

  // The form's window, made when it has none. `owner`: the native owner;
  // null for the form's own (its owner form, else the main form).
  FormPeer& EnsureWindow(ui::Form& form, HWND owner = nullptr);
  HWND OwnerWindow(const ui::Form& form) const;
  // The main form's window, when it has one.
  FormPeer* MainPeer() const { return main_ ? windows_.Of(*main_) : nullptr; }
  // Where a form shown for the first time goes.
  void PositionForm(FormPeer& peer);
  void RunMainForm();
  void ShowFirstTime(FormPeer& peer, int showCommand);
  void EnterMinimized();

  // Modality (modal_windows.cpp).
  bool IsProgramWindow(HWND hwnd) const;  // a form's window or a box of this thread
  static BOOL CALLBACK CollectProgramWindow(HWND hwnd, LPARAM param);
  std::vector<ui::TopWindow> TopWindows() const;
  HWND ActiveOwner() const;  // the program's window in front, if shown
  void Disable(const std::vector<ui::WindowId>& windows);
  void Enable(const std::vector<ui::WindowId>& windows);
  int Box(const std::wstring& text, const std::wstring& caption, UINT flags);

  HINSTANCE instance_;
  ProgramIcons& icons_;
  std::string title_;
  bool initialized_ = false;
  bool terminated_ = false;
  bool mainClosed_ = false;
  bool minimized_ = false;
  ui::Form* main_ = nullptr;
  ui::ModalWindows modal_;
  Fonts fonts_;  // outlives the windows that use them
  FormServices formServices_{*this};
  FormWindows windows_;
  MessageLoop loop_;
  // Modal windows (dialogs and boxes) shown so far: a first showing tells
  // from it whether its OnShow showed one.
  unsigned modalShown_ = 0;
  // Who had the foreground as the last of them ended.
  ui::Foreground modalEndFront_ = ui::Foreground::ThisProgram;
  UINT taskbarCreated_ = 0;
  UINT startedAgain_ = 0;
  UINT cancelRequest_ = 0;
};

}  // namespace nocturo::win32
