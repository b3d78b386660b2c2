/*
 * Turns stop signals into process-wide state that other code can poll or wait on. The constructor
 * opens a pipe, then installs the handler, which records the signal and writes to the pipe. The
 * destructor restores the old actions before it closes the pipe.
 */
#include "app/StopSignals.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace app
{
namespace
{
constexpr int SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t gStopSignal = 0;
volatile std::sig_atomic_t gWakeWrite = -1;
int gWakeRead = -1;
struct sigaction gOld[3] = {};

extern "C" void OnStopSignal(int signal)
{
    // Only a flag and a byte: the run finishes its current frame and ends through the normal
    // teardown, so every file is left whole.
    const int saved = errno;
    gStopSignal = signal;
    if (gWakeWrite >= 0)
    {
        const char c = 's';
        const ssize_t written = ::write(gWakeWrite, &c, 1);
        (void)written;
    }
    // The write may change errno, which the interrupted code may be about to read.
    errno = saved;
}
} // namespace

StopSignals::StopSignals()
{
    gStopSignal = 0;
    int fds[2] = {-1, -1};
    // Non-blocking, so a full pipe makes the handler's write fail instead of hanging. Without a
    // pipe, only the flag reports a signal.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0)
    {
        gWakeRead = fds[0];
        gWakeWrite = fds[1];
    }
    struct sigaction action = {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i)
    {
        sigaction(SIGNALS[i], &action, &gOld[i]);
        if (gOld[i].sa_handler == SIG_IGN)
            sigaction(SIGNALS[i], &gOld[i], nullptr);
    }
}

StopSignals::~StopSignals()
{
    // The handler goes first, so it cannot write to a descriptor number already closed and reused.
    for (int i = 0; i < 3; ++i)
        sigaction(SIGNALS[i], &gOld[i], nullptr);
    const int write = gWakeWrite;
    gWakeWrite = -1;
    if (write >= 0)
        ::close(write);
    if (gWakeRead >= 0)
        ::close(gWakeRead);
    gWakeRead = -1;
}

bool StopSignals::Requested()
{
    return gStopSignal != 0;
}

int StopSignals::Signal()
{
    // The destructor leaves the flag set, so the answer outlasts the object until the next
    // constructor clears it.
    return gStopSignal;
}

const char* StopSignals::Name(int signal)
{
    switch (signal)
    {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

int StopSignals::WakeFd()
{
    return gWakeRead;
}
} // namespace app
