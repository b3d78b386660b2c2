#pragma once

#include "app/Config.h"

#include <iosfwd>

namespace app
{
// The lock file in the documents folder that keeps a second copy of the game from running
// on the same folder.
inline constexpr const char* LOCK_FILE = "quillomat.lock";

// The headless run: a fresh engine for this command line, the platform's settings, then the
// script played by the Driver. Returns the process's exit status (0, 1 when the game cannot
// be prepared or another copy runs on the same documents folder, 2 at a bad script line,
// 128 + the signal when SIGINT, SIGTERM or SIGHUP stopped it). Leaves no module loaded and no engine
// current, so tests may call it again in the same process.
int RunHeadless(const Config& config, std::istream& script, std::ostream& out, std::ostream& err);
// The same on a script read from a descriptor (a file, standard input, a pipe, a FIFO), whose
// every wait a stop signal ends. The descriptor stays the caller's.
int RunHeadless(const Config& config, int scriptFd, std::ostream& out, std::ostream& err);

// The window: start-up, the start event and the real-time loop until the window closes.
// Returns 1 with a message when there is no display to open a window on (or it went away while
// the game started: video is started once, and never falls back to a driver that draws
// nowhere). SIGINT, SIGTERM and SIGHUP close the window as its close button does.
int RunWindow(const Config& config, std::ostream& err);
} // namespace app
