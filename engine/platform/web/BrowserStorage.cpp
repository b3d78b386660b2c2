#include "engine/platform/web/BrowserStorage.h"

#include "engine/platform/SafeFile.h"

#include <emscripten.h>

// The page-side half is Module.quillomatStorage, defined by BrowserStorage.js.
// The block is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, quillomat_storage_flush, (int soon), {
    var storage = Module["quillomatStorage"];
    if (storage)
        storage.flush(soon !== 0);
});
// clang-format on

namespace engine
{
void BrowserStorage::Install()
{
    SafeFile::SetWriteListener([] { FlushSoon(); });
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
