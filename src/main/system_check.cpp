// Which Windows this is, and which power actions the machine allows.
#include "main/Untnocturo.h"

namespace nocturo {

void Tfrmnocturo::SystemCheck() {
  SysOK = false;
  OSType.clear();

  OsVersionInfo info;
  info.dwOSVersionInfoSize = kOsVersionInfoASize;
  if (os_.GetVersionExA(info)) {
    if (info.dwPlatformId == kVerPlatformWin32Nt) {
      OSType = "NT";
      SysOK = info.dwMajorVersion >= 5;
    } else if (info.dwPlatformId == kVerPlatformWin32Windows) {
      OSType = "9x";
      for (const Action& action : Actions())
        if (action.ntOnly) (this->*action.radio).SetEnabled(false);
      // Windows 98 and Me; 95 is 4.0.
      SysOK = info.dwMajorVersion >= 4 && info.dwMinorVersion >= 10;
    }
  }

  if (SysOK) {
    CanPowerOff = os_.IsPwrShutdownAllowed() != 0;
    CanSuspend = os_.IsPwrSuspendAllowed() != 0;
    CanHibernate = os_.IsPwrHibernateAllowed() != 0;
    // IsPwrSuspendAllowed speaks of S1 to S3 only, which a Modern Standby
    // machine does not have: its sleep is S0 low power idle, entered when
    // the display goes off. 9x keeps its own answer.
    if (OSType == "NT") {
      PowerCaps = os_.GetPwrCapabilities();
      SleepIsModernStandby = PowerCaps && PowerCaps->AoAc && !PowerCaps->SystemS3;
      if (SleepIsModernStandby) CanSuspend = true;
    }
  }
}

}  // namespace nocturo
