#include "platform/win32/program_icons.h"

namespace nocturo::win32 {

namespace {
constexpr wchar_t kIconResource[] = L"MAINICON";
}  // namespace

HICON ProgramIcons::Load(int widthMetric, int heightMetric) const {
  // The image of the size asked for from the icon group, as the shell would
  // pick it, not a stretched copy of the first one.
  return static_cast<HICON>(LoadImageW(instance_, kIconResource, IMAGE_ICON,
                                       GetSystemMetrics(widthMetric),
                                       GetSystemMetrics(heightMetric), 0));
}

HICON ProgramIcons::Large() {
  if (!largeTried_) {
    largeTried_ = true;
    large_.Reset(Load(SM_CXICON, SM_CYICON));
  }
  return large_.Get();
}

HICON ProgramIcons::Small() {
  if (!smallTried_) {
    smallTried_ = true;
    small_.Reset(Load(SM_CXSMICON, SM_CYSMICON));
  }
  return small_.Get();
}

}  // namespace nocturo::win32
