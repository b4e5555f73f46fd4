// Which Windows the program accepts, and what it learns about the machine.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "fake_app.h"
#include "fake_os.h"
#include "main/Untnocturo.h"

namespace nocturo {
namespace {

using testing::FakeApp;
using testing::FakeOs;

const std::vector<std::string> kVersionOnly = {"GetVersionExA(size 148)"};
const std::vector<std::string> kVersionAndPower = {
    "GetVersionExA(size 148)", "IsPwrShutdownAllowed()", "IsPwrSuspendAllowed()",
    "IsPwrHibernateAllowed()"};
// NT also reads the sleep states, to tell Modern Standby.
const std::vector<std::string> kVersionPowerAndStates = {
    "GetVersionExA(size 148)", "IsPwrShutdownAllowed()", "IsPwrSuspendAllowed()",
    "IsPwrHibernateAllowed()", "GetPwrCapabilities()"};

// One row holds what the fake system answers, then what the form must have recorded after the
// check.
struct Platform {
  const char* name;
  bool versionOk;
  std::uint32_t platformId, major, minor;
  std::uint8_t shutdown, suspend, hibernate;  // the power queries' answers
  const char* osType;
  bool sysOk;
  bool rb06Enabled;
  bool canPowerOff, canSuspend, canHibernate;
};

// The start tests below pick rows by index (0, 4, 5, 9, 11 refused; 1, 6, 8 accepted), so add new
// rows at the end or adjust those indices. Refused rows answer 1 to all power queries yet expect
// the three Can flags false, because those queries must not be asked.
const Platform kPlatforms[] = {
    {"Win95", true, 1, 4, 0, 1, 1, 1, "9x", false, false, false, false, false},
    {"Win98", true, 1, 4, 10, 1, 1, 1, "9x", true, false, true, true, true},
    {"Win98NoHibernate", true, 1, 4, 10, 1, 0, 0, "9x", true, false, true, false, false},
    {"WinMe", true, 1, 4, 90, 0, 1, 1, "9x", true, false, false, true, true},
    {"NT351", true, 2, 3, 51, 1, 1, 1, "NT", false, true, false, false, false},
    {"NT40", true, 2, 4, 0, 1, 1, 1, "NT", false, true, false, false, false},
    {"Win2000", true, 2, 5, 0, 1, 1, 0, "NT", true, true, true, true, false},
    {"WinXP", true, 2, 5, 1, 0, 1, 1, "NT", true, true, false, true, true},
    // Any non-zero BOOLEAN means allowed.
    {"Win10", true, 2, 10, 0, 0xFF, 2, 0x80, "NT", true, true, true, true, true},
    {"Win32s", true, 0, 3, 10, 1, 1, 1, "", false, true, false, false, false},
    {"UnknownPlatform", true, 3, 10, 0, 1, 1, 1, "", false, true, false, false, false},
    {"VersionQueryFails", false, 2, 10, 0, 1, 1, 1, "", false, true, false, false, false},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of its raw bytes.
void PrintTo(const Platform& p, std::ostream* out) { *out << p.name; }

class SystemCheckOutcome : public ::testing::TestWithParam<Platform> {
 protected:
  FakeOs os;
  FakeApp app;
};

TEST_P(SystemCheckOutcome, FieldsRB06AndTheQueriesAsked) {
  const Platform& p = GetParam();
  os.versionOk = p.versionOk;
  os.SetVersion(p.platformId, p.major, p.minor);
  os.pwrShutdown = p.shutdown;
  os.pwrSuspend = p.suspend;
  os.pwrHibernate = p.hibernate;
  Tfrmnocturo form(app, os);
  // Whatever was there before is replaced, not merged.
  form.SysOK = true;
  form.OSType = "stale";

  form.SystemCheck();

  EXPECT_EQ(form.OSType, p.osType);
  EXPECT_EQ(form.SysOK, p.sysOk);
  EXPECT_EQ(form.RB06.Enabled(), p.rb06Enabled);
  EXPECT_EQ(form.CanPowerOff, p.canPowerOff);
  EXPECT_EQ(form.CanSuspend, p.canSuspend);
  EXPECT_EQ(form.CanHibernate, p.canHibernate);
  // The version record goes out sized 148; the power queries follow, in this
  // order, only on a supported platform (the sleep states on NT only).
  EXPECT_EQ(os.calls, !p.sysOk                        ? kVersionOnly
                      : std::string(p.osType) == "NT" ? kVersionPowerAndStates
                                                      : kVersionAndPower);
  // Nothing else is disabled, nothing is said.
  ui::ForEachControl(form, [&](ui::Control& c) {
    if (&c != &form.RB06) {
      EXPECT_TRUE(c.Enabled()) << c.Name();
    }
  });
  EXPECT_TRUE(app.events.empty());
}

// Row names become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Windows, SystemCheckOutcome, ::testing::ValuesIn(kPlatforms),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused start: the message, the end of the program, and no window.
class UnsupportedStart : public ::testing::TestWithParam<Platform> {};

TEST_P(UnsupportedStart, FormCreateSaysSoAndTheWindowIsNeverShown) {
  const Platform& p = GetParam();
  FakeOs os;
  FakeApp app;
  os.versionOk = p.versionOk;
  os.SetVersion(p.platformId, p.major, p.minor);
  Tfrmnocturo form(app, os);
  int shown = 0;
  form.OnShow = [&] { ++shown; };

  app.CreateForm(form);

  EXPECT_EQ(app.events,
            (std::vector<std::string>{"ShowMessage: このOSまたは環境では実行できません。"}));
  EXPECT_TRUE(app.Terminated());
  EXPECT_FALSE(form.SysOK);
  // The start-up went no further than the check: the settings file, then
  // the version query, and nothing after it.
  EXPECT_FALSE(form.Chk01.Checked());
  EXPECT_EQ(os.calls, (std::vector<std::string>{"GetLocaleFormat()",
                                                "ReadWholeFile(\"C:\\nocturo\\nocturo.ini.previous\")",
                                                "ReadWholeFile(\"C:\\nocturo\\nocturo.ini\")",
                                                "GetVersionExA(size 148)"}));

  app.Run();
  EXPECT_FALSE(form.Showing());
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(app.minimized);
}

INSTANTIATE_TEST_SUITE_P(Windows, UnsupportedStart,
                         ::testing::Values(kPlatforms[0], kPlatforms[4], kPlatforms[5],
                                           kPlatforms[9], kPlatforms[11]),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SupportedStart, FormCreateGoesOnWithoutAMessage) {
  // Each row gets its own system, application and form, so no events or state carry over.
  for (const Platform& p : {kPlatforms[1], kPlatforms[6], kPlatforms[8]}) {
    SCOPED_TRACE(p.name);
    FakeOs os;
    FakeApp app;
    os.SetVersion(p.platformId, p.major, p.minor);
    Tfrmnocturo form(app, os);
    app.CreateForm(form);
    EXPECT_FALSE(app.Terminated());
    EXPECT_TRUE(form.SysOK);
    EXPECT_EQ(form.OSType, p.osType);
    // rfind with position 0 matches only at the start of the string, so this rejects message boxes
    // but tolerates other events.
    for (const std::string& e : app.events) EXPECT_EQ(e.rfind("ShowMessage", 0), std::string::npos);
  }
}

}  // namespace
}  // namespace nocturo
