// The main window on the fake operating system and application, for the
// tests that drive its handlers, and a few helpers for moments and controls.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "fake_app.h"
#include "fake_os.h"
#include "main/Untnocturo.h"
#include "ui/controls.h"

namespace nocturo::testing {

inline TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                    int millisecond = 0) {
  return EncodeDateTime(year, month, day, hour, minute, second, millisecond);
}

// "2024-05-01 10:37:00.000". Moments are compared in this form so that a
// failure shows the part that is off, and the milliseconds count.
inline std::string Text(TDateTime t) {
  const SystemTime st = DecodeDateTime(t);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u.%03u", st.wYear, st.wMonth, st.wDay,
                st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
  return buf;
}

// The names of the disabled controls of a form, in tab order; every control
// not named is enabled.
inline std::string DisabledControls(ui::Form& form) {
  std::string out;
  ui::ForEachControl(form, [&](ui::Control& c) {
    if (c.Enabled()) return;
    if (!out.empty()) out += ' ';
    out += c.Name();
  });
  return out;
}

// The checked radio buttons of the main window, "" when none is.
inline std::string CheckedRadios(Tfrmnocturo& w) {
  std::string out;
  for (ui::RadioButton* rb : {&w.RB01, &w.RB02, &w.RB03, &w.RB04, &w.RB05, &w.RB06, &w.RB07}) {
    if (!rb->Checked()) continue;
    if (!out.empty()) out += ' ';
    out += rb->Name();
  }
  return out;
}

inline bool Contains(const std::vector<std::string>& log, const std::string& entry) {
  for (const std::string& e : log)
    if (e == entry) return true;
  return false;
}

// The calls that log off, shut down or put the machine to sleep.
inline std::vector<std::string> ActionCalls(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.rfind("ExitWindowsEx(", 0) == 0 || c.rfind("SetSuspendState(", 0) == 0 ||
        c.rfind("SetSystemPowerState(", 0) == 0)
      out.push_back(c);
  return out;
}

class WindowTest : public ::testing::Test {
 protected:
  FakeOs os;
  FakeApp app;
  std::unique_ptr<Tfrmnocturo> w;
  // The system calls made up to the moment the main window agreed to close.
  std::optional<std::vector<std::string>> callsAtClose;

  void TearDown() override { frmnocturo = nullptr; }

  void On9x() { os.SetVersion(kVerPlatformWin32Windows, 4, 10); }  // Windows 98
  void SetNow(TDateTime t) { os.now = DecodeDateTime(t); }
  // The clock reaches `t` on a machine that runs: a tick a second before it,
  // then one at `t`. A single tick after a longer step stands for a machine
  // that did not run meanwhile, whose missed target is not acted on.
  void TickUntil(Tfrmnocturo& form, TDateTime t) {
    SetNow(t - FromMilliseconds(1000));
    form.Timer1.Tick();
    SetNow(t);
    form.Timer1.Tick();
  }

  // As construction leaves it, hosted by the application but before FormCreate:
  // RB02 checked, every field empty.
  Tfrmnocturo& Constructed() {
    w = std::make_unique<Tfrmnocturo>(app, os);
    frmnocturo = w.get();
    w->AttachApplication(&app);
    app.mainForm = w.get();
    return *w;
  }

  // Created by the application (start-up sequence) and shown, with the logs
  // of both cleared so that a test sees only its own calls.
  Tfrmnocturo& Shown() {
    w = std::make_unique<Tfrmnocturo>(app, os);
    frmnocturo = w.get();
    app.CreateForm(*w);
    app.ShowForm(*w);
    auto onClose = w->OnClose;
    w->OnClose = [this, onClose] {
      callsAtClose = os.calls;
      if (onClose) onClose();
    };
    os.calls.clear();
    app.events.clear();
    return *w;
  }

  // The user picks an action: the radio button ends up checked and its
  // click handler has run, even if it was the checked one before.
  static void Choose(ui::RadioButton& rb) {
    rb.SetChecked(false);
    rb.UserClick();
  }
};

}  // namespace nocturo::testing
