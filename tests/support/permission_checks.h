#pragma once

#ifndef _WIN32
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace tolvane::testing {

#ifdef _WIN32
// Windows keeps no permission bits (a folder marked read-only still takes new
// files): the tests that rest on them skip themselves there.
class PermissionChecksEnforced {
 public:
  PermissionChecksEnforced() = default;
  PermissionChecksEnforced(const PermissionChecksEnforced&) = delete;
  PermissionChecksEnforced& operator=(const PermissionChecksEnforced&) = delete;
  bool active() const { return false; }
};
#else

// Root passes every permission check, which would leave a test of a folder
// nobody may read without a point when the tests run as root. While this
// lives, the calling thread (only it: capabilities are a thread's own) meets
// the permission bits as an ordinary account does: root's overrides of them
// are dropped from its effective capabilities and given back at the end.
// For anyone else it changes nothing.
class PermissionChecksEnforced {
 public:
  PermissionChecksEnforced() {
    if (::geteuid() != 0) return;
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    dropped_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~PermissionChecksEnforced() {
    if (dropped_) (void)::syscall(SYS_capset, &header_, saved_);
  }
  PermissionChecksEnforced(const PermissionChecksEnforced&) = delete;
  PermissionChecksEnforced& operator=(const PermissionChecksEnforced&) = delete;

  // Whether permission bits now apply to this thread.
  bool active() const { return ::geteuid() != 0 || dropped_; }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
  bool dropped_ = false;
};
#endif

}  // namespace tolvane::testing
