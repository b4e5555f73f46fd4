// For the start-up tests: a settings file beside the test's copy of the exe,
// paths as Windows sees them, and the few looks at the program's windows
// they need (the main window, the count-down, a message box).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "wine_session.h"

namespace nocturo::it::startup {

// Windows by what they hold: the main window has the quit button, the
// count-down dialog the abort button; a message box is a system dialog.
inline const std::vector<std::string> kMainWindow{"--class", "!#32770", "--with", "終了"};
inline const std::vector<std::string> kCountDown{"--with", "中止"};
inline const std::vector<std::string> kMessageBox{"--class", "#32770"};
inline constexpr const char* kTitle = "Nocturo";

inline std::vector<std::string> On(const std::vector<std::string>& window,
                                   const std::vector<std::string>& command) {
  std::vector<std::string> args = window;
  args.insert(args.end(), command.begin(), command.end());
  return args;
}

// The path of a Unix file as Wine's Z: drive shows it to the program.
inline std::string WindowsPath(const std::filesystem::path& path) {
  std::string p = std::filesystem::absolute(path).lexically_normal().string();
  for (char& c : p)
    if (c == '/') c = '\\';
  return "Z:" + p;
}

// The settings file of the exe at `exe`, its bytes as given (the program
// reads them as code page 932 text, unconverted).
inline std::filesystem::path SettingsFileOf(const std::string& exe) {
  return std::filesystem::path(exe).replace_extension(".ini");
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  ASSERT_TRUE(out.good()) << "writing " << path;
}

inline bool WaitUntil(const std::function<bool()>& condition, Millis bound) {
  const auto deadline = Clock::now() + bound;
  for (;;) {
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(Millis(20));
  }
}

inline const ControlInfo* Find(const std::vector<ControlInfo>& all, const std::string& text) {
  for (const ControlInfo& c : all)
    if (c.text == text) return &c;
  return nullptr;
}

// The captions of the checked radio buttons and check boxes, in z-order.
inline std::vector<std::string> Checked(const std::vector<ControlInfo>& all) {
  std::vector<std::string> out;
  for (const ControlInfo& c : all)
    if (c.check == 1) out.push_back(c.text);
  return out;
}

// A message box's lines from `nocdriver msgbox`, each field unescaped (a
// path's backslashes come doubled) and joined by a tab again.
inline std::vector<std::string> BoxLines(const DriverResult& r) {
  std::vector<std::string> out;
  if (r.exitCode != 0) return out;
  for (const std::string& line : r.lines) {
    const std::vector<std::string> fields = SplitFields(line);
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) joined += (i ? "\t" : "") + fields[i];
    out.push_back(joined);
  }
  return out;
}

// 午前 and 午後 in code page 932, as a Japanese Windows writes them.
inline const std::string kGozen = "\x8C\xDF\x91\x4F";
inline const std::string kGogo = "\x8C\xDF\x8C\xE3";

}  // namespace nocturo::it::startup
