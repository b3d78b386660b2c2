/*
 * Reads script lines of bounded length, either from a stream or from a descriptor that a second
 * descriptor can interrupt. Both readers strip the newline and return a last line that lacks one.
 */
#include "app/ScriptInput.h"

#include <cerrno>
#include <istream>

#include <poll.h>
#include <unistd.h>

namespace app
{
ScriptInput::Got StreamScript::Next(std::string& line)
{
    line.clear();
    std::streambuf* buffer = mIn.rdbuf();
    if (!buffer || !mIn.good())
        return Got::End;
    // Tells an empty line, which is a Line, from the end of input.
    bool any = false;
    for (;;)
    {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof())
        {
            mIn.setstate(std::ios::eofbit);
            return any ? Got::Line : Got::End;
        }
        any = true;
        if (c == '\n')
            return Got::Line;
        // With a limit of 3, "abc" passes, while the fourth character of "abcd" gives TooLong with
        // "abc" in line.
        if (line.size() >= mMaxLine)
            return Got::TooLong;
        line += static_cast<char>(c);
    }
}

ScriptInput::Got DescriptorScript::Next(std::string& line)
{
    line.clear();
    for (;;)
    {
        const size_t end = mPending.find('\n');
        if (end != std::string::npos && end <= mMaxLine)
        {
            line.assign(mPending, 0, end);
            mPending.erase(0, end + 1);
            return Got::Line;
        }
        // The text stays pending, so the next call reports TooLong again.
        if (mPending.size() > mMaxLine)
        {
            line.assign(mPending, 0, mMaxLine);
            return Got::TooLong;
        }
        if (mEnded)
        {
            if (mPending.empty())
                return Got::End;
            line.swap(mPending);
            mPending.clear();
            return Got::Line;
        }
        pollfd waits[2] = {{mFd, POLLIN, 0}, {mWakeFd, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0)
        {
            if (errno == EINTR || errno == EAGAIN)
                continue; // the wake descriptor says whether it was a stop
            mEnded = true;
            continue;
        }
        // A stop goes before new input, but whole lines already pending are returned first.
        if (waits[1].revents & POLLIN)
            return Got::Stopped;
        // A hang-up also sets revents, so read gets to see the end.
        if (waits[0].revents == 0)
            continue;
        char buffer[65536];
        const ssize_t n = ::read(mFd, buffer, sizeof buffer);
        if (n > 0)
            mPending.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
            mEnded = true;
    }
}
} // namespace app
