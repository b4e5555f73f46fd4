// The process entry: the single-instance guard around the main window's life.
#include "nocturo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_app.h"
#include "fake_os.h"
#include "main/Untnocturo.h"

namespace nocturo {
namespace {

using testing::FakeApp;
using testing::FakeOs;

const std::string kOpen = "OpenMutexA(0x1F0001, FALSE, \"nocturo\")";
const std::string kCreate = "CreateMutexA(NULL, FALSE, \"nocturo\")";

// Writes the application object's steps into the OS log, so that one list
// shows the order of both, and watches the main window as it is created.
class LoggingApp : public FakeApp {
 public:
  explicit LoggingApp(FakeOs& os) : os_(os) {}

  ui::Form* created = nullptr;
  bool globalSetDuringCreate = false;
  int shows = 0;

  void Initialize() override {
    os_.calls.push_back("app.Initialize");
    FakeApp::Initialize();
  }
  void SetTitle(const std::string& t) override {
    os_.calls.push_back("app.SetTitle(" + t + ")");
    FakeApp::SetTitle(t);
  }
  void CreateForm(ui::Form& form) override {
    os_.calls.push_back("app.CreateForm(" + form.Name() + ")");
    created = &form;
    auto create = form.OnCreate;
    form.OnCreate = [this, &form, create] {
      globalSetDuringCreate = frmnocturo == &form;
      if (create) create();
    };
    auto show = form.OnShow;
    form.OnShow = [this, show] {
      ++shows;
      if (show) show();
    };
    FakeApp::CreateForm(form);
  }
  void Run() override {
    os_.calls.push_back("app.Run");
    FakeApp::Run();
    // The window's life as far as this test goes: it is closed again.
    if (mainForm && mainForm->Showing()) mainForm->Close();
  }

 private:
  FakeOs& os_;
};

// Only the guard's calls and the application's steps, in order.
std::vector<std::string> Skeleton(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.rfind("app.", 0) == 0 || c.find("Mutex") != std::string::npos ||
        c.rfind("CloseHandle", 0) == 0)
      out.push_back(c);
  return out;
}

TEST(Entry, FirstCopyRunsTheWindowBetweenGuardAndRelease) {
  FakeOs os;
  LoggingApp app(os);

  EXPECT_EQ(RunNocturo(os, app), 0);

  EXPECT_EQ(Skeleton(os.calls),
            (std::vector<std::string>{kOpen, kCreate, "app.Initialize", "app.SetTitle(Nocturo)",
                                      "app.CreateForm(frmnocturo)", "app.Run",
                                      "ReleaseMutex(0x6000)"}));
  // The start-up sequence runs inside CreateForm, before the loop.
  const auto& calls = os.calls;
  const auto at = [&](const std::string& s) {
    return std::find(calls.begin(), calls.end(), s) - calls.begin();
  };
  EXPECT_LT(at("app.CreateForm(frmnocturo)"), at("GetVersionExA(size 148)"));
  EXPECT_LT(at("GetVersionExA(size 148)"), at("app.Run"));
  // The command line is read first: a bad one is refused before the guard.
  EXPECT_EQ(calls.front(), "CommandLine()");
  EXPECT_EQ(calls.back(), "ReleaseMutex(0x6000)");

  EXPECT_EQ(app.title, "Nocturo");
  EXPECT_EQ(app.mainForm, app.created);
  EXPECT_TRUE(app.globalSetDuringCreate);
  EXPECT_EQ(app.shows, 1);
  EXPECT_TRUE(app.mainClosed);
  EXPECT_EQ(frmnocturo, nullptr);  // the window is gone with the loop
}

TEST(Entry, SecondCopyEndsAtOnceWithoutAWindowAndBringsTheFirstOnesBack) {
  FakeOs os;
  os.mutexExists = true;
  LoggingApp app(os);

  // A script can tell: another copy runs, and its window came back.
  EXPECT_EQ(RunNocturo(os, app), kExitAlreadyRunning);

  // Nothing read, nothing written, nothing armed: only the way back to the
  // running copy.
  EXPECT_EQ(os.calls, (std::vector<std::string>{"CommandLine()", kOpen, "CloseHandle(0x6001)",
                                                "ShowRunningCopy()"}));
  EXPECT_EQ(app.created, nullptr);
  EXPECT_EQ(app.title, "");
  EXPECT_TRUE(app.events.empty());
}

TEST(Entry, LosingTheRaceToCreateEndsLikeASecondCopy) {
  FakeOs os;
  os.createFindsExisting = true;
  LoggingApp app(os);

  EXPECT_EQ(RunNocturo(os, app), kExitAlreadyRunning);

  EXPECT_EQ(os.calls, (std::vector<std::string>{"CommandLine()", kOpen, kCreate,
                                                "CloseHandle(0x6000)", "ShowRunningCopy()"}));
  EXPECT_EQ(app.created, nullptr);
  EXPECT_TRUE(app.events.empty());
}

// A create that fails goes unnoticed: the program runs unguarded, and the
// release at the end fails silently.
class FailingCreateOs : public FakeOs {
 public:
  Handle CreateMutexA(bool initialOwner, const std::string& name) override {
    FakeOs::CreateMutexA(initialOwner, name);
    lastError = 5;
    return kNullHandle;
  }
};

TEST(Entry, AFailedCreateStillRunsTheProgram) {
  FailingCreateOs os;
  LoggingApp app(os);

  EXPECT_EQ(RunNocturo(os, app), 0);

  EXPECT_EQ(Skeleton(os.calls),
            (std::vector<std::string>{kOpen, kCreate, "app.Initialize", "app.SetTitle(Nocturo)",
                                      "app.CreateForm(frmnocturo)", "app.Run",
                                      "ReleaseMutex(0x0)"}));
  EXPECT_EQ(app.shows, 1);
}

TEST(Entry, UnsupportedPlatformShowsNoWindowAndStillReleases) {
  FakeOs os;
  os.SetVersion(kVerPlatformWin32Nt, 4, 0);
  LoggingApp app(os);

  EXPECT_EQ(RunNocturo(os, app), 0);

  EXPECT_EQ(Skeleton(os.calls),
            (std::vector<std::string>{kOpen, kCreate, "app.Initialize", "app.SetTitle(Nocturo)",
                                      "app.CreateForm(frmnocturo)", "app.Run",
                                      "ReleaseMutex(0x6000)"}));
  EXPECT_EQ(app.events, (std::vector<std::string>{
                            "Initialize", "ShowMessage: このOSまたは環境では実行できません。"}));
  EXPECT_EQ(app.shows, 0);
  EXPECT_FALSE(app.mainClosed);
}

TEST(Entry, StartedMinimizedShowsNoWindowButRunsToTheEnd) {
  FakeOs os;
  LoggingApp app(os);
  app.startShow = testing::StartShow::MinimizedNoActivate;

  EXPECT_EQ(RunNocturo(os, app), 0);

  EXPECT_TRUE(app.minimized);
  EXPECT_EQ(app.shows, 0);
  EXPECT_EQ(os.calls.back(), "ReleaseMutex(0x6000)");
}

}  // namespace
}  // namespace nocturo
