// For the start-up tests, beside what driving.h gives every test: a settings
// file beside the test's copy of the exe, paths as Windows sees them, the
// checked controls and a message box's lines.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driving.h"
#include "wine_session.h"

namespace nocturo::it::startup {

// A message box is a system dialog.
inline const std::vector<std::string> kMessageBox{"--class", "#32770"};
inline constexpr const char* kTitle = "Nocturo";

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
