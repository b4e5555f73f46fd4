// The native sides of the forms that have a window now, by form and by
// window.
#pragma once

#include <windows.h>

#include <map>
#include <memory>

#include "platform/win32/forms/form_peer.h"
#include "ui/form.h"

namespace nocturo::win32 {

class FormWindows final {
 public:
  FormWindows() = default;
  // Whatever is left belongs to models that may be gone already: only the
  // windows are destroyed.
  ~FormWindows();
  FormWindows(const FormWindows&) = delete;
  FormWindows& operator=(const FormWindows&) = delete;

  FormPeer* Of(const ui::Form& form) const;
  // A form's own window, not a control's or another program's.
  FormPeer* OfWindow(HWND hwnd) const;
  FormPeer& Add(std::unique_ptr<FormPeer> peer);
  // Lets go of the form's model and destroys its window.
  void Remove(const ui::Form& form);
  void RemoveAll();

 private:
  std::map<const ui::Form*, std::unique_ptr<FormPeer>> peers_;
};

}  // namespace nocturo::win32
