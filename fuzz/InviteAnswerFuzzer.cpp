// The invitation dialog's answer: any text at all from outside the program.
#include "game/online/InviteAnswer.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    const auto ids = game::ParseInviteAnswer(answer);
    // What the parser promises: bounded, digits only.
    if (ids.size() > game::MAX_INVITED_PER_ANSWER || (size > game::MAX_INVITE_ANSWER_BYTES && !ids.empty()))
        std::abort();
    for (const auto& id : ids)
    {
        if (id.empty() || id.size() > game::MAX_INVITE_ID_DIGITS)
            std::abort();
        for (char c : id)
            if (c < '0' || c > '9')
                std::abort();
    }
    return 0;
}
