// What a screen reader reads of the four windows under Wine: names, roles
// and states of every control through MSAA, read by nocaccess.exe, which
// makes the windows with nocturo.exe's own Win32 side and asks in their own
// process (Wine answers E_NOINTERFACE to another process).
//
// A picker, an edit box or a combo box is called by the words beside it,
// never by nothing or by the value it shows; a check box or a radio button
// reads checked exactly when it shows its mark; a disabled control reads
// unavailable.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "wine_session.h"

namespace nocturo::it {
namespace {

namespace fs = std::filesystem;

// One line of nocaccess.exe.
struct Accessible {
  std::string window, control, kind, cls, role;
  std::set<std::string> states;
  bool enabled = false;
  std::string check;  // BM_GETCHECK, "-" for other kinds
  std::string name;   // "-": none
  std::string value;
};

std::ostream& operator<<(std::ostream& os, const Accessible& a) {
  return os << a.window << "." << a.control << " (" << a.kind << ", " << a.role << ", \"" << a.name
            << "\" = \"" << a.value << "\")";
}

std::set<std::string> States(const std::string& text) {
  std::set<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('+', start);
    if (end == std::string::npos) end = text.size();
    out.insert(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// The names the fields are given: the words a sighted user reads beside each.
const std::map<std::string, std::string> kFieldNames{
    {"main.DTPDate", "予定時間の日付"},
    {"main.DTPTime", "予定時間の時刻"},
    {"main.DTPWakeDate", "復帰させる日付"},
    {"main.DTPWakeTime", "復帰させる時刻"},
    {"defaults.CB01", "動作"},
    {"defaults.DTPTime", "予定時間"},
    {"defaults.DTPWakeTime", "復帰時間"},
    {"defaults.EdtCnt", "カウントダウン"},
    {"main.CmbCond", "実行の条件"},
    {"main.EdtCond", "条件の値"},
    {"main.CmbProgram", "終わりを待つプログラム"},
    {"defaults.CmbCond", "条件"},
    {"defaults.EdtCond", "条件の値"},
    {"defaults.EdtProgram", "終わりを待つプログラム"},
};

// The role each kind of control reads as.
const std::map<std::string, std::string> kRoles{
    {"GroupBox", "grouping"},    {"Label", "statictext"},        {"Button", "pushbutton"},
    {"CheckBox", "checkbutton"}, {"RadioButton", "radiobutton"}, {"Edit", "text"},
    {"ComboBox", "combobox"},
};

class Accessibility : public NocturoTest {
 protected:
  // Every control of the four windows, as nocaccess.exe reads them.
  std::vector<Accessible> ReadAll() {
    const std::string built = session().winBuildDir() + "/nocaccess.exe";
    EXPECT_TRUE(fs::exists(built))
        << "no " << built << ": build it first (cmake --build --preset mingw64)";
    // Beside the test's nocturo.exe, in a folder of its own (no settings file).
    const std::string exe = fs::path(exePath()).parent_path().string() + "/nocaccess.exe";
    fs::copy_file(built, exe, fs::copy_options::overwrite_existing);
    Child dump(session().WineCommand(exe), {});
    const std::optional<int> code = dump.WaitExit(Millis(30000));
    EXPECT_EQ(code, 0) << dump.Output();
    std::vector<Accessible> all;
    for (const std::string& line : SplitLines(dump.Output())) {
      const std::vector<std::string> f = SplitFields(line);
      if (f.size() != 10) {
        ADD_FAILURE() << "not a line of nocaccess: " << line;
        continue;
      }
      all.push_back(
          Accessible{f[0], f[1], f[2], f[3], f[4], States(f[5]), f[6] == "1", f[7], f[8], f[9]});
    }
    return all;
  }
};

TEST_F(Accessibility, EveryControlOfTheFourWindowsReadsRight) {
  const std::vector<Accessible> all = ReadAll();
  std::set<std::string> windows;
  std::set<std::string> named;
  bool checkedRadio = false, uncheckedRadio = false, disabled = false;
  for (const Accessible& a : all) {
    windows.insert(a.window);
    EXPECT_EQ(a.role.rfind("error", 0), std::string::npos) << a;

    const bool field = a.kind == "DateTimePicker" || a.kind == "Edit" || a.kind == "ComboBox";
    if (field) {
      EXPECT_NE(a.name, "-") << a;
      EXPECT_NE(a.name, "") << a;
      EXPECT_NE(a.name, a.value) << a;
      const auto expected = kFieldNames.find(a.window + "." + a.control);
      if (expected != kFieldNames.end()) {
        EXPECT_EQ(a.name, expected->second) << a;
        named.insert(expected->first);
      } else {
        ADD_FAILURE() << "a field this test does not know: " << a;
      }
    } else if (a.kind == "Label" && a.value.empty()) {
      // A label with no text (the unit beside a condition's value, hidden
      // while the moment is chosen) has no name.
      EXPECT_EQ(a.name, "-") << a;
    } else if (a.kind != "Image") {
      // A button, a check box, a radio button or a label: its caption.
      EXPECT_EQ(a.name, a.value) << a;
    }

    if (const auto role = kRoles.find(a.kind); role != kRoles.end()) {
      EXPECT_EQ(a.role, role->second) << a;
    }

    if (a.check != "-") {
      const bool checked = a.check == "1";
      EXPECT_EQ(a.states.count("checked"), checked ? 1u : 0u) << a;
      if (a.kind == "RadioButton") (checked ? checkedRadio : uncheckedRadio) = true;
    } else {
      EXPECT_EQ(a.states.count("checked"), 0u) << a;
    }
    EXPECT_EQ(a.states.count("unavailable"), a.enabled ? 0u : 1u) << a;
    if (!a.enabled) disabled = true;
  }
  EXPECT_EQ(windows, (std::set<std::string>{"main", "countdown", "defaults", "about"}));
  EXPECT_EQ(named.size(), kFieldNames.size()) << "a field of the table was not found";
  // What the windows hold when they open under Wine, so that each state is
  // seen at least once: RB02 and the defaults' time-of-day modes are checked,
  // the suspend button (Wine allows no suspend) and the wake controls
  // disabled.
  EXPECT_TRUE(checkedRadio);
  EXPECT_TRUE(uncheckedRadio);
  EXPECT_TRUE(disabled);
}

}  // namespace
}  // namespace nocturo::it
