// The save file as the game finds it at start-up: any bytes at all.
#include "FuzzSupport.h"
#include "SaveFileChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path docs = fuzzsupport::ScratchFolder("quillo-fuzz-save");
    fuzzsupport::Clear(docs);
    fuzzsupport::WriteFile(docs / game::GameDataHelper::DATAFILE, data, size);
    fuzzsupport::Engine engine(docs);
    fuzzsupport::CheckSaveFile(docs);
    return 0;
}
