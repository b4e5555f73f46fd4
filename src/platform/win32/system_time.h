// The program's SystemTime and the system's SYSTEMTIME hold the same eight
// fields in the same order.
#pragma once

#include <windows.h>

#include "core/datetime.h"

namespace nocturo::win32 {

inline SYSTEMTIME ToSYSTEMTIME(const SystemTime& st) {
  return SYSTEMTIME{st.wYear, st.wMonth,  st.wDayOfWeek, st.wDay,
                    st.wHour, st.wMinute, st.wSecond,    st.wMilliseconds};
}

inline SystemTime FromSYSTEMTIME(const SYSTEMTIME& s) {
  return SystemTime{s.wYear, s.wMonth,  s.wDayOfWeek, s.wDay,
                    s.wHour, s.wMinute, s.wSecond,    s.wMilliseconds};
}

}  // namespace nocturo::win32
