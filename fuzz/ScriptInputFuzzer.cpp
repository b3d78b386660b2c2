// The driver's two readers of script lines, from a stream and from a descriptor, on the same
// bytes under a small line cap (the first byte picks it): both hand out the same lines and
// refusals in the same order, no line holds a line break or passes the cap, and both end.

#include "app/ScriptInput.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace
{
using Got = app::ScriptInput::Got;

std::vector<std::pair<Got, std::string>> Lines(app::ScriptInput& input, size_t cap)
{
    std::vector<std::pair<Got, std::string>> lines;
    std::string line;
    // A cap's worth of lines more than the bytes could hold means a reader that never ends.
    for (size_t guard = 0; guard < 1u << 20; ++guard)
    {
        const Got got = input.Next(line);
        fuzzsupport::Require(got != Got::Stopped, "no stop without a signal");
        if (got == Got::End)
            return lines;
        fuzzsupport::Require(line.size() <= cap, "a line stays under the cap");
        fuzzsupport::Require(line.find('\n') == std::string::npos, "a line holds no line break");
        lines.emplace_back(got, line);
        if (got == Got::TooLong)
            return lines; // the driver stops there
    }
    fuzzsupport::Require(false, "the reader ends");
    return lines;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path folder = fuzzsupport::ScratchFolder("quillo-fuzz-script");
    if (size == 0)
        return 0;
    const size_t cap = 1 + data[0] % 64;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::istringstream stream(text);
    app::StreamScript fromStream(stream, cap);
    const auto streamLines = Lines(fromStream, cap);

    const std::filesystem::path file = folder / "script.txt";
    if (FILE* out = std::fopen(file.c_str(), "wb"))
    {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    fuzzsupport::Require(fd >= 0, "the script file opens");
    app::DescriptorScript fromDescriptor(fd, -1, cap);
    const auto descriptorLines = Lines(fromDescriptor, cap);
    ::close(fd);
    fuzzsupport::Require(streamLines == descriptorLines, "both readers give the same lines");
    return 0;
}
