// The defaults dialog: what it shows of the main window's defaults, what it
// writes to the settings file and copies back, and a count that is no number.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "defaults/Untnocturoset.h"
#include "window_fixture.h"

namespace nocturo::testing {
namespace {

constexpr const char* kIni = "C:\\nocturo\\nocturo.ini";

// The file as the dialog writes it when none was there, with the built-in
// values and both modes left at "after".
constexpr const char* kSample =
    "[default]\r\ncommand=shutdown\r\nCount=15\r\nTime=0:30:00\r\nmode=after\r\n\r\n"
    "[wakeup]\r\nTime=1:00:00\r\nmode=after\r\n\r\n";

class DefaultsDialog : public WindowTest {
 protected:
  // Opens the dialog with the button "デフォルト設定" and runs `user` in it.
  void Open(const std::function<void(TfrmnocturoSet&)>& user) {
    app.modalDriver = [&](ui::Form& form) {
      ++opened;
      user(static_cast<TfrmnocturoSet&>(form));
    };
    w->UserClick(w->BtnDef);
  }

  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const std::string& e : app.events)
      if (e.rfind("ShowMessage: ", 0) == 0) out.push_back(e.substr(13));
    return out;
  }

  int opened = 0;
};

// ------------------------------------------------------------ what it shows

struct ShowRow {
  const char* name;
  const char* command;
  const char* mode;
  const char* wakeMode;
  int item;
  const char* checked;  // the checked radio buttons
  const char* timeFormat;
  const char* wakeFormat;
};
void PrintTo(const ShowRow& r, std::ostream* os) { *os << r.name; }

class DefaultsShown : public DefaultsDialog, public ::testing::WithParamInterface<ShowRow> {};

TEST_P(DefaultsShown, FromTheMainWindowsDefaults) {
  const ShowRow& row = GetParam();
  Tfrmnocturo& main = Shown();
  main.DefCommand = row.command;
  main.DefMode = row.mode;
  main.DefWakeMode = row.wakeMode;
  main.DefCount = -7;
  main.DefTime = EncodeTime(22, 45, 30);
  main.DefWakeTime = EncodeTime(6, 5);
  Open([&](TfrmnocturoSet& d) {
    EXPECT_EQ(d.CB01.ItemIndex(), row.item);
    std::string checked;
    for (ui::RadioButton* rb : {&d.RB01, &d.RB02, &d.RB03, &d.RB04})
      if (rb->Checked()) checked += (checked.empty() ? "" : " ") + rb->Name();
    EXPECT_EQ(checked, row.checked);
    EXPECT_EQ(d.DTPTime.Format(), row.timeFormat);
    EXPECT_EQ(d.DTPWakeTime.Format(), row.wakeFormat);
    EXPECT_EQ(d.EdtCnt.Text(), "-7");
    EXPECT_EQ(Text(TimeOf(d.DTPTime.Value())), "1899-12-30 22:45:30.000");
    EXPECT_EQ(Text(TimeOf(d.DTPWakeTime.Value())), "1899-12-30 06:05:00.000");
  });
  EXPECT_EQ(opened, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultsShown,
    ::testing::Values(
        ShowRow{"AfterAndJust", "logoff", "after", "just", 0, "RB02 RB03", "HH時間 mm分後",
                "HH時 mm分"},
        ShowRow{"JustAndAfter", "hibernation", "just", "after", 4, "RB01 RB04", "HH時 mm分",
                "HH時間 mm分後"},
        // An empty or unknown code, or another case, leaves the shutdown item.
        ShowRow{"EmptyCommand", "", "after", "after", 1, "RB02 RB04", "HH時間 mm分後",
                "HH時間 mm分後"},
        ShowRow{"OtherCase", "Reboot", "AFTER", "", 1, "RB01 RB03", "HH時 mm分", "HH時 mm分"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DefaultsDialog, AModeClickSwitchesOnlyTheFormatAClickOnTheCheckedOneNothing) {
  Shown();
  Open([&](TfrmnocturoSet& d) {
    const TDateTime before = d.DTPTime.Value();
    d.UserClick(d.RB01);  // checked already (mode "after": RB02 is)
    EXPECT_EQ(d.DTPTime.Format(), "HH時 mm分");
    d.UserClick(d.RB02);
    EXPECT_EQ(d.DTPTime.Format(), "HH時間 mm分後");
    d.UserClick(d.RB02);
    EXPECT_EQ(d.DTPTime.Format(), "HH時間 mm分後");
    EXPECT_EQ(d.DTPTime.Value(), before);
    EXPECT_EQ(d.DTPWakeTime.Format(), "HH時間 mm分後");
    d.BtnCancel.Click();
  });
}

// --------------------------------------------------------- what it writes

TEST_F(DefaultsDialog, ConfirmingWritesTheSampleFileAndCopiesBackOnlyTheDefaults) {
  Tfrmnocturo& main = Shown();
  const TDateTime target = main.TargetTime;
  const std::int32_t countSec = main.CountSec;
  const std::string action = main.ActionCode;
  Open([&](TfrmnocturoSet& d) { d.UserClick(d.BtnOK); });
  EXPECT_EQ(os.files.at(kIni), kSample);

  // Changed, confirmed, and shown so at the next opening.
  Open([&](TfrmnocturoSet& d) {
    d.CB01.UserSelect(3);
    d.UserClick(d.RB01);
    d.EdtCnt.UserText("30");
    d.DTPTime.UserEdit(EncodeDateTime(2024, 5, 1, 23, 15));
    d.UserClick(d.BtnOK);
  });
  EXPECT_EQ(os.files.at(kIni),
            "[default]\r\ncommand=suspend\r\nCount=30\r\nTime=23:15:00\r\nmode=just\r\n\r\n"
            "[wakeup]\r\nTime=1:00:00\r\nmode=after\r\n\r\n");
  EXPECT_EQ(main.DefCommand, "suspend");
  EXPECT_EQ(main.DefCount, 30);
  EXPECT_EQ(main.DefMode, "just");
  EXPECT_EQ(main.DefWakeMode, "after");
  EXPECT_EQ(Text(TimeOf(main.DefTime)), "1899-12-30 23:15:00.000");
  // The running schedule keeps its own until the next start.
  EXPECT_EQ(main.TargetTime, target);
  EXPECT_EQ(main.CountSec, countSec);
  EXPECT_EQ(main.ActionCode, action);
  EXPECT_EQ(CheckedRadios(main), "RB02");

  Open([&](TfrmnocturoSet& d) {
    EXPECT_EQ(d.CB01.ItemIndex(), 3);
    EXPECT_TRUE(d.RB01.Checked());
    EXPECT_EQ(d.EdtCnt.Text(), "30");
    d.UserClick(d.BtnOK);  // once more: unchanged
  });
  EXPECT_EQ(os.files.at(kIni),
            "[default]\r\ncommand=suspend\r\nCount=30\r\nTime=23:15:00\r\nmode=just\r\n\r\n"
            "[wakeup]\r\nTime=1:00:00\r\nmode=after\r\n\r\n");
}

// The count as typed, and what leaving the box, Enter or the buttons make of it.
struct CountRow {
  const char* name;
  const char* typed;
  // What the user does then: "tab" (the focus moves to the next control),
  // "enter", "ok" (a click on 設定), "cancel" (a click on キャンセル).
  const char* then;
  const char* written;  // the Count line written, "" for no file
  bool complained;      // "秒数は数値で入力してください"
  bool stillOpen;       // the dialog is still open afterwards
};
void PrintTo(const CountRow& r, std::ostream* os) { *os << r.name; }

class CountEntry : public DefaultsDialog, public ::testing::WithParamInterface<CountRow> {};

TEST_P(CountEntry, IsAnIntegerOrTheDialogSaysSoAndKeepsTheUsersEdits) {
  const CountRow& row = GetParam();
  Shown();
  bool open = false;
  std::string focus, text;
  Open([&](TfrmnocturoSet& d) {
    d.CB01.UserSelect(0);  // an edit the user would lose
    d.UserFocused(d.EdtCnt);
    d.EdtCnt.UserText(row.typed);
    const std::string then = row.then;
    if (then == "tab") d.FocusLeaves(d.EdtCnt, &d.BtnOK);
    if (then == "enter") d.PressEnter(nullptr);
    if (then == "ok") d.UserClick(d.BtnOK);
    if (then == "cancel") d.UserClick(d.BtnCancel);
    open = d.modalResult() == ui::ModalResult::None;
    focus = d.ActiveControl() ? d.ActiveControl()->Name() : "-";
    text = d.EdtCnt.Text();
    EXPECT_EQ(d.CB01.ItemIndex(), 0);
    if (open) d.PressEscape();  // Esc closes it, focus where it is
  });
  EXPECT_EQ(open, row.stillOpen);
  EXPECT_EQ(text, row.typed) << "the text stays as typed";
  EXPECT_EQ(Messages(), row.complained ? std::vector<std::string>{kCountNotANumber}
                                       : std::vector<std::string>{});
  if (row.complained) {
    EXPECT_EQ(focus, "EdtCnt") << "the focus is back in the count";
  }
  if (std::string(row.written).empty()) {
    EXPECT_EQ(os.files.count(kIni), 0u) << "nothing written";
  } else {
    ASSERT_EQ(os.files.count(kIni), 1u);
    EXPECT_NE(os.files.at(kIni).find(std::string("\r\n") + row.written + "\r\n"),
              std::string::npos)
        << os.files.at(kIni);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountEntry,
    ::testing::Values(
        CountRow{"HexOnEnter", "0x1E", "enter", "Count=30", false, false},
        CountRow{"HexLeavingTheBox", "$1E", "tab", "", false, true},
        CountRow{"HexAfterX", "x1e", "ok", "Count=30", false, false},
        CountRow{"HexAfterCapitalX", "X1E", "enter", "Count=30", false, false},
        CountRow{"HexPatternOfMinusOne", "$FFFFFFFF", "ok", "Count=-1", false, false},
        CountRow{"BlanksBeforeHex", "  0x1E", "ok", "Count=30", false, false},
        // The box takes hexadecimal after "$", "x", "X" or "0x" only; "0X"
        // counts as "$" in the file alone.
        CountRow{"CapitalZeroXIsNoNumberInTheBox", "0X1E", "tab", "", true, true},
        CountRow{"CapitalZeroXOnEnter", "0X1E", "enter", "", true, true},
        CountRow{"NineHexDigits", "$123456789", "ok", "", true, true},
        CountRow{"SignBeforeHex", "-$1E", "ok", "", true, true},
        CountRow{"Negative", "-5", "ok", "Count=-5", false, false},
        CountRow{"Zero", "0", "ok", "Count=0", false, false},
        CountRow{"LetterLeavingTheBox", "abc", "tab", "", true, true},
        // A click on 設定 first moves the focus: the count takes it back and
        // the click is dropped.
        CountRow{"LetterThenSet", "abc", "ok", "", true, true},
        // The way out is never barred: no check on the way to キャンセル.
        CountRow{"LetterThenCancel", "abc", "cancel", "", false, false},
        // Enter clicks 設定 with the focus still in the count.
        CountRow{"LetterThenEnter", "15x", "enter", "", true, true},
        CountRow{"EmptyThenEnter", "", "enter", "", true, true},
        CountRow{"TooLargeThenEnter", "2147483648", "enter", "", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct AwayRow {
  const char* name;
  std::function<void(TfrmnocturoSet&)> leave;
};
void PrintTo(const AwayRow& r, std::ostream* os) { *os << r.name; }

class LeavingWithoutConfirming : public DefaultsDialog,
                                 public ::testing::WithParamInterface<AwayRow> {};

TEST_P(LeavingWithoutConfirming, WritesNothingAndChangesNoField) {
  os.files[kIni] = "; mine\r\n[default]\r\ncount = 20\r\n";
  Tfrmnocturo& main = Shown();
  for (const char* typed : {"99", "abc"}) {
    SCOPED_TRACE(typed);
    Open([&](TfrmnocturoSet& d) {
      d.CB01.UserSelect(4);
      d.UserClick(d.RB01);
      // Left from inside the count: one that is no number does not hold the
      // user back either.
      d.UserFocused(d.EdtCnt);
      d.EdtCnt.UserText(typed);
      GetParam().leave(d);
      EXPECT_EQ(d.modalResult(), ui::ModalResult::Cancel);
    });
  }
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(os.files.at(kIni), "; mine\r\n[default]\r\ncount = 20\r\n");
  EXPECT_EQ(main.DefCommand, "shutdown");
  EXPECT_EQ(main.DefCount, 20);
  EXPECT_EQ(main.DefMode, "after");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingWithoutConfirming,
    ::testing::Values(AwayRow{"Cancel", [](TfrmnocturoSet& d) { d.UserClick(d.BtnCancel); }},
                      AwayRow{"Esc", [](TfrmnocturoSet& d) { d.PressEscape(); }},
                      AwayRow{"CloseBox", [](TfrmnocturoSet& d) { d.UserClose(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A file locked at start-up: the built-in values stood in, and the error box
// said so. The dialog shows and saves what the file holds: while it still
// cannot be read, the dialog says so again and stays closed; once it can, the
// dialog shows its values, and a save changes only what the user changed.
TEST_F(DefaultsDialog, AFileUnreadableAtStartUpIsReadWhenTheDialogOpens) {
  const std::string before =
      "[default]\r\ncommand=reboot\r\nCount=45\r\nTime=7:15:00\r\nmode=just\r\n\r\n"
      "[wakeup]\r\nTime=8:00:00\r\nmode=just\r\n\r\n";
  os.files[kIni] = before;
  os.unreadable.insert(kIni);
  Tfrmnocturo& main = Shown();
  ASSERT_EQ(main.DefCommand, "shutdown");
  const std::string cannotOpen =
      "ShowError: ファイル C:\\nocturo\\nocturo.ini は開けません\n"
      "プロセスはファイルにアクセスできません。別のプロセスが使用中です。";

  Open([&](TfrmnocturoSet&) {});
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(app.events, std::vector<std::string>{cannotOpen});

  os.unreadable.clear();
  Open([&](TfrmnocturoSet& d) {
    EXPECT_EQ(d.CB01.Items().at(d.CB01.ItemIndex()), "再起動");
    EXPECT_EQ(d.EdtCnt.Text(), "45");
    EXPECT_TRUE(d.RB01.Checked());
    EXPECT_TRUE(d.RB03.Checked());
    EXPECT_EQ(Text(TimeOf(d.DTPTime.Value())), "1899-12-30 07:15:00.000");
    d.EdtCnt.UserText("30");
    d.UserClick(d.BtnOK);
  });
  EXPECT_EQ(opened, 1);
  std::string after = before;
  after.replace(after.find("Count=45"), 8, "Count=30");
  EXPECT_EQ(os.files.at(kIni), after);
  // The running schedule keeps what it started with.
  EXPECT_EQ(main.CountSec, 15);
}

TEST_F(DefaultsDialog, AFileThatCannotBeWrittenStaysAsItWasAndTheDefaultsToo) {
  os.files[kIni] = "[default]\r\ncount=20\r\n";
  Tfrmnocturo& main = Shown();
  // After loading (the backup, the file) and the file's information: the
  // temporary file.
  os.refusedFileCalls = {os.fileCalls + 4};
  std::string error;
  Open([&](TfrmnocturoSet& d) {
    d.EdtCnt.UserText("45");
    try {
      d.UserClick(d.BtnOK);
    } catch (const std::exception& e) {
      error = e.what();
    }
  });
  EXPECT_EQ(error, "ファイル C:\\nocturo\\nocturo.ini を作成できません\nアクセスが拒否されました。");
  EXPECT_EQ(os.files.at(kIni), "[default]\r\ncount=20\r\n");
  EXPECT_EQ(main.DefCount, 20);
}

// ------------------------------------------------------------ the condition

TEST_F(DefaultsDialog, TheConditionIsShownWrittenToItsSectionAndCheckedFirst) {
  os.files[kIni] = "; mine\r\n[condition]\r\nkind=battery\r\nbattery=20\r\nrate=80\r\n";
  Tfrmnocturo& main = Shown();
  Open([&](TfrmnocturoSet& d) {
    EXPECT_EQ(d.CmbCond.ItemIndex(), 4);
    EXPECT_EQ(d.EdtCond.Text(), "20");
    EXPECT_EQ(d.LblCondUnit.Caption(), "%");
    EXPECT_EQ(d.EdtCond.AccessibleName(), "バッテリー残量（%）");
    EXPECT_EQ(d.CmbCond.AccessibleName(), "条件");
    // A value out of range keeps the dialog open, nothing written.
    d.CmbCond.UserSelect(2);
    d.EdtCond.UserText("0");
    d.UserClick(d.BtnOK);
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "操作がない時間（分）は 1 から 1440 までの数で入れてください。"});
    EXPECT_EQ(os.files.at(kIni),
              "; mine\r\n[condition]\r\nkind=battery\r\nbattery=20\r\nrate=80\r\n");
    d.EdtCond.UserText("25");
    d.UserClick(d.BtnOK);
  });
  const std::string& file = os.files.at(kIni);
  EXPECT_EQ(file.rfind("; mine\r\n[condition]\r\nkind=idle\r\nbattery=20\r\nrate=80\r\n"
                       "program=\r\nidle=25\r\nnetquiet=5\r\n",
                       0),
            0u)
      << file;
  EXPECT_EQ(main.DefCondition.kind, ConditionKind::UserIdle);
  // The running window keeps what it waits for until the next start.
  EXPECT_EQ(main.WaitCondition.kind, ConditionKind::BatteryLow);
}

TEST_F(DefaultsDialog, WithTheMomentAFileWithoutTheSectionGetsNone) {
  Shown();
  Open([&](TfrmnocturoSet& d) {
    EXPECT_EQ(d.CmbCond.ItemIndex(), 0);
    EXPECT_FALSE(d.EdtCond.Visible());
    EXPECT_FALSE(d.EdtProgram.Visible());
    d.CmbCond.UserSelect(1);
    EXPECT_TRUE(d.EdtProgram.Visible());
    EXPECT_EQ(d.EdtProgram.AccessibleName(), "終わりを待つプログラム");
    d.CmbCond.UserSelect(0);
    d.UserClick(d.BtnOK);
  });
  EXPECT_EQ(os.files.at(kIni), kSample);
}

}  // namespace
}  // namespace nocturo::testing
