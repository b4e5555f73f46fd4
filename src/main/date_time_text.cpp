/*
 * Decodes a moment once for the port's date and time formatting; the midnight test ignores
 * milliseconds.
 */
#include "main/date_time_text.h"

namespace nocturo {

std::string DateTimeText(OsPort& os, TDateTime moment) {
  const SystemTime st = DecodeDateTime(moment);
  std::string text = os.GetDateFormatW(kDateShortDate, st);
  if (st.wHour != 0 || st.wMinute != 0 || st.wSecond != 0) text += " " + os.GetTimeFormatW(0, st);
  return text;
}

}  // namespace nocturo
