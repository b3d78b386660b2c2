#pragma once

namespace app
{
// SIGINT, SIGTERM and SIGHUP (a closed terminal) ask the run to stop through its normal
// teardown, for as long as this lives: the handler only notes the signal and writes a byte to
// a pipe, so every wait of the program can watch WakeFd() and end at once. Installed without
// SA_RESTART, so a blocking read is interrupted too. A signal the caller ignores stays
// ignored (a shell's background job ignores SIGINT, nohup SIGHUP). One at a time.
class StopSignals
{
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    static bool Requested();
    // The signal that came (0: none).
    static int Signal();
    // "SIGINT", "SIGTERM" or "SIGHUP".
    static const char* Name(int signal);
    // Readable from the first stop signal on (never drained); -1 without a live StopSignals.
    static int WakeFd();
};
} // namespace app
