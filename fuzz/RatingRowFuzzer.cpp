// The rating record: a database built from the input (the row's eight values, each of any
// SQLite type, in a table spelled one of several ways the schema check takes, perhaps with
// an index and something odd at the journal's name; or the input's bytes as the whole
// file), then a start and a leave of the game.
#include "FuzzSupport.h"

#include "game/libs/RateHelper.h"

#include <sqlite3.h>

#include <cstring>
#include <string>

namespace
{
// Reads the input front to back; past its end every read gives zeros.
struct Input
{
    // Both fields move with each read: data is the next unread byte and size is the number of
    // bytes left.
    const uint8_t* data;
    size_t size;
    // The comma operator lowers size first and then yields the byte. At size 0 the pointer is
    // neither read nor moved, so an empty input is fine.
    uint8_t Byte() { return size ? (--size, *data++) : 0; }
    int64_t Int()
    {
        // The first byte read ends up highest: six zero bytes, then 1 and 2, give 258. Shifting an
        // unsigned value avoids signed overflow.
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v = v << 8 | Byte();
        return static_cast<int64_t>(v);
    }
    std::string Text()
    {
        // The length is 0 to 23, so a byte of 30 gives 6 characters. They are raw bytes, zeros and
        // broken UTF-8 included.
        const size_t n = Byte() % 24;
        std::string out;
        for (size_t i = 0; i < n; ++i)
            out += static_cast<char>(Byte());
        return out;
    }
};

// The table as the game makes it, and as other tools may spell the same table.
const char* const CREATES[] = {
    "CREATE TABLE NSUserDefaults (id INTEGER PRIMARY KEY, kMorvanelFirstUseDate INTEGER, "
    "kMorvanelUseCount INTEGER, kMorvanelSignificantEventCount INTEGER, kMorvanelCurrentVersion, "
    "kMorvanelRatedCurrentVersion INTEGER, kMorvanelDeclinedToRate INTEGER, "
    "kMorvanelReminderRequestDate INTEGER)",
    "create table nsuserdefaults (id integer primary key, kmorvanelfirstusedate integer, "
    "kmorvanelusecount integer, kmorvanelsignificanteventcount integer, kmorvanelcurrentversion, "
    "kmorvanelratedcurrentversion integer, kmorvaneldeclinedtorate integer, "
    "kmorvanelreminderrequestdate integer)",
    "CREATE TABLE \"NSUserDefaults\" (\n  \"id\" INTEGER  PRIMARY KEY,\n  [kMorvanelFirstUseDate] INTEGER, "
    "`kMorvanelUseCount` INTEGER, kMorvanelSignificantEventCount INTEGER, kMorvanelCurrentVersion, "
    "kMorvanelRatedCurrentVersion INTEGER, kMorvanelDeclinedToRate INTEGER, "
    "kMorvanelReminderRequestDate INTEGER\n)",
    // Not the same table: its id is not the row's own.
    "CREATE TABLE NSUserDefaults (id INT PRIMARY KEY, kMorvanelFirstUseDate INTEGER, "
    "kMorvanelUseCount INTEGER, kMorvanelSignificantEventCount INTEGER, kMorvanelCurrentVersion, "
    "kMorvanelRatedCurrentVersion INTEGER, kMorvanelDeclinedToRate INTEGER, "
    "kMorvanelReminderRequestDate INTEGER)",
};

void BuildRow(const std::filesystem::path& file, uint8_t form, Input in)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
    {
        sqlite3_close(db);
        return;
    }
    sqlite3_exec(db, CREATES[(form >> 1) % 4], nullptr, nullptr, nullptr);
    if (form & 8)
        sqlite3_exec(db,
                     (form & 16) ? "CREATE UNIQUE INDEX byCount ON NSUserDefaults (kMorvanelUseCount)"
                                 : "CREATE INDEX byCount ON NSUserDefaults (kMorvanelUseCount)",
                     nullptr, nullptr, nullptr);
    const int rows = 1 + in.Byte() % 3;
    for (int r = 0; r < rows; ++r)
    {
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT OR REPLACE INTO NSUserDefaults VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                           -1, &insert, nullptr);
        for (int column = 1; column <= 8; ++column)
        {
            switch (in.Byte() % 5)
            {
            case 0:
                sqlite3_bind_int64(insert, column, in.Int());
                break;
            case 1:
            {
                double d = 0;
                const int64_t bits = in.Int();
                std::memcpy(&d, &bits, sizeof d);
                sqlite3_bind_double(insert, column, d);
                break;
            }
            case 2:
            {
                const std::string text = in.Text();
                sqlite3_bind_text(insert, column, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
                break;
            }
            case 3:
            {
                const std::string blob = in.Text();
                sqlite3_bind_blob(insert, column, blob.data(), static_cast<int>(blob.size()),
                                  SQLITE_TRANSIENT);
                break;
            }
            default:
                sqlite3_bind_null(insert, column);
                break;
            }
        }
        sqlite3_step(insert);
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path docs = fuzzsupport::ScratchFolder("quillo-fuzz-rating");
    static const std::filesystem::path other = fuzzsupport::ScratchFolder("quillo-fuzz-rating-other");
    fuzzsupport::Clear(docs);
    fuzzsupport::Clear(other);
    const auto file = docs / game::RateHelper::DATABASE;
    // The first byte picks the form: an odd one makes the input the file itself; otherwise
    // it picks the table's spelling and whether an index (plain or unique) is added.
    const uint8_t form = size > 0 ? data[0] : 0;
    if (form % 2 == 1)
        fuzzsupport::WriteFile(file, data + 1, size - 1);
    else
        BuildRow(file, form, Input{size ? data + 1 : data, size ? size - 1 : 0});
    // Its two high bits plant something at the journal's name: a hard link to a file
    // elsewhere, a link to it, or a folder. None of it may ever be written.
    const auto precious = other / "precious";
    const uint8_t precious_bytes[] = {'k', 'e', 'e', 'p'};
    fuzzsupport::WriteFile(precious, precious_bytes, sizeof precious_bytes);
    std::filesystem::path journal = file;
    journal += "-journal";
    std::error_code ec;
    switch (form >> 6)
    {
    case 1:
        std::filesystem::create_hard_link(precious, journal, ec);
        break;
    case 2:
        std::filesystem::create_symlink(precious, journal, ec);
        break;
    case 3:
        std::filesystem::create_directory(journal, ec);
        break;
    default:
        break;
    }

    fuzzsupport::Engine engine(docs);
    game::RateHelper::Load();
    auto& rate = game::RateHelper::Get();
    rate.appLaunched(true);
    (*engine).Advance(1100);
    const auto& state = rate.State();
    using game::RateHelper;
    fuzzsupport::Require(state.kMorvanelUseCount >= 1 && state.kMorvanelUseCount <= RateHelper::MAX_COUNT,
                         "the use count is clamped and counted");
    for (const int64_t date : {state.kMorvanelFirstUseDate, state.kMorvanelReminderRequestDate})
        fuzzsupport::Require(date >= 0 && date <= RateHelper::MAX_DATE, "dates are clamped");
    rate.appWillResignActive();
    const int64_t uses = state.kMorvanelUseCount;
    game::RateHelper::Unload();

    // The next start reads back what this one wrote.
    game::RateHelper::Load();
    game::RateHelper::Get().appLaunched(false);
    fuzzsupport::Require(game::RateHelper::Get().State().kMorvanelUseCount == uses,
                         "the record survives the run");
    game::RateHelper::Unload();
    fuzzsupport::Require(std::filesystem::file_size(precious, ec) == sizeof precious_bytes,
                         "nothing is written through the journal's name");
    return 0;
}
