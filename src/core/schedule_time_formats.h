// The pictures in which the time pickers show their value: the hour with 時
// and the minute with 分 for a time of day; 時間, 分 and 後 ("later") for a
// duration from now. HH is the two-digit hour of 0 to 23, mm the two-digit
// minute.
#pragma once

namespace nocturo {

inline constexpr const char* kTimeOfDayFormat = "HH時 mm分";
inline constexpr const char* kDurationFormat = "HH時間 mm分後";

}  // namespace nocturo
