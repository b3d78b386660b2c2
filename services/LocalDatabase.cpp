#include "services/LocalDatabase.h"

#include "engine/platform/SafeFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <map>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>

namespace services
{
namespace
{
const char* const SIDE_FILES[] = {"-wal", "-shm", "-journal"};

std::filesystem::path SideFile(const std::filesystem::path& file, const char* suffix)
{
    std::filesystem::path side = file;
    side += suffix;
    return side;
}

// Whether something other than a regular file stands at `file` (a missing one is fine).
bool IsOdd(const std::filesystem::path& file)
{
    struct stat info = {};
    return ::lstat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

// The size of the regular file at `file`, 0 when there is none.
uint64_t SizeOf(const std::filesystem::path& file)
{
    struct stat info = {};
    return ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size)
                                                                      : 0;
}

// Whether what stands at a journal's name is not one SQLite may write: anything but a
// regular file, or one with another name elsewhere (a hard link), whose other name SQLite
// would overwrite.
bool IsOddSideFile(const std::filesystem::path& file)
{
    struct stat info = {};
    return ::lstat(file.c_str(), &info) == 0 && (!S_ISREG(info.st_mode) || info.st_nlink != 1);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A declared type as SQLite reads it: case and spaces do not matter.
std::string NormalType(const std::string& type)
{
    std::string out;
    for (char c : Lower(type))
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

bool IsDamage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool Exec(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        return false;
    // A pragma answers with a row; its value is not needed.
    int rc = sqlite3_step(statement);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

std::string Text(sqlite3_stmt* statement, int column)
{
    const auto* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// A table's columns as SQLite reports them: name, declared type, NOT NULL and place in the
// primary key, so that spelling, spacing and quoting in its CREATE text do not matter.
std::string Columns(sqlite3* db, const std::string& table)
{
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1)", -1, &info,
                           nullptr) != SQLITE_OK)
        return "?";
    sqlite3_bind_text(info, 1, table.c_str(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    std::string columns;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(info)) == SQLITE_ROW)
        columns += Lower(Text(info, 0)) + " " + NormalType(Text(info, 1)) + " " + Text(info, 2) + " " +
                   Text(info, 3) + "\n";
    sqlite3_finalize(info);
    return rc == SQLITE_DONE ? columns : "?";
}

// The columns of one of the program's tables as its CREATE text makes them, found once in a
// database in memory.
const std::string& ExpectedColumns(const LocalDatabase::Table& table)
{
    static std::map<std::string, std::string> made;
    auto found = made.find(table.create);
    if (found != made.end())
        return found->second;
    std::string columns = "?";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, table.create.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
        columns = Columns(db, table.name);
    sqlite3_close(db);
    return made.emplace(table.create, columns).first->second;
}

// Whether an index another program added only speeds up reads: not unique and not partial,
// so no write of this program can fail or lose a row for it.
bool IsPlainIndex(sqlite3* db, const std::string& table, const std::string& index)
{
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT \"unique\", partial FROM pragma_index_list(?1) WHERE name = ?2", -1,
                           &list, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(list, 1, table.c_str(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(list, 2, index.c_str(), static_cast<int>(index.size()), SQLITE_TRANSIENT);
    const bool plain = sqlite3_step(list) == SQLITE_ROW && sqlite3_column_int(list, 0) == 0 &&
                       sqlite3_column_int(list, 1) == 0;
    sqlite3_finalize(list);
    return plain;
}
} // namespace

engine::Status LocalDatabase::Check(sqlite3* db, const Schema& schema)
{
    // A file that is not a database, or one whose pages are damaged, fails here rather than
    // at some later write.
    {
        sqlite3_stmt* check = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(check);
        std::string verdict = rc == SQLITE_ROW ? Text(check, 0) : sqlite3_errmsg(db);
        sqlite3_finalize(check);
        if (rc != SQLITE_ROW || verdict != "ok")
            return engine::Error{"it fails the integrity check: " + verdict};
    }
    // Reading the schema table runs nothing stored in it.
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema", -1, &list, nullptr) !=
        SQLITE_OK)
        return engine::Error{std::string("its schema cannot be read: ") + sqlite3_errmsg(db)};
    std::string why;
    std::set<std::string> seen;
    int rc = SQLITE_ROW;
    while (why.empty() && (rc = sqlite3_step(list)) == SQLITE_ROW)
    {
        const std::string type = Text(list, 0), name = Text(list, 1), table = Text(list, 2);
        const bool hasSql = sqlite3_column_type(list, 3) != SQLITE_NULL;
        bool ours = false;
        bool shaped = true;
        for (const Table& t : schema.tables)
        {
            // Names are compared as SQLite compares them, without case.
            if (Lower(table) != Lower(t.name))
                continue;
            if (type == "table" && Lower(name) == Lower(t.name))
            {
                const std::string& expected = ExpectedColumns(t);
                shaped = expected != "?" && Columns(db, name) == expected;
                ours = shaped && seen.insert(Lower(name)).second;
            }
            // The index SQLite makes itself for a table's primary key or unique columns, or
            // one added to speed up reads.
            else if (type == "index" &&
                     ((!hasSql && Lower(name).rfind("sqlite_autoindex_" + Lower(t.name) + "_", 0) == 0) ||
                      (hasSql && IsPlainIndex(db, table, name))))
                ours = true;
        }
        if (!shaped)
            why = "its table \"" + name + "\" has other columns than this program makes";
        else if (!ours)
            why = "it holds a " + type + " \"" + name + "\" this program did not make";
    }
    if (why.empty() && rc != SQLITE_DONE)
        why = std::string("its schema cannot be read: ") + sqlite3_errmsg(db);
    sqlite3_finalize(list);
    if (!why.empty())
        return engine::Error{why};
    return {};
}

LocalDatabase::Attempt LocalDatabase::Damaged(std::string why)
{
    return Attempt{engine::Error{std::move(why)}, true};
}

LocalDatabase::Attempt LocalDatabase::Failed(std::string why)
{
    return Attempt{engine::Error{std::move(why)}, false};
}

LocalDatabase::Attempt LocalDatabase::TryOpen(const std::filesystem::path& file, const Schema& schema,
                                              bool create, int busyTimeoutMs)
{
    if (IsOdd(file))
        return Damaged(file.filename().string() + " is not a regular file");
    // SQLite writes a journal's name through whatever stands there: what it may not write
    // is moved aside before it opens the database, so no other file ever changes.
    uint64_t size = SizeOf(file);
    for (const char* suffix : SIDE_FILES)
    {
        const auto side = SideFile(file, suffix);
        if (IsOddSideFile(side))
        {
            const std::string aside = engine::SafeFile::MoveAside(side);
            std::cerr << "quillomat: " << side.filename().string()
                      << " is not a regular file of one name, which SQLite may write; "
                      << (aside.empty() ? "it could not be moved aside, so the database stays closed"
                                        : "it is kept as " + aside)
                      << std::endl;
            if (aside.empty() || IsOddSideFile(side))
                return Failed(side.filename().string() + " is not a regular file of one name");
        }
        size += SizeOf(side);
    }
    // The database with its journals, as SQLite reads them: a file far larger than any this
    // program writes would cost its size in memory to check and read.
    if (schema.maxBytes > 0 && size > schema.maxBytes)
        return Damaged("it is larger than " + std::to_string(schema.maxBytes) + " bytes");
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK)
    {
        std::string why = db ? sqlite3_errmsg(db) : "cannot open " + file.string();
        sqlite3_close(db);
        // A file that is there but does not open as a database is damage; a folder that
        // cannot be written to is not.
        std::error_code ec;
        return (IsDamage(rc) || rc == SQLITE_CANTOPEN) &&
                       std::filesystem::exists(std::filesystem::symlink_status(file, ec))
                   ? Damaged(std::move(why))
                   : Failed(std::move(why));
    }
    // Nothing stored in the file runs: no trigger fires, no view is read, and functions with
    // side effects are refused inside the schema; the schema itself cannot be rewritten.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Another copy of the game may hold a write lock for a moment; wait for it no longer
    // than this, so a frame never stalls noticeably.
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // No text or blob longer than the whole database may be: one value never costs more.
    if (schema.maxBytes > 0)
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH,
                      static_cast<int>(std::min<uint64_t>(schema.maxBytes, std::numeric_limits<int>::max())));

    if (const engine::Status checked = Check(db, schema); !checked)
    {
        const int code = sqlite3_errcode(db);
        sqlite3_close(db);
        // Locked by another copy is not damage.
        return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED ? Failed(checked.Message())
                                                                              : Damaged(checked.Message());
    }
    for (const std::string& pragma : schema.pragmas)
        Exec(db, pragma);
    for (const Table& table : schema.tables)
    {
        // The check above let only our own tables through; a missing one is made.
        const std::string create =
            "CREATE TABLE IF NOT EXISTS " + table.create.substr(sizeof "CREATE TABLE " - 1);
        if (!Exec(db, create))
        {
            std::string why = sqlite3_errmsg(db);
            const int code = sqlite3_errcode(db);
            sqlite3_close(db);
            return IsDamage(code) ? Damaged(std::move(why)) : Failed(std::move(why));
        }
    }
    return Attempt{db, false};
}

engine::Result<sqlite3*> LocalDatabase::Open(const std::filesystem::path& file, const Schema& schema,
                                             bool create, int busyTimeoutMs)
{
    if (file.empty())
        return engine::Error{"no documents folder"};
    Attempt attempt = TryOpen(file, schema, create, busyTimeoutMs);
    if (!attempt.db && attempt.damaged)
    {
        // A damaged database would fail every open for ever: keep it for whoever wants to look
        // at it, with the journal files that belong to it, and start a fresh one.
        std::error_code ec;
        const bool present = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
        const std::string dbAside = present ? engine::SafeFile::MoveAside(file) : std::string();
        std::string aside = dbAside; // named in the message
        bool moved = !present || !dbAside.empty();
        for (const char* suffix : SIDE_FILES)
        {
            const auto side = SideFile(file, suffix);
            if (!moved || !std::filesystem::exists(std::filesystem::symlink_status(side, ec)))
                continue;
            const auto target = file.parent_path() / (dbAside + suffix);
            if (dbAside.empty() || !engine::SafeFile::RenameNoReplace(side, target))
            {
                const std::string sideAside = engine::SafeFile::MoveAside(side);
                moved = !sideAside.empty();
                if (aside.empty())
                    aside = sideAside;
            }
        }
        if (!moved)
            aside.clear();
        std::cerr << "quillomat: " << (schema.name.empty() ? file.filename().string() : schema.name)
                  << " is damaged (" << attempt.db.Message() << "); "
                  << (aside.empty() ? "it could not be moved aside"
                                    : "it is kept as " + aside + " and a fresh one is made")
                  << std::endl;
        if (!aside.empty())
            attempt = TryOpen(file, schema, true, busyTimeoutMs);
    }
    return std::move(attempt.db);
}
} // namespace services
