// A handle the port gave the program (a token, a snapshot, a timer, a
// process), closed through the port's CloseHandle when its owner goes,
// whichever way the scope is left: a return or an exception from a message
// box. Close() closes it earlier, where the moment of the close is part of
// the order of calls.
#pragma once

#include <utility>

#include "platform/os_port.h"

namespace nocturo {

class PortHandle final {
 public:
  // Owns `handle` unless it is null or the invalid value, which mean that
  // the call that gave it failed.
  PortHandle(OsPort& os, Handle handle) noexcept
      : os_(os), handle_(handle == kInvalidHandleValue ? kNullHandle : handle) {}
  PortHandle(const PortHandle&) = delete;
  PortHandle& operator=(const PortHandle&) = delete;
  ~PortHandle() { Close(); }

  Handle Get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != kNullHandle; }

  // Closes the handle held, if any, and owns `handle` instead.
  void Reset(Handle handle) {
    Close();
    handle_ = handle == kInvalidHandleValue ? kNullHandle : handle;
  }
  void Close() {
    if (handle_ != kNullHandle) os_.CloseHandle(std::exchange(handle_, kNullHandle));
  }
  // Hands the handle to a longer-lived owner, which closes it itself.
  Handle Release() noexcept { return std::exchange(handle_, kNullHandle); }

 private:
  OsPort& os_;
  Handle handle_;
};

}  // namespace nocturo
