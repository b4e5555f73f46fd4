// The main window: every control, the program's whole state, and the
// handlers that run the schedule.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/command_switches.h"
#include "core/datetime.h"
#include "main/actions.h"
#include "main/condition.h"
#include "platform/os_port.h"
#include "settings/defaults.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace nocturo {

inline constexpr const char* kUnsupportedMessage = "このOSまたは環境では実行できません。";
inline constexpr const char* kHibernateNeedsNtMessage = "NT系でないと、休止状態にはできません";

class Tfrmnocturocount;

// Its six default fields are those of Defaults, the record that the settings
// file's table of defaults reads into and writes from.
//
// Its methods are defined across the files of main/, one concern each: the
// file beside each group below says where (Untnocturo.cpp holds the
// construction, the controls' wiring, the dialogs and the clock).
class Tfrmnocturo : public ui::Form, public Defaults {
 public:
  // Untnocturo.cpp.
  Tfrmnocturo(ui::Application& app, OsPort& os);
  ~Tfrmnocturo() override;

  // Controls, in the order of the layout.
  ui::GroupBox GroupBox1;
  ui::DateTimePicker DTPDate;
  ui::DateTimePicker DTPTime;
  ui::RadioButton RB01;
  ui::RadioButton RB02;
  ui::RadioButton RB03;
  ui::RadioButton RB04;
  ui::RadioButton RB05;
  ui::RadioButton RB06;
  ui::CheckBox ChkWake;
  ui::DateTimePicker DTPWakeDate;
  ui::DateTimePicker DTPWakeTime;
  ui::CheckBox Chk01;
  ui::CheckBox Chk02;
  ui::Button BtnDef;
  ui::RadioButton RB07;
  // What the schedule waits for: the moment above, or a condition, with the
  // condition's value (minutes, per cent) or program beside it.
  ui::Panel PnlCond;
  ui::ComboBox CmbCond;
  ui::Edit EdtCond;
  ui::Label LblCondUnit;
  ui::ComboBox CmbProgram;
  ui::Panel Pnl01;
  ui::Button BtnOK;
  ui::Button BtnCancel;
  ui::Timer Timer1;
  // While a Modern Standby sleep waits for its wake timer: every second.
  ui::Timer TimerWake;
  ui::PopupMenu PopupTime1;
  ui::PopupMenu PopupTime2;
  ui::PopupMenu TrayMenu;

  // State. Zero, false or empty until FormCreate.
  bool SysOK = false;
  std::string OSType;
  bool Armed = false;
  bool CanPowerOff = false;
  bool CanSuspend = false;
  bool CanHibernate = false;
  // The machine's sleep states as GetPwrCapabilities gave them (NT; none
  // where it is missing), and whether サスペンド means Modern Standby here:
  // no S3, and S0 low power idle instead.
  std::optional<PowerCapabilities> PowerCaps;
  bool SleepIsModernStandby = false;
  TDateTime TargetTime = 0;
  NotifyIconData TrayData;
  bool InTray = false;
  std::string ActionCode;
  std::string ActionLabel;
  Handle IconLarge = kNullHandle;
  Handle IconSmall = kNullHandle;
  std::int32_t CountSec = 0;
  // DefCommand, DefCount, DefTime, DefWakeTime, DefMode, DefWakeMode: Defaults.
  // The settings file was there but could not be read at start-up: the
  // default fields hold the built-in values, not what the file holds.
  bool SettingsUnread = false;
  // The warnings before the target: the minutes before it at which the tray
  // shows a balloon (from the settings file, longest first), those of them
  // still to come, and whether Windows was given the reason for holding a
  // shutdown (and has to be told to let go).
  std::vector<std::int32_t> NoticeMinutes;
  std::vector<std::int32_t> PendingNotices;
  bool BlockReasonHeld = false;
  // Whether the program's own notice may be on the screen.
  bool NoticeShown = false;
  // While a schedule waits: whether Windows was asked to keep the system from
  // its idle sleep (and has to be told to let go), and the clock at the last
  // tick or at the arming, local and UTC, by which a tick tells a target the
  // machine ran through from one it slept through or the clock jumped past.
  bool SystemHeldAwake = false;
  // The last count-down ended with 10分延長 rather than 中止 or the action.
  bool CountDownPostponed = false;
  // On a Modern Standby machine, the timer that wakes it shortly before the
  // target while a schedule waits; null when none is set.
  Handle TargetWakeTimer = kNullHandle;
  // After a Modern Standby sleep with 復帰させる: the wake timer the program
  // keeps until it fires, its moment, and whether Windows said it would not
  // wake for it.
  Handle StandbyWakeTimer = kNullHandle;
  TDateTime StandbyWakeMoment = 0;
  bool StandbyWakeIgnored = false;
  TDateTime LastTickTime = 0;
  std::int64_t LastTickUtc = 0;
  // What the schedule waits for (the moment unless a condition is chosen),
  // and while it waits for a condition, the watch that reads it.
  Condition WaitCondition;
  ConditionWatch ConditionWait;
  // What the settings file holds of it, for the defaults dialog.
  Condition DefCondition;
  // What the command line asks for, read once at start-up (nothing when it
  // does not read: the entry has refused such a line before).
  CommandRequest Request;
  // Its schedule has been armed (or refused) once; never again.
  bool LineArmed = false;

  // Start-up: startup.cpp; SystemCheck system_check.cpp, IniRead ini_read.cpp.
  void FormCreate();
  void FormShow();
  void BtnCancelClick();
  void SystemCheck();
  void IniRead();

  // Schedule times: schedule_times.cpp.
  void MInowClick();
  void popClick(ui::MenuItem& sender);
  void popwakeClick(ui::MenuItem& sender);
  void DTPDateChange();
  void DTPTimeChange();
  void DTPWakeDateChange();
  void DTPWakeTimeChange();

  // Arming, the timer loop and the count-down: arming.cpp;
  // ArmFromCommandLine command_arming.cpp.
  void BtnOKClick();
  // The command line's /at or /in: armed as 設定 would arm it, when the
  // window is first shown, straight into the tray.
  void ArmFromCommandLine();
  void Timer1Timer();
  bool CountDown(std::int32_t seconds);
  void FormCloseQuery(bool& canClose);

  // What a waiting schedule holds of the system: taken when the wait begins,
  // let go on every road out of it. waiting.cpp.
  void BeginWaiting();
  void EndWaiting();
  void KeepSystemAwake();
  void LetSystemSleep();
  // Modern Standby: before arming, whether the user arms all the same where
  // Windows may stop the program (on battery); the timer that wakes the
  // machine before the target, set when the wait begins and closed when it
  // ends; the hold taken again after a wake before the target.
  // standby_hold.cpp.
  bool ConfirmStandbyHold();
  void SetTargetWakeTimer();
  void CloseTargetWakeTimer();
  void WokenBeforeTheTarget();
  // A target that passed while the machine did not run (asleep, or the clock
  // moved forward past it): disarmed and told, never acted on.
  // missed_target.cpp.
  void MissedTarget();

  // The wake timer: before arming, whether the power plan lets it wake the
  // machine (false: the user chose not to arm); after the sleep, the word
  // that Windows would not wake for it. wake_warning.cpp.
  bool ConfirmWake();
  void WakeIgnored(TDateTime wakeMoment);

  // The condition: the window's choice of it, the program list, the value
  // read at arming (false: told why, nothing armed), and a condition found
  // met after the machine did not run. condition_choice.cpp.
  void CmbCondChange();
  void CmbProgramChange();
  void FillProgramList();
  void ShowCondition();
  bool TakeCondition();
  bool WaitsForCondition() const { return WaitCondition.kind != ConditionKind::Moment; }
  void MissedCondition();
  // The words for what the schedule waits for: the moment or the condition.
  std::string WaitWords();

  // Action choice: action_choice.cpp; UnavailableReason and
  // ExplainUnavailable unavailable_reason.cpp.
  void RBClick();
  void ScrChange(const std::string& mode);
  // The action of the first checked radio button, in the table's order;
  // nullptr when none is checked. Every road to an action starts here.
  const Action* ChosenAction() const;
  // Whether the platform check found that the machine allows an action.
  bool Allows(const Action& action) const;
  // Why an action the machine does not allow is out of use, in the tip of
  // its greyed radio button (and of 復帰させる where it cannot be used);
  // once, at start-up, after the capability rule.
  std::string UnavailableReason(const Action& action) const;
  void ExplainUnavailable();
  // What the action asks of the system on this machine: its family's
  // request, or Modern Standby's where the machine sleeps that way.
  const SystemRequest* RequestHere(const Action& action) const;

  // Executor: executor.cpp; the wait for a Modern Standby wake
  // (AwaitStandbyWake, TimerWakeTimer, EndStandbyWake) standby_wake.cpp.
  void shutdown();
  void expkill();
  // Modern Standby with 復帰させる: the program keeps the wake timer and
  // looks at it each second (TimerWakeTimer); once it has fired, the
  // display comes on and the program ends as after any other wake (it
  // stays when a schedule was armed meanwhile). Closing the window ends the
  // wait and the timer with it.
  void AwaitStandbyWake(Handle timer, TDateTime moment, bool ignored);
  void TimerWakeTimer();
  void EndStandbyWake();

  // Tray: tray.cpp; its menu (ShowTrayMenu, BuildTrayMenu) and
  // CancelRequested tray_menu.cpp.
  void TaskIn();
  void TaskOut();
  void ApplicationEventsMinimize();
  // The icon's event: lParam's low word; wParam the point of a menu's
  // request, on the screen (x in the low word, y in the high one).
  void TrayNotify(std::intptr_t lParam, std::uintptr_t wParam = 0);
  // The icon's menu, as it stands for the schedule, at that point.
  void ShowTrayMenu(int x, int y);
  void BuildTrayMenu();
  // The tip names the action and the moment, or that nothing is set.
  void FillTrayTip();
  void FormClose();
  // The shell came back (Explorer restarted): the icon is shown again.
  void TaskbarCreated();
  // The program was started again: this copy's window comes back.
  void StartedAgain();
  // A copy started with /cancel: stops the waiting schedule or the
  // count-down as 停止 and 中止 do, the window coming back; false when
  // nothing waited.
  bool CancelRequested();

  // Ten minutes more: the waiting target moves later (from the tray), or
  // after the count-down's 10分延長 the same action is armed for now + 10
  // minutes, back into the tray. A wake timer moves with the target.
  // tray_menu.cpp.
  void MoveTargetBy(std::int64_t shift);
  void PostponeWaiting();
  void PostponeAfterCountDown();

  // Warnings: the balloons while in the tray (tray_notice.cpp), and the
  // shutdown-block reason while armed (shutdown_reason.cpp).
  void PlanNotices();
  void ShowDueNotice(TDateTime now);
  // Whether the shell says a balloon would not be seen now; and the
  // program's own notice, shown in its place, taken away (the window back,
  // the count-down, the end of waiting).
  bool BalloonWouldBeHidden();
  void CloseOwnNotice();
  void HoldShutdownWithReason();
  void ReleaseShutdownReason();

  // Dialogs: Untnocturo.cpp.
  void AboutClick();
  void BtnDefClick();

  ui::Application& app() { return app_; }
  OsPort& os() { return os_; }

 private:
  // Untnocturo.cpp.
  void BuildPopupMenus();
  // Has the shell report the keyboard's selection of the tray icon. tray.cpp.
  void AskForKeyboardSelection();
  // Start-up: its steps, the end on an unsupported platform, and the
  // built-in defaults. startup.cpp; UseBuiltInDefaults ini_read.cpp.
  void StartUp(bool& vetted);
  void Refuse();
  void UseBuiltInDefaults();
  // Whether the action is open to this Windows family: an NT-only action
  // is not on 9x. A command-line switch chooses only such an action.
  // startup.cpp.
  bool FamilyCanRun(const Action& action) const;
  TDateTime Now();  // Untnocturo.cpp

  ui::Application& app_;
  OsPort& os_;
  // The count-down while it is shown, for a close of this window to abort.
  Tfrmnocturocount* countDown_ = nullptr;
  // The image names behind the program list's items.
  std::vector<std::string> programNames_;
  // The close guard's question is open.
  bool guardAsking_ = false;
};

// The one main window while RunNocturo runs it, null before and after. The
// dialogs do not read it: each is given the main window in its constructor
// (Tfrmnocturocount, TfrmnocturoSet, TfrmAbout its form and port).
extern Tfrmnocturo* frmnocturo;

}  // namespace nocturo
