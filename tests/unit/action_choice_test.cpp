// RBClick and ScrChange: the action code and label of the checked radio
// button, and which controls are available for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "countdown/Untnocturocount.h"
#include "window_fixture.h"

namespace nocturo::testing {
namespace {

ui::RadioButton& Radio(Tfrmnocturo& w, const std::string& name) {
  return static_cast<ui::RadioButton&>(*ui::FindControl(w, name));
}

// ------------------------------------------------------------ code and label

struct CodeRow {
  const char* radio;
  const char* code;
  const char* label;
};
void PrintTo(const CodeRow& r, std::ostream* os) { *os << r.radio; }

class ActionCodeTable : public WindowTest, public ::testing::WithParamInterface<CodeRow> {};

TEST_P(ActionCodeTable, CheckedRadioSetsCodeAndLabel) {
  const CodeRow& row = GetParam();
  Tfrmnocturo& w = Constructed();
  w.OSType = "NT";
  ui::RadioButton& rb = Radio(w, row.radio);
  rb.SetChecked(false);
  w.RB02.SetChecked(false);
  rb.SetChecked(true);
  // RB07 has no click handler of its own; RBClick still reads it.
  if (rb.Name() == "RB07") w.RBClick();
  EXPECT_EQ(w.ActionCode, row.code);
  EXPECT_EQ(w.ActionLabel, row.label);
}

INSTANTIATE_TEST_SUITE_P(Radios, ActionCodeTable,
                         ::testing::Values(CodeRow{"RB01", "logoff", "ログオフ"},
                                           CodeRow{"RB02", "shutdown", "シャットダウン"},
                                           CodeRow{"RB03", "poweroff", "電源オフ"},
                                           CodeRow{"RB04", "reboot", "再起動"},
                                           CodeRow{"RB05", "suspend", "サスペンド"},
                                           CodeRow{"RB06", "hibernation", "休止"},
                                           CodeRow{"RB07", "alarm", "アラーム"}),
                         [](const auto& info) { return std::string(info.param.radio); });

using ActionChoice = WindowTest;

// Every radio button of the window chooses exactly one action, and each of
// an action's keys (code, radio button, switch) finds that action again: a
// button left out, or a key given twice, would leave an action that nothing
// can choose.
TEST_F(ActionChoice, EveryRadioButtonAndKeyLeadsToExactlyOneAction) {
  Tfrmnocturo& w = Constructed();
  std::vector<std::string> radios;
  for (const ui::Control* c : w.GroupBox1.Children())
    if (c->kind() == ui::ControlKind::RadioButton) radios.push_back(c->Name());
  std::vector<std::string> chosenBy;
  for (const Action& action : Actions()) {
    SCOPED_TRACE(action.code);
    chosenBy.push_back((w.*action.radio).Name());
    EXPECT_EQ(ActionOfCode(action.code), &action);
    EXPECT_EQ(ActionOfRadio(action.radio), &action);
    if (action.commandSwitch) {
      EXPECT_EQ(ActionOfSwitch(action.commandSwitch), &action);
    }
  }
  std::sort(radios.begin(), radios.end());
  std::sort(chosenBy.begin(), chosenBy.end());
  EXPECT_EQ(chosenBy, radios);
}

TEST_F(ActionChoice, NoRadioCheckedKeepsCodeAndLabelAndDisablesWakeControlsAndSet) {
  Tfrmnocturo& w = Constructed();
  w.OSType = "NT";
  Choose(w.RB05);
  ASSERT_TRUE(w.ChkWake.Enabled());
  w.RB05.SetChecked(false);
  w.RBClick();
  EXPECT_EQ(w.ActionCode, "suspend");
  EXPECT_EQ(w.ActionLabel, "サスペンド");
  EXPECT_EQ(DisabledControls(w), "ChkWake DTPWakeDate DTPWakeTime BtnOK");
  Choose(w.RB04);
  EXPECT_EQ(DisabledControls(w), "ChkWake DTPWakeDate DTPWakeTime");
}

// The default action is one the machine cannot do: the capability rule
// leaves no radio button checked. Nothing may then be armed or carried out
// for the action that was taken away, by any road to 設定 or the executor.
TEST_F(ActionChoice, AnActionTheWindowDoesNotShowChosenIsNeitherArmedNorCarriedOut) {
  os.files["C:\\nocturo\\nocturo.ini"] = "[default]\r\ncommand=suspend\r\n";
  os.pwrSuspend = 0;
  Tfrmnocturo& w = Shown();
  ASSERT_EQ(CheckedRadios(w), "");
  EXPECT_FALSE(w.BtnOK.Enabled());

  w.PressEnter(nullptr);  // Enter would click the default button
  w.UserClick(w.BtnOK);
  w.BtnOKClick();
  EXPECT_FALSE(w.Armed);
  EXPECT_FALSE(w.Timer1.Enabled());
  EXPECT_EQ(w.BtnOK.Caption(), "設定");
  w.shutdown();
  EXPECT_TRUE(os.calls.empty()) << os.calls.front();
  EXPECT_EQ(app.events, std::vector<std::string>{});

  // Picking an action makes 設定 available, and it arms that action.
  w.UserClick(w.RB01);
  ASSERT_TRUE(w.BtnOK.Enabled());
  w.UserClick(w.BtnOK);
  EXPECT_TRUE(w.Armed);
  EXPECT_EQ(w.ActionCode, "logoff");
}

// With nothing checked, the keyboard still reaches the actions: Tab enters
// the group at its first available button, and once one is chosen, at that.
TEST_F(ActionChoice, WithNoActionCheckedTabEntersTheGroupAtTheFirstAvailableButton) {
  os.files["C:\\nocturo\\nocturo.ini"] = "[default]\r\ncommand=suspend\r\n";
  os.pwrSuspend = 0;
  os.pwrHibernate = 0;
  Tfrmnocturo& w = Shown();
  ASSERT_EQ(CheckedRadios(w), "");
  auto stops = [&] {
    std::string out;
    for (ui::RadioButton* rb : {&w.RB01, &w.RB02, &w.RB03, &w.RB04, &w.RB05, &w.RB06, &w.RB07})
      if (rb->TakesGroupTabStop()) out += rb->Name();
    return out;
  };
  EXPECT_EQ(stops(), "RB01");

  w.UserClick(w.RB04);
  EXPECT_EQ(stops(), "RB04");
  // Armed, every action is out of use: Tab passes the group by.
  w.UserClick(w.BtnOK);
  ASSERT_TRUE(w.Armed);
  EXPECT_EQ(stops(), "");
}

// A switch keeps its rule: it checks its button even where the capability
// rule disabled it, and the refused call is reported.
TEST_F(ActionChoice, ASwitchStillChecksItsDisabledButtonAndTriesTheAction) {
  os.files["C:\\nocturo\\nocturo.ini"] = "[default]\r\ncommand=suspend\r\ncount=0\r\n";
  os.pwrSuspend = 0;
  os.suspendResult = false;
  os.commandLine = "nocturo.exe /sus";
  std::string sentence;
  app.modalDriver = [&](ui::Form& form) {
    sentence = static_cast<Tfrmnocturocount&>(form).Lbl02.Caption();
    static_cast<Tfrmnocturocount&>(form).Timer1.Tick();
  };
  w = std::make_unique<Tfrmnocturo>(app, os);
  frmnocturo = w.get();
  app.CreateForm(*w);
  app.ShowForm(*w);
  EXPECT_EQ(CheckedRadios(*w), "RB05");
  EXPECT_FALSE(w->RB05.Enabled());
  EXPECT_EQ(sentence, "秒後にサスペンドします。");
  EXPECT_EQ(ActionCalls(os.calls), std::vector<std::string>{"SetSuspendState(FALSE, TRUE, FALSE)"});
  ASSERT_FALSE(app.events.empty());
  EXPECT_EQ(app.events.back(), "Closed: frmnocturo");
  EXPECT_TRUE(Contains(
      app.events, "ShowMessage: サスペンドできませんでした。\n" + os.ErrorText(os.failureError)));
}

// ------------------------------------------------------------ force check box

struct ForceRow {
  const char* os;
  const char* radio;
  bool enabledBefore;
  bool checkedBefore;
  bool enabledAfter;
};
void PrintTo(const ForceRow& r, std::ostream* os) {
  *os << r.os << " " << r.radio << (r.enabledBefore ? " enabled" : " disabled");
}

class ForceRule : public WindowTest, public ::testing::WithParamInterface<ForceRow> {};

TEST_P(ForceRule, NineXDisablesForceExceptForSuspendAndNtNeverTouchesIt) {
  const ForceRow& row = GetParam();
  Tfrmnocturo& w = Constructed();
  w.OSType = row.os;
  w.Chk01.SetEnabled(row.enabledBefore);
  w.Chk01.SetChecked(row.checkedBefore);
  Choose(Radio(w, row.radio));
  EXPECT_EQ(w.Chk01.Enabled(), row.enabledAfter);
  EXPECT_EQ(w.Chk01.Checked(), row.checkedBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForceRule,
    ::testing::Values(
        // 9x: log-off, shutdown and restart cannot be forced, suspend can.
        ForceRow{"9x", "RB01", true, true, false}, ForceRow{"9x", "RB02", true, true, false},
        ForceRow{"9x", "RB04", true, false, false}, ForceRow{"9x", "RB05", false, true, true},
        ForceRow{"9x", "RB05", false, false, true},
        // NT: whatever was set stays.
        ForceRow{"NT", "RB05", false, true, false}, ForceRow{"NT", "RB01", true, true, true},
        ForceRow{"NT", "RB02", false, false, false}, ForceRow{"NT", "RB06", true, false, true},
        // Only "9x" exactly is the family that cannot force.
        ForceRow{"", "RB01", true, true, true}, ForceRow{"9X", "RB02", true, true, true}),
    [](const auto& info) {
      const std::string os = info.param.os;
      return (os == "NT"   ? std::string("NT_")
              : os == "9x" ? std::string("Win9x_")
                           : "Os" + os + "_") +
             info.param.radio + (info.param.enabledBefore ? "_enabled" : "_disabled") +
             (info.param.checkedBefore ? "_checked" : "_unchecked");
    });

// ------------------------------------------------------------ wake controls

struct WakeRow {
  const char* os;
  const char* radio;  // "" for none checked
  bool armed;
  bool enabled;
};
void PrintTo(const WakeRow& r, std::ostream* os) {
  *os << r.os << " " << r.radio << (r.armed ? " armed" : " idle");
}

class WakeRule : public WindowTest, public ::testing::WithParamInterface<WakeRow> {};

TEST_P(WakeRule, OnlyNtSuspendOrHibernateWhileNotArmed) {
  const WakeRow& row = GetParam();
  Tfrmnocturo& w = Constructed();
  w.OSType = row.os;
  w.Armed = row.armed;
  w.RB02.SetChecked(false);
  if (*row.radio) Radio(w, row.radio).SetChecked(true);
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&w.ChkWake, &w.DTPWakeDate, &w.DTPWakeTime})
    c->SetEnabled(!row.enabled);
  w.ChkWake.SetChecked(true);

  w.RBClick();

  EXPECT_EQ(w.ChkWake.Enabled(), row.enabled);
  EXPECT_EQ(w.DTPWakeDate.Enabled(), row.enabled);
  EXPECT_EQ(w.DTPWakeTime.Enabled(), row.enabled);
  EXPECT_TRUE(w.ChkWake.Checked());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WakeRule,
    ::testing::Values(WakeRow{"NT", "RB05", false, true}, WakeRow{"NT", "RB06", false, true},
                      WakeRow{"NT", "RB01", false, false}, WakeRow{"NT", "RB02", false, false},
                      WakeRow{"NT", "RB04", false, false}, WakeRow{"NT", "", false, false},
                      WakeRow{"NT", "RB05", true, false}, WakeRow{"NT", "RB06", true, false},
                      WakeRow{"9x", "RB05", false, false}, WakeRow{"9x", "RB06", false, false},
                      WakeRow{"", "RB05", false, false}),
    [](const auto& info) {
      const std::string os = info.param.os;
      return (os == "NT"   ? std::string("NT")
              : os == "9x" ? std::string("Win9x")
                           : "NoOs") +
             "_" + (*info.param.radio ? info.param.radio : "none") +
             (info.param.armed ? "_armed" : "_idle");
    });

TEST_F(ActionChoice, ScrChangeOtherThanBaseAppliesOnlyTheWakeRule) {
  for (const char* mode : {"Base", "BASE", "", "base "}) {
    SCOPED_TRACE(mode);
    Tfrmnocturo& w = Constructed();
    w.OSType = "NT";
    w.CanPowerOff = w.CanSuspend = w.CanHibernate = false;
    Choose(w.RB05);
    w.ChkWake.SetEnabled(false);

    w.ScrChange(mode);

    EXPECT_EQ(CheckedRadios(w), "RB05");
    EXPECT_EQ(DisabledControls(w), "");
  }
}

// ------------------------------------------------------------ capability rule

struct CapabilityRow {
  const char* name;
  const char* defCommand;
  bool powerOff, suspend, hibernate;
  const char* checked;  // radio buttons checked afterwards
  const char* code;
  const char* label;
  const char* disabled;  // disabled controls afterwards
};
void PrintTo(const CapabilityRow& r, std::ostream* os) { *os << r.name; }

class CapabilityRule : public WindowTest, public ::testing::WithParamInterface<CapabilityRow> {};

// The start-up order: platform check, initial times and default action, the
// force check mark, then the capability rule once.
TEST_P(CapabilityRule, RunsOnceWithBase) {
  const CapabilityRow& row = GetParam();
  os.pwrShutdown = row.powerOff;
  os.pwrSuspend = row.suspend;
  os.pwrHibernate = row.hibernate;
  Tfrmnocturo& w = Constructed();
  w.SystemCheck();
  ASSERT_EQ(w.OSType, "NT");
  w.DefCommand = row.defCommand;
  w.DefTime = EncodeTime(0, 30);
  w.DefWakeTime = EncodeTime(1, 0);
  w.DefMode = w.DefWakeMode = "after";
  w.MInowClick();
  w.Chk01.SetChecked(true);

  w.ScrChange("base");

  EXPECT_EQ(CheckedRadios(w), row.checked);
  EXPECT_EQ(w.ActionCode, row.code);
  EXPECT_EQ(w.ActionLabel, row.label);
  EXPECT_EQ(DisabledControls(w), row.disabled);
  EXPECT_TRUE(w.Chk01.Checked());
}

constexpr const char* kWakeOff = "ChkWake DTPWakeDate DTPWakeTime";

INSTANTIATE_TEST_SUITE_P(
    Cases, CapabilityRule,
    ::testing::Values(
        CapabilityRow{"AllAllowed_Logoff", "logoff", true, true, true, "RB01", "logoff", "ログオフ",
                      kWakeOff},
        CapabilityRow{"AllAllowed_Hibernation", "hibernation", true, true, true, "RB06",
                      "hibernation", "休止", ""},
        // No power-off: the shutdown radio wins whatever the default, through RBClick.
        CapabilityRow{"NoPowerOff_Logoff", "logoff", false, true, true, "RB02", "shutdown",
                      "シャットダウン", "RB03 ChkWake DTPWakeDate DTPWakeTime"},
        CapabilityRow{"NoPowerOff_Reboot", "reboot", false, true, true, "RB02", "shutdown",
                      "シャットダウン", "RB03 ChkWake DTPWakeDate DTPWakeTime"},
        CapabilityRow{"NoPowerOff_Hibernation", "hibernation", false, true, true, "RB02",
                      "shutdown", "シャットダウン", "RB03 ChkWake DTPWakeDate DTPWakeTime"},
        // RB02 was checked already: no click, the code stays empty until FormShow.
        CapabilityRow{"NoPowerOff_Shutdown", "shutdown", false, true, true, "RB02", "", "",
                      "RB03 ChkWake DTPWakeDate DTPWakeTime"},
        CapabilityRow{"NoSuspend_Logoff", "logoff", true, false, true, "RB01", "logoff", "ログオフ",
                      "RB05 ChkWake DTPWakeDate DTPWakeTime"},
        CapabilityRow{"NoHibernate_Reboot", "reboot", true, true, false, "RB04", "reboot", "再起動",
                      "RB06 ChkWake DTPWakeDate DTPWakeTime"},
        CapabilityRow{"NothingAllowed_Suspend", "suspend", false, false, false, "RB02", "shutdown",
                      "シャットダウン", "RB03 RB05 RB06 ChkWake DTPWakeDate DTPWakeTime"},
        // The default's radio is taken away and nothing replaces it.
        // The default's radio is taken away and nothing replaces it: 設定
        // waits for the user's choice.
        CapabilityRow{"NoSuspend_Suspend", "suspend", true, false, true, "", "suspend",
                      "サスペンド", "RB05 ChkWake DTPWakeDate DTPWakeTime BtnOK"},
        CapabilityRow{"NoHibernate_Hibernation", "hibernation", true, true, false, "",
                      "hibernation", "休止", "RB06 ChkWake DTPWakeDate DTPWakeTime BtnOK"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nocturo::testing
