// powrprof.dll as a machine of another kind has it, for the tests under Wine,
// whose own powrprof answers as a 2005 desktop does. NOC_POWER_SHAPE names
// the machine:
//   s3         sleep (S3), no hibernation, no Modern Standby
//   aoac       Modern Standby (S0 low power idle) only
//   aoac+hib   Modern Standby and hibernation
// Every call is appended to "<this DLL's path>.calls", one line each, e.g.
// "SetSuspendState(0,1,0)". SetSuspendState does nothing and succeeds.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

HINSTANCE self;

// The shape's name, lower case; "s3" when unset.
void Shape(char* out, DWORD size) {
  const DWORD n = GetEnvironmentVariableA("NOC_POWER_SHAPE", out, size);
  if (n == 0 || n >= size) lstrcpyA(out, "s3");
}

bool Is(const char* name) {
  char shape[32];
  Shape(shape, sizeof shape);
  return lstrcmpA(shape, name) == 0;
}

void Record(const char* line) {
  wchar_t path[MAX_PATH + 8];
  const DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;
  lstrcpyW(path + n, L".calls");
  const HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line, lstrlenA(line), &written, nullptr);
  WriteFile(file, "\n", 1, &written, nullptr);
  CloseHandle(file);
}

bool Sleeps() { return Is("s3"); }
bool Hibernates() { return Is("aoac+hib"); }
bool ModernStandby() { return Is("aoac") || Is("aoac+hib"); }

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) self = instance;
  return TRUE;
}

extern "C" __declspec(dllexport) BOOLEAN WINAPI IsPwrShutdownAllowed() {
  Record("IsPwrShutdownAllowed()");
  return TRUE;
}

extern "C" __declspec(dllexport) BOOLEAN WINAPI IsPwrSuspendAllowed() {
  Record("IsPwrSuspendAllowed()");
  return Sleeps();
}

extern "C" __declspec(dllexport) BOOLEAN WINAPI IsPwrHibernateAllowed() {
  Record("IsPwrHibernateAllowed()");
  return Hibernates();
}

extern "C" __declspec(dllexport) BOOLEAN WINAPI GetPwrCapabilities(SYSTEM_POWER_CAPABILITIES* c) {
  Record("GetPwrCapabilities()");
  if (!c) return FALSE;
  std::memset(c, 0, sizeof *c);
  c->PowerButtonPresent = TRUE;
  c->SystemS3 = Sleeps();
  c->SystemS4 = Hibernates();
  c->HiberFilePresent = Hibernates();
  c->SystemS5 = TRUE;
  // The Windows SDK's AoAc, which mingw-w64's header still calls spare.
  c->spare2[2] = ModernStandby();
  return TRUE;
}

extern "C" __declspec(dllexport) BOOLEAN WINAPI
    SetSuspendState(BOOLEAN hibernate, BOOLEAN force, BOOLEAN wakeEventsOff) {
  char line[64];
  std::snprintf(line, sizeof line, "SetSuspendState(%d,%d,%d)", hibernate, force, wakeEventsOff);
  Record(line);
  return TRUE;
}
