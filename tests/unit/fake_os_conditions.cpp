// The fake's readings for the conditions besides the moment.
#include "fake_os.h"

namespace nocturo::testing {

bool FakeOs::GetSystemPowerStatus(PowerStatus& status) {
  calls.push_back("GetSystemPowerStatus()");
  if (!powerStatusOk) return false;
  status = powerStatus;
  return true;
}

std::vector<ProgramWindow> FakeOs::ProgramWindows() {
  calls.push_back("ProgramWindows()");
  return programWindows;
}

}  // namespace nocturo::testing
