// The conditions besides the moment, through the main window on the fake
// system: each one met, not met, met while the machine did not run, and the
// reasons a condition cannot be waited for (the program gone before arming,
// no battery, a value out of range), told with nothing armed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "countdown/Untnocturocount.h"
#include "main/tray_icon.h"
#include "window_fixture.h"

namespace nocturo::testing {
namespace {

// Drives the main window on the fake system: a condition is chosen or given by a switch, the
// window is armed, and the test then moves the clock and calls the timer by hand. Nothing happens
// between ticks, so a change to the fake's state shows only after the next Tick. The outcome is
// read from the two logs, app.events for what the user saw and os.calls for what the system was
// asked, and from the window's own fields. Tables of rows cover the conditions met, refused, told
// and given by switch. Time is counted in days, hence this fraction for one second.
constexpr TDateTime kSecond = 1.0 / (24 * 60 * 60);

bool CountDownShown(const std::vector<std::string>& events) {
  return Contains(events, "ShowModal: frmnocturocount");
}

// The position in ConditionKinds() is used as the row in the window's list, so both must keep the
// same order. A kind that is not there gives -1.
int IndexOf(ConditionKind kind) {
  const auto& kinds = ConditionKinds();
  for (std::size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i].kind == kind) return static_cast<int>(i);
  return -1;
}

// Keeps just the messages and errors, whole and in order, so a test can compare the full list and
// thereby also prove that nothing else was told. Warnings with an answer are not included.
std::vector<std::string> Messages(const std::vector<std::string>& events) {
  std::vector<std::string> out;
  for (const std::string& e : events)
    if (e.rfind("ShowMessage: ", 0) == 0 || e.rfind("ShowError: ", 0) == 0) out.push_back(e);
  return out;
}

class ConditionTest : public WindowTest {
 public:
  // Two places describe a process: processes is the list that is walked, running the ids that are
  // alive. A test that adds or ends one changes both. The upper-case NOTEPAD.EXE makes each wait
  // for "notepad.exe" a test of matching without case.
  void SetUp() override {
    os.processes = {{0, 1234, "NOTEPAD.EXE"}, {0, 77, "explorer.exe"}};
    os.running = {1234, 77};
  }
  // The user chooses the kind in the list and types the value.
  void Choose(Tfrmnocturo& w, ConditionKind kind, const std::string& value = "") {
    w.CmbCond.UserSelect(IndexOf(kind));
    // An empty value types nothing, so the box keeps what the window put there for the kind.
    if (!value.empty()) w.EdtCond.UserText(value);
  }
  // One tick a second later.
  void Tick(Tfrmnocturo& w, int seconds = 1) {
    // The clock moves first and the timer fires once after it. A large number of seconds is
    // therefore one late tick, as after sleep, not many ticks in a row.
    SetNow(SystemTimeToDateTime(os.now) + seconds * kSecond);
    w.Timer1.Tick();
  }
  // Presses 設定 but does not check that it worked: the refusal tests use this too, so a caller that
  // needs the wait must check w.Armed itself.
  Tfrmnocturo& Armed(ConditionKind kind, const std::string& value) {
    Tfrmnocturo& w = Shown();
    Choose(w, kind, value);
    // Set directly because the list offers only programs with a window, while the tests also wait
    // for ids, for names that are not running and for no name at all.
    if (kind == ConditionKind::ProgramEnds) w.WaitCondition.program = value;
    w.BtnOKClick();
    return w;
  }
  // A process whose exe name is Japanese: the ANSI walk gives it in Shift-JIS
  // bytes, the W walk in UTF-8.
  static void AddProcessNamedInTheCodePage(FakeOs& os, std::uint32_t pid) {
    os.processes.push_back({0, pid, "\x93\xae\x89\xe6\x95\xcf\x8a\xb7.exe"});
    os.wideExeNames[pid] = "動画変換.exe";
    os.running.insert(pid);
  }
  // Removes the process from both places. With only one changed, the fake would show a process
  // that is listed but dead, or alive but not listed.
  void ProgramEnds(std::uint32_t pid) {
    os.running.erase(pid);
    std::erase_if(os.processes, [&](const ProcessEntry& e) { return e.th32ProcessID == pid; });
  }
};

// ------------------------------------------------------------ met, not met

struct MetRow {
  const char* name;
  ConditionKind kind;
  const char* value;
  std::function<void(FakeOs&)> before;  // the state at arming
  // Brings the condition to the edge of being met, tick by tick; the next
  // tick after `meet` finds it met.
  std::function<void(ConditionTest&, Tfrmnocturo&, FakeOs&)> notYet;
  // Changes the system's state only; the test makes the tick that has to notice it.
  std::function<void(ConditionTest&, FakeOs&)> meet;
};
// GoogleTest finds this by the argument's type and prints the row's name when a test fails,
// instead of the bytes of the struct.
void PrintTo(const MetRow& r, std::ostream* os) { *os << r.name; }

class ConditionMet : public ConditionTest, public ::testing::WithParamInterface<MetRow> {};

TEST_P(ConditionMet, WaitsUntilMetThenCountsDownAndActs) {
  const MetRow& row = GetParam();
  // Rows without a preparation hold nullptr, and calling an empty std::function would throw.
  if (row.before) row.before(os);
  Tfrmnocturo& w = Armed(row.kind, row.value);
  ASSERT_TRUE(w.Armed) << ::testing::PrintToString(app.events);
  EXPECT_TRUE(w.InTray);
  EXPECT_TRUE(w.Timer1.Enabled());
  row.notYet(*this, w, os);
  EXPECT_TRUE(w.Armed);
  EXPECT_FALSE(CountDownShown(app.events));
  EXPECT_TRUE(ActionCalls(os.calls).empty());
  // No lead-time balloons for a condition: the count-down is the warning.
  EXPECT_TRUE(os.balloons.empty());

  // One change and one tick separate "still waiting" above from "acted" below, so a condition met
  // a tick early fails above and one met late fails below.
  row.meet(*this, os);
  Tick(w);
  EXPECT_TRUE(CountDownShown(app.events));
  EXPECT_FALSE(w.InTray);
  // The action the moment would have done, once.
  EXPECT_EQ(ActionCalls(os.calls).size(), 1u);
}

const MetRow kMetRows[] = {
    {"IdleForTheMinutes", ConditionKind::UserIdle, "1", nullptr,
     [](ConditionTest& t, Tfrmnocturo& w, FakeOs& os) {
       // Fifty-nine ticks, with the idle time growing from 1 to 59 seconds, all short of the one
       // minute asked for.
       for (std::uint32_t s = 1; s < 60; ++s) {
         os.idleMs = s * 1000;
         t.Tick(w);
       }
       // Input at 50 s starts the minute again.
       os.idleMs = 200;
       t.Tick(w);
       // One millisecond short of the minute; meet then sets 60'000, which counts as met. The
       // limit itself is included.
       os.idleMs = 59'999;
       t.Tick(w);
     },
     [](ConditionTest&, FakeOs& os) { os.idleMs = 60'000; }},
    {"ProgramByNameInAnyCase", ConditionKind::ProgramEnds, "notepad.exe", nullptr,
     [](ConditionTest& t, Tfrmnocturo& w, FakeOs&) {
       for (int i = 0; i < 5; ++i) t.Tick(w);
     },
     [](ConditionTest& t, FakeOs&) { t.ProgramEnds(1234); }},
    {"EveryProcessOfTheName", ConditionKind::ProgramEnds, "notepad.exe",
     [](FakeOs& os) {
       // A second process of the same name, in other letters and present before arming, so that
       // the wait has two to follow.
       os.processes.push_back({0, 555, "notepad.exe"});
       os.running.insert(555);
     },
     [](ConditionTest& t, Tfrmnocturo& w, FakeOs&) {
       t.ProgramEnds(1234);
       t.Tick(w);
     },
     [](ConditionTest& t, FakeOs&) { t.ProgramEnds(555); }},
    {"OneStartedSinceIsWaitedFor", ConditionKind::ProgramEnds, "notepad.exe", nullptr,
     [](ConditionTest& t, Tfrmnocturo& w, FakeOs& os) {
       // The old process ends and a new one of the same name starts between two ticks. The wait
       // has to move on to the new one, or the next tick would find the condition met.
       t.ProgramEnds(1234);
       os.processes.push_back({0, 4321, "notepad.exe"});
       os.running.insert(4321);
       t.Tick(w);
       t.Tick(w);
     },
     [](ConditionTest& t, FakeOs&) { t.ProgramEnds(4321); }},
    {"ProgramByAJapaneseName", ConditionKind::ProgramEnds, "動画変換.exe",
     [](FakeOs& os) { ConditionTest::AddProcessNamedInTheCodePage(os, 700); },
     [](ConditionTest& t, Tfrmnocturo& w, FakeOs&) {
       for (int i = 0; i < 5; ++i) t.Tick(w);
     },
     [](ConditionTest& t, FakeOs&) { t.ProgramEnds(700); }},
    {"ProgramById", ConditionKind::ProgramEnds, "1234", nullptr,
     [](ConditionTest& t, Tfrmnocturo& w, FakeOs& os) {
       // Another of the name does not matter to a wait for one process.
       os.processes.push_back({0, 999, "notepad.exe"});
       os.running.insert(999);
       t.Tick(w);
     },
     [](ConditionTest& t, FakeOs&) { t.ProgramEnds(1234); }},
    {"NetworkQuietAfterBusy", ConditionKind::NetworkQuiet, "1",
     [](FakeOs& os) { os.networkOctets = 1'000'000; },
     [](ConditionTest& t, Tfrmnocturo& w, FakeOs& os) {
       // 100 KB a second for a while, then 10 KB a second (below 50).
       for (int i = 0; i < 10; ++i) {
         *os.networkOctets += 100 * 1024;
         // 100 KB a second is above the rate of 50, so the network counts as busy; without that,
         // quiet would not start to count.
         t.Tick(w);
       }
       // Fifty-nine quiet seconds here, and the test's own tick is the sixtieth, which completes
       // the minute. That is why meet does nothing in this row.
       for (int i = 0; i < 59; ++i) {
         *os.networkOctets += 10 * 1024;
         t.Tick(w);
       }
     },
     [](ConditionTest&, FakeOs&) {}},
    {"BatteryAtThePercent", ConditionKind::BatteryLow, "10",
     [](FakeOs& os) {
       os.powerStatus = {kAcLineOffline, 0, 50};
     },
     [](ConditionTest& t, Tfrmnocturo& w, FakeOs& os) {
       // One percent above the limit, so still waiting; 10 in meet is the limit itself and is met.
       os.powerStatus.BatteryLifePercent = 11;
       t.Tick(w);
       // Low, but on the mains again: no reason to act.
       os.powerStatus = {1, 0, 5};
       t.Tick(w);
       // An unknown charge must not be taken for a number to compare, even when running on the
       // battery.
       os.powerStatus = {kAcLineOffline, 0, kBatteryPercentUnknown};
       t.Tick(w);
     },
     [](ConditionTest&, FakeOs& os) {
       os.powerStatus = {kAcLineOffline, 0, 10};
     }},
};
INSTANTIATE_TEST_SUITE_P(Kinds, ConditionMet, ::testing::ValuesIn(kMetRows));

TEST_F(ConditionTest, ANetworkNeverBusyIsNeverMet) {
  // The counter is an optional, and an empty one stands for a table that cannot be read. It needs
  // a value before arming and before the loop adds to it.
  os.networkOctets = 0;
  Tfrmnocturo& w = Armed(ConditionKind::NetworkQuiet, "1");
  ASSERT_TRUE(w.Armed);
  // Ten minutes at 1 KB a second, ten times the quiet time asked for. The wait still goes on,
  // because the network was not busy first.
  for (int i = 0; i < 600; ++i) {
    *os.networkOctets += 1024;
    Tick(w);
  }
  EXPECT_TRUE(w.Armed);
  EXPECT_FALSE(CountDownShown(app.events));
}

// The counters are read once in five seconds, the rate averaged over them.
TEST_F(ConditionTest, BusyAgainStartsTheQuietMinutesAgain) {
  Tfrmnocturo& w = Armed(ConditionKind::NetworkQuiet, "1");
  // 200 KB in one second and nothing for four: 40 KB a second, not busy.
  *os.networkOctets += 200 * 1024;
  for (int i = 0; i < 5; ++i) Tick(w);
  // A hundred seconds of quiet, well over the minute. Nothing happens, since the 40 KB a second
  // before it did not count as busy.
  for (int i = 0; i < 20; ++i) Tick(w, 5);
  EXPECT_FALSE(CountDownShown(app.events));
  // 400 KB in five seconds is busy; quiet after it for 50 s, then busy again.
  *os.networkOctets += 400 * 1024;
  // 400 KB over five seconds is 80 KB a second, above 50, so from here quiet time can count.
  Tick(w, 5);
  for (int i = 0; i < 10; ++i) Tick(w, 5);
  *os.networkOctets += 400 * 1024;
  Tick(w, 5);
  // Fifty-five seconds since the second busy reading. Had the count from the first one gone on,
  // its 50 seconds would have passed 60 already in this loop; the tick after it makes the full
  // minute.
  for (int i = 0; i < 11; ++i) Tick(w, 5);
  EXPECT_FALSE(CountDownShown(app.events));
  Tick(w, 5);
  EXPECT_TRUE(CountDownShown(app.events));
}

// ------------------------------------------------------------ not armed

struct RefusedRow {
  const char* name;
  ConditionKind kind;
  const char* value;
  std::function<void(FakeOs&)> setup;
  // The whole event, with its kind in front: ShowError for a typed number out of range,
  // ShowMessage for something that cannot be waited for.
  const char* told;
};
void PrintTo(const RefusedRow& r, std::ostream* os) { *os << r.name; }

class ConditionRefused : public ConditionTest, public ::testing::WithParamInterface<RefusedRow> {};

TEST_P(ConditionRefused, ToldWithNothingArmed) {
  const RefusedRow& row = GetParam();
  if (row.setup) row.setup(os);
  Tfrmnocturo& w = Armed(row.kind, row.value);
  EXPECT_FALSE(w.Armed);
  EXPECT_EQ(w.BtnOK.Caption(), "設定");
  EXPECT_FALSE(w.Timer1.Enabled());
  // Compares the full list, so the reason has to be told exactly once and with nothing beside it.
  EXPECT_EQ(Messages(app.events), std::vector<std::string>{row.told});
  EXPECT_FALSE(Contains(app.events, "Minimize"));
  // Only the wake controls stay disabled, the same list as after 停止, so the user can correct the
  // value and try again.
  EXPECT_EQ(DisabledControls(w), "ChkWake DTPWakeDate DTPWakeTime");
  // Nothing held: no process handle left open, no hold on sleep.
  const std::string open = "OpenProcess(1048576, false, ";
  for (const std::string& c : os.calls) {
    if (c.rfind(open, 0) != 0) continue;
    const auto pid = static_cast<std::uint32_t>(std::stoul(c.substr(open.size())));
    // A process that could not be opened gave no handle, so there is none to look for.
    if (std::find(os.unopenable.begin(), os.unopenable.end(), pid) != os.unopenable.end()) continue;
    // The fake's handle is 0x8000 plus the process id: 1234 is 0x4D2, so its handle is 0x84D2.
    // Each handle opened before the refusal must be closed again.
    EXPECT_TRUE(Contains(os.calls, "CloseHandle(" + HexText(0x8000 + pid) + ")")) << c;
  }
  EXPECT_FALSE(w.SystemHeldAwake);
}

// One process that cannot be opened refuses the whole name, because its end could not be noticed.
// For an id, the same failure is told as "not running". The bounds are tried from outside: 0 and
// 1441 minutes, 100 percent, and text that is no plain decimal number.
const RefusedRow kRefusedRows[] = {
    {"ProgramEndedBeforeArming", ConditionKind::ProgramEnds, "setup.exe", nullptr,
     "ShowMessage: setup.exe は動いていないため、終わりを待てません。"},
    {"ProcessIdEndedBeforeArming", ConditionKind::ProgramEnds, "4242", nullptr,
     "ShowMessage: プロセス 4242 は動いていないため、終わりを待てません。"},
    {"ProcessIdNotOpened", ConditionKind::ProgramEnds, "1234",
     [](FakeOs& os) { os.unopenable = {1234}; },
     "ShowMessage: プロセス 1234 は動いていないため、終わりを待てません。"},
    {"AProcessOfTheNameNotOpened", ConditionKind::ProgramEnds, "notepad.exe",
     [](FakeOs& os) { os.unopenable = {1234}; },
     "ShowMessage: notepad.exe の終わりを知ることができないため、終わりを待てません。"},
    {"NoProgramChosen", ConditionKind::ProgramEnds, "", nullptr,
     "ShowMessage: 終わりを待つプログラムを選んでください。"},
    {"NoBattery", ConditionKind::BatteryLow, "10", nullptr,
     "ShowMessage: このコンピューターにはバッテリーがない（または残量がわからない）ため、"
     "この条件では設定できません。"},
    {"PowerStatusUnreadable", ConditionKind::BatteryLow, "10",
     [](FakeOs& os) { os.powerStatusOk = false; },
     "ShowMessage: 電源の状態を読み取れないため、この条件では設定できません。"},
    {"NoInterfaceTable", ConditionKind::NetworkQuiet, "5",
     [](FakeOs& os) { os.networkOctets.reset(); },
     "ShowMessage: ネットワークの通信量を読み取れないため、この条件では設定できません。"},
    {"NoLastInput", ConditionKind::UserIdle, "5", [](FakeOs& os) { os.idleMs.reset(); },
     "ShowMessage: 最後に操作された時刻を読み取れないため、この条件では設定できません。"},
    {"IdleZero", ConditionKind::UserIdle, "0", nullptr,
     "ShowError: 操作がない時間（分）は 1 から 1440 までの数で入れてください。"},
    {"IdleAboveADay", ConditionKind::UserIdle, "1441", nullptr,
     "ShowError: 操作がない時間（分）は 1 から 1440 までの数で入れてください。"},
    {"IdleNotANumber", ConditionKind::UserIdle, "abc", nullptr,
     "ShowError: 操作がない時間（分）は 1 から 1440 までの数で入れてください。"},
    {"IdleHex", ConditionKind::UserIdle, "$A", nullptr,
     "ShowError: 操作がない時間（分）は 1 から 1440 までの数で入れてください。"},
    {"QuietNegative", ConditionKind::NetworkQuiet, "-5", nullptr,
     "ShowError: 通信が止まってからの時間（分）は 1 から 1440 までの数で入れてください。"},
    {"BatteryHundred", ConditionKind::BatteryLow, "100", nullptr,
     "ShowError: バッテリー残量（%）は 1 から 99 までの数で入れてください。"},
};
INSTANTIATE_TEST_SUITE_P(Reasons, ConditionRefused, ::testing::ValuesIn(kRefusedRows));

// ------------------------------------------------------------ asleep

TEST_F(ConditionTest, MetAfterTheMachineDidNotRunIsToldNotActedOn) {
  Tfrmnocturo& w = Armed(ConditionKind::UserIdle, "5");
  ASSERT_TRUE(w.Armed);
  os.idleMs = 30'000;
  Tick(w);
  // Asleep for an hour: the first tick after it finds the user gone.
  os.idleMs = 3'600'000;
  // A single tick an hour later. The idle time is far over five minutes, but it was reached while
  // no ticks came, so the window disarms and tells why instead of shutting down.
  Tick(w, 3600);
  EXPECT_FALSE(w.Armed);
  EXPECT_FALSE(CountDownShown(app.events));
  EXPECT_TRUE(ActionCalls(os.calls).empty());
  EXPECT_EQ(Messages(app.events),
            std::vector<std::string>{
                "ShowMessage: 「操作がなくなって5分後」の条件は、コンピューターが動いていなかったか"
                "時計が進められた間に満たされたため、シャットダウンしませんでした。"});
  EXPECT_FALSE(w.InTray);
  EXPECT_FALSE(w.SystemHeldAwake);
}

TEST_F(ConditionTest, NotMetAfterAGapKeepsWaiting) {
  Tfrmnocturo& w = Armed(ConditionKind::ProgramEnds, "notepad.exe");
  Tick(w, 3600);
  // An ordinary tick after the gap, so that the program's end below falls into normal running time
  // and leads to the count-down, not to the message about a missed condition.
  Tick(w);
  EXPECT_TRUE(w.Armed);
  ProgramEnds(1234);
  Tick(w);
  EXPECT_TRUE(CountDownShown(app.events));
}

// ------------------------------------------------------------ told everywhere

struct ToldRow {
  ConditionKind kind;
  const char* value;
  const char* tip;
  const char* reason;
};
void PrintTo(const ToldRow& r, std::ostream* os) { *os << r.tip; }

class ConditionTold : public ConditionTest, public ::testing::WithParamInterface<ToldRow> {};

TEST_P(ConditionTold, TheTipAndTheShutdownReasonNameTheCondition) {
  const ToldRow& r = GetParam();
  // On battery at 80 percent, so the battery row can be armed without being met at once. The other
  // rows do not depend on it.
  os.powerStatus = {kAcLineOffline, 0, 80};
  os.processes.push_back({0, 3000, "a-program-with-a-very-long-image-name.exe"});
  os.running.insert(3000);
  Tfrmnocturo& w = Armed(r.kind, r.value);
  ASSERT_TRUE(w.Armed);
  EXPECT_EQ(os.trayIcons[kTrayIconId], r.tip);
  // Exactly one reason is registered while waiting. After TaskOut, the same button that armed now
  // stops, and the reason has to go with it.
  ASSERT_EQ(os.blockReasons.size(), 1u);
  EXPECT_EQ(os.blockReasons.begin()->second, r.reason);
  w.TaskOut();
  w.BtnOKClick();
  EXPECT_TRUE(os.blockReasons.empty());
}

// The cut name shows how the 63 bytes are counted: "Nocturo " is 8, the seven kana take two bytes
// each in Shift-JIS, making 14, the space is 1, and 40 bytes of the name remain, up to ".ex". The
// shutdown reason keeps the name whole.
const ToldRow kToldRows[] = {
    {ConditionKind::ProgramEnds, "notepad.exe", "Nocturo シャットダウン notepad.exe の終了後",
     "notepad.exe の終了後にシャットダウンします"},
    {ConditionKind::ProgramEnds, "1234", "Nocturo シャットダウン プロセス 1234 の終了後",
     "プロセス 1234 の終了後にシャットダウンします"},
    {ConditionKind::UserIdle, "30", "Nocturo シャットダウン 操作がなくなって30分後",
     "操作がなくなって30分後にシャットダウンします"},
    {ConditionKind::NetworkQuiet, "5", "Nocturo シャットダウン ダウンロードが終わって5分後",
     "ダウンロードが終わって5分後にシャットダウンします"},
    {ConditionKind::BatteryLow, "15", "Nocturo シャットダウン バッテリー残量15%以下",
     "バッテリー残量15%以下でシャットダウンします"},
    // A long name is cut at the tip's 63 bytes, never inside a character.
    {ConditionKind::ProgramEnds, "a-program-with-a-very-long-image-name.exe",
     "Nocturo シャットダウン a-program-with-a-very-long-image-name.ex",
     "a-program-with-a-very-long-image-name.exe の終了後にシャットダウンします"},
};
INSTANTIATE_TEST_SUITE_P(Kinds, ConditionTold, ::testing::ValuesIn(kToldRows));

TEST_F(ConditionTest, ClosingWhileWaitingAsksAndStopLetsGoOfTheProcess) {
  Tfrmnocturo& w = Armed(ConditionKind::ProgramEnds, "notepad.exe");
  w.TaskOut();
  app.warningAnswers.push_back(ui::WarningAnswer::Cancel);
  // Starts as true so that false afterwards proves the query set it.
  bool canClose = true;
  w.FormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  EXPECT_TRUE(
      Contains(app.events,
               "Warning: 警告|プログラムを終了するとシャットダウンできません。よろしいですか？"));
  // Cleared so that the CloseHandle found below can only come from the stop. 0x84D2 is 0x8000 plus
  // process id 1234.
  os.calls.clear();
  w.BtnOKClick();  // 停止
  EXPECT_FALSE(w.Armed);
  EXPECT_TRUE(Contains(os.calls, "CloseHandle(0x84D2)"));
  EXPECT_EQ(DisabledControls(w), "ChkWake DTPWakeDate DTPWakeTime");
}

TEST_F(ConditionTest, AbortedCountDownDisarms) {
  Tfrmnocturo& w = Armed(ConditionKind::UserIdle, "1");
  // Runs while the count-down is shown and stands in for the user's click. The cast relies on the
  // count-down being the only modal form opened in this test.
  app.modalDriver = [](ui::Form& form) { static_cast<Tfrmnocturocount&>(form).BitBtn1.Click(); };
  os.idleMs = 60'000;
  Tick(w);
  EXPECT_TRUE(CountDownShown(app.events));
  EXPECT_FALSE(w.Armed);
  EXPECT_TRUE(ActionCalls(os.calls).empty());
  EXPECT_EQ(w.BtnOK.Caption(), "設定");
}

// The tray's menu has nothing to move for a condition: no 10分延長.
TEST_F(ConditionTest, TheTrayMenuOffersNoTenMinutesMoreForACondition) {
  Tfrmnocturo& w = Armed(ConditionKind::UserIdle, "5");
  ASSERT_TRUE(w.InTray);
  app.menuChoice = "";
  // The tray message packs the icon's id into the high word and the event into the low word. The
  // point is packed likewise, y 700 high and x 1200 low, which is why the menu is logged at
  // "1200,700".
  constexpr std::intptr_t kContextMenuEvent =
      (std::intptr_t{kTrayIconId} << 16) | kWmContextMenu;
  constexpr std::uintptr_t kPoint = (std::uintptr_t{700} << 16) | 1200;
  EXPECT_TRUE(w.OnMessage(kTrayMessage, kPoint, kContextMenuEvent));
  ASSERT_EQ(app.menus.size(), 1u);
  EXPECT_EQ(app.menus[0], "1200,700: 表示*|停止|-|終了");
}

// 10分延長 in a condition's count-down: nothing done now, a moment ten
// minutes on waited for as any moment.
TEST_F(ConditionTest, TenMinutesMoreAfterTheConditionWaitsForAMoment) {
  Tfrmnocturo& w = Armed(ConditionKind::UserIdle, "1");
  app.modalDriver = [](ui::Form& form) {
    static_cast<Tfrmnocturocount&>(form).BtnPostpone.Click();
  };
  os.idleMs = 60'000;
  Tick(w);
  EXPECT_TRUE(CountDownShown(app.events));
  EXPECT_TRUE(ActionCalls(os.calls).empty());
  EXPECT_TRUE(w.Armed);
  EXPECT_TRUE(w.InTray);
  // Postponing turns the condition into a moment, in the window's list as well as in its data;
  // otherwise the idle time, still over the limit, would be met again at the next tick.
  EXPECT_EQ(w.WaitCondition.kind, ConditionKind::Moment);
  EXPECT_EQ(w.CmbCond.ItemIndex(), 0);
  EXPECT_EQ(Text(w.TargetTime), Text(SystemTimeToDateTime(os.now) + 10 * 60 * kSecond));
  EXPECT_EQ(os.trayIcons[kTrayIconId].rfind("Nocturo シャットダウン予定時間 ", 0), 0u);
  // Without this the second count-down would be postponed too. Clearing the events makes the check
  // below speak of the second count-down only.
  app.modalDriver = nullptr;
  app.events.clear();
  TickUntil(w, w.TargetTime + kSecond);
  EXPECT_TRUE(CountDownShown(app.events));
  EXPECT_EQ(ActionCalls(os.calls).size(), 1u);
}

// ------------------------------------------------------------ switches

// A condition's switch arms it into the tray, as 設定 does after choosing it
// in the window; one that cannot be waited for is told, nothing armed.
struct SwitchRow {
  const char* line;
  bool armed;
  // The tray tip when armed is true, otherwise the single message expected.
  const char* tipOrMessage;
};
void PrintTo(const SwitchRow& r, std::ostream* os) { *os << r.line; }

class ConditionSwitch : public ConditionTest, public ::testing::WithParamInterface<SwitchRow> {};

TEST_P(ConditionSwitch, ArmsIntoTheTrayOrSaysWhyNot) {
  const SwitchRow& r = GetParam();
  // Set before the window is created, because the start-up reads the switches from it. The window
  // is built step by step here for that reason, with the global pointer set before CreateForm.
  os.commandLine = "\"C:\\nocturo\\nocturo.exe\" " + std::string(r.line);
  w = std::make_unique<Tfrmnocturo>(app, os);
  frmnocturo = w.get();
  app.CreateForm(*w);
  app.ShowForm(*w);
  EXPECT_EQ(w->Armed, r.armed);
  // Armed without the count-down: the condition's count-down is its warning.
  EXPECT_FALSE(CountDownShown(app.events));
  if (r.armed) {
    EXPECT_TRUE(w->InTray);
    EXPECT_EQ(os.trayIcons[kTrayIconId], r.tipOrMessage);
  } else {
    EXPECT_EQ(Messages(app.events), std::vector<std::string>{r.tipOrMessage});
    EXPECT_FALSE(w->InTray);
    EXPECT_FALSE(w->SystemHeldAwake);
  }
  EXPECT_TRUE(ActionCalls(os.calls).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ConditionSwitch,
    ::testing::Values(
        SwitchRow{"/sd /afterexit notepad.exe", true, "Nocturo シャットダウン notepad.exe の終了後"},
        SwitchRow{"/r /afterexit 1234", true, "Nocturo 再起動 プロセス 1234 の終了後"},
        SwitchRow{"/sd /idle 1", true, "Nocturo シャットダウン 操作がなくなって1分後"},
        SwitchRow{"/l /netquiet 3", true, "Nocturo ログオフ ダウンロードが終わって3分後"},
        SwitchRow{"/sd /afterexit setup.exe", false,
                  "ShowMessage: setup.exe は動いていないため、終わりを待てません。"},
        SwitchRow{"/h /battery 10", false,
                  "ShowMessage: このコンピューターにはバッテリーがない（または残量がわからない）"
                  "ため、この条件では設定できません。"}));

// ------------------------------------------------------------ the window

TEST_F(ConditionTest, ChoosingAKindShowsItsValueAndNames) {
  Tfrmnocturo& w = Shown();
  EXPECT_EQ(w.CmbCond.ItemIndex(), 0);
  EXPECT_EQ(w.CmbCond.Items().front(), "予定時間になったら");
  EXPECT_FALSE(w.EdtCond.Visible());
  EXPECT_FALSE(w.CmbProgram.Visible());
  const struct {
    ConditionKind kind;
    bool edit, program;
    // Null for the kinds without a number box; the loop compares these texts only when edit is
    // true.
    const char* text;
    const char* unit;
    const char* name;
  } rows[] = {
      {ConditionKind::UserIdle, true, false, "10", "分", "操作がない時間（分）"},
      {ConditionKind::NetworkQuiet, true, false, "5", "分", "通信が止まってからの時間（分）"},
      {ConditionKind::BatteryLow, true, false, "10", "%", "バッテリー残量（%）"},
      {ConditionKind::ProgramEnds, false, true, nullptr, nullptr, nullptr},
      {ConditionKind::Moment, false, false, nullptr, nullptr, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(IndexOf(r.kind));
    Choose(w, r.kind);
    EXPECT_EQ(w.WaitCondition.kind, r.kind);
    EXPECT_EQ(w.EdtCond.Visible(), r.edit);
    EXPECT_EQ(w.LblCondUnit.Visible(), r.edit);
    EXPECT_EQ(w.CmbProgram.Visible(), r.program);
    if (r.edit) {
      EXPECT_EQ(w.EdtCond.Text(), r.text);
      EXPECT_EQ(w.LblCondUnit.Caption(), r.unit);
      EXPECT_EQ(w.EdtCond.AccessibleName(), r.name);
    }
  }
  // A value typed stays with its kind.
  Choose(w, ConditionKind::UserIdle, "25");
  // Changes kind and back without typing. The 25 must return for idle, and not the battery's 10
  // that the box showed in between.
  Choose(w, ConditionKind::BatteryLow);
  Choose(w, ConditionKind::UserIdle);
  EXPECT_EQ(w.EdtCond.Text(), "25");
}

TEST_F(ConditionTest, TheProgramListHasEachNameOnceWithItsWindowTitle) {
  os.processes.push_back({0, 500, "notepad.exe"});
  os.processes.push_back({0, 600, "svchost.exe"});
  AddProcessNamedInTheCodePage(os, 700);
  // Two windows belong to processes with the same name in different case, and one to an id with no
  // process. svchost.exe has no window at all. The list keeps the first notepad entry with its
  // title and drops the other three.
  os.programWindows = {{1234, "無題 - メモ帳"},
                       {500, "メモ.txt - メモ帳"},
                       {77, "タスク バー"},
                       {700, "変換中 42%"},
                       {9999, "もう無いプロセス"}};
  Tfrmnocturo& w = Shown();
  Choose(w, ConditionKind::ProgramEnds);
  EXPECT_EQ(w.CmbProgram.Items(),
            (std::vector<std::string>{"NOTEPAD.EXE（無題 - メモ帳）", "explorer.exe（タスク バー）",
                                      "動画変換.exe（変換中 42%）"}));
  EXPECT_EQ(w.CmbProgram.ItemIndex(), 0);
  // The condition holds the bare name, without the title shown in brackets, since the name is what
  // running processes are compared with.
  EXPECT_EQ(w.WaitCondition.program, "NOTEPAD.EXE");
  w.CmbProgram.UserSelect(1);
  EXPECT_EQ(w.WaitCondition.program, "explorer.exe");
  EXPECT_EQ(w.CmbProgram.AccessibleName(), "終わりを待つプログラム");
  EXPECT_EQ(w.CmbCond.AccessibleName(), "実行の条件");
  w.BtnOKClick();
  EXPECT_TRUE(w.Armed);
  EXPECT_EQ(os.trayIcons[kTrayIconId], "Nocturo シャットダウン explorer.exe の終了後");
  // While it waits, no list of processes is read: only the handle is asked.
  os.calls.clear();
  Tick(w);
  // 0x804D is 0x8000 plus process id 77. The timeout of 0 makes the call return at once, so a tick
  // does not block the window.
  EXPECT_EQ(os.calls, std::vector<std::string>{"WaitForSingleObject(0x804D, 0)"});
}

}  // namespace
}  // namespace nocturo::testing
