#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

namespace app
{
// Where a driver script's lines come from, one at a time, each at most a cap long: a longer
// line is reported as soon as it passes the cap, so a line that never ends (/dev/zero) costs
// neither memory nor time.
class ScriptInput
{
  public:
    enum class Got
    {
        Line,    // `line` holds the next line, without its '\n'
        TooLong, // the next line is longer than the cap; `line` holds its first bytes
        End,     // nothing more (a final line without '\n' comes first as a Line)
        Stopped, // a stop signal came while waiting for input
    };
    explicit ScriptInput(size_t maxLine) : mMaxLine(maxLine) {}
    virtual ~ScriptInput() = default;
    virtual Got Next(std::string& line) = 0;

  protected:
    size_t mMaxLine;
};

// Lines from a stream (tests, in-process runs).
class StreamScript : public ScriptInput
{
  public:
    StreamScript(std::istream& in, size_t maxLine) : ScriptInput(maxLine), mIn(in) {}
    Got Next(std::string& line) override;

  private:
    std::istream& mIn;
};

// Lines from a descriptor (a file, a pipe, a FIFO, a terminal, standard input), waited for
// with poll beside `wakeFd` (see StopSignals::WakeFd; -1: none), so a stop signal ends every
// wait: for a FIFO's first writer, for the next line from a pipe. A FIFO with no writer yet
// is waited for, not taken for an empty script. The descriptor stays the caller's.
class DescriptorScript : public ScriptInput
{
  public:
    DescriptorScript(int fd, int wakeFd, size_t maxLine) : ScriptInput(maxLine), mFd(fd), mWakeFd(wakeFd) {}
    Got Next(std::string& line) override;

  private:
    int mFd;
    int mWakeFd;
    std::string mPending; // read but not yet handed out
    bool mEnded = false;
};
} // namespace app
