#include "engine/platform/web/BrowserStorage.h"

#include "engine/platform/SafeFile.h"
#include "engine/platform/StorageHealth.h"

#include <emscripten.h>

#include <string>

// The page-side half is Module.quillomatStorage, defined by BrowserStorage.js.
// The blocks are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, quillomat_storage_flush, (int soon), {
    var storage = Module["quillomatStorage"];
    if (storage && storage.flush)
        storage.flush(soon !== 0);
});

EM_JS(int, quillomat_storage_pending, (), {
    var storage = Module["quillomatStorage"];
    return storage ? storage.unkept : 0;
});
// clang-format on

namespace
{
// The page's reasons (BrowserStorage.js) in words for the player.
std::string Sentence(int why)
{
    const std::string start = "Your progress will not be kept in this browser: ";
    switch (why)
    {
    case 1:
        return start + "it gives this page no storage.";
    case 2:
        return start + "it refuses this page storage.";
    case 3:
        return start + "its storage is full.";
    case 4:
        return start + "its storage does not answer.";
    default:
        return start + "what it stored cannot be read.";
    }
}

std::string gAnswer;
} // namespace

extern "C"
{
    // The page tells why its store stopped keeping writes (once the program runs).
    EMSCRIPTEN_KEEPALIVE void quillomat_storage_unkept(int why)
    {
        engine::StorageHealth::ReportUnkept(Sentence(why));
    }

    // What the program was told, "" when nothing (the page's test contract).
    EMSCRIPTEN_KEEPALIVE const char* quillomat_storage_reason()
    {
        gAnswer = engine::StorageHealth::Unkept() ? engine::StorageHealth::Reason() : "";
        return gAnswer.c_str();
    }
}

namespace engine
{
void BrowserStorage::Install()
{
    SafeFile::SetWriteListener([] { FlushSoon(); });
    // A store that failed before main ran (missing, refused, unread) said why already.
    if (const int why = quillomat_storage_pending())
        quillomat_storage_unkept(why);
}

void BrowserStorage::FlushSoon()
{
    quillomat_storage_flush(1);
}

void BrowserStorage::FlushNow()
{
    quillomat_storage_flush(0);
}
} // namespace engine
