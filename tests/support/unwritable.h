#pragma once

// Permissions that bind as they bind a workstation's account. Tests may run as
// root, whom a file's or folder's permissions do not stop (CAP_DAC_OVERRIDE):
// these take that power away, from this thread for a scope, or from a program
// started, so that a read-only folder is read-only to the test too.

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace chemodesk::test {

class PermissionsBind {
public:
    PermissionsBind()
    {
        if (geteuid() != 0)
            return;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (syscall(SYS_capget, &header, saved_) != 0)
            return;
        __user_cap_data_struct bound[2] = {saved_[0], saved_[1]};
        bound[0].effective &= ~overrides();
        changed_ = syscall(SYS_capset, &header, bound) == 0;
    }
    ~PermissionsBind()
    {
        if (!changed_)
            return;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        syscall(SYS_capset, &header, saved_);
    }
    PermissionsBind(const PermissionsBind &) = delete;
    PermissionsBind &operator=(const PermissionsBind &) = delete;

    // False when running as root and the powers could not be set aside.
    bool holds() const { return geteuid() != 0 || changed_; }

    // For QProcess::setChildProcessModifier: the program started never has them.
    static void inChild()
    {
        prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
        prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
        prctl(PR_CAPBSET_DROP, CAP_FOWNER, 0, 0, 0);
    }

private:
    static unsigned overrides()
    {
        return (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    }
    __user_cap_data_struct saved_[2] = {};
    bool changed_ = false;
};

} // namespace chemodesk::test
