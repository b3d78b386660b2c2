#include "services/LocalDatabase.h"

#include "engine/platform/SafeFile.h"

#include <sqlite3.h>

#include <cstdio>
#include <iostream>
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
        const std::string sql = Text(list, 3);
        bool ours = false;
        for (const Table& t : schema.tables)
        {
            if (type == "table" && name == t.name && sql == t.create)
                ours = seen.insert(name).second;
            // The index SQLite makes itself for a table's primary key or unique columns.
            else if (type == "index" && !hasSql && table == t.name &&
                     name.rfind("sqlite_autoindex_" + t.name + "_", 0) == 0)
                ours = true;
        }
        if (!ours)
            why = "it holds a " + type + " \"" + name + "\" this program did not make";
    }
    if (why.empty() && rc != SQLITE_DONE)
        why = std::string("its schema cannot be read: ") + sqlite3_errmsg(db);
    sqlite3_finalize(list);
    if (!why.empty())
        return engine::Error{why};
    return {};
}

LocalDatabase::Outcome LocalDatabase::TryOpen(const std::filesystem::path& file, const Schema& schema,
                                              bool create, int busyTimeoutMs, sqlite3** out, std::string& why)
{
    *out = nullptr;
    for (const auto& path :
         {file, SideFile(file, SIDE_FILES[0]), SideFile(file, SIDE_FILES[1]), SideFile(file, SIDE_FILES[2])})
        if (IsOdd(path))
        {
            why = path.filename().string() + " is not a regular file";
            return Outcome::Damaged;
        }
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK)
    {
        why = db ? sqlite3_errmsg(db) : "cannot open " + file.string();
        sqlite3_close(db);
        // A file that is there but does not open as a database is damage; a folder that
        // cannot be written to is not.
        std::error_code ec;
        return (IsDamage(rc) || rc == SQLITE_CANTOPEN) &&
                       std::filesystem::exists(std::filesystem::symlink_status(file, ec))
                   ? Outcome::Damaged
                   : Outcome::Failed;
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

    if (const engine::Status checked = Check(db, schema); !checked)
    {
        why = checked.Message();
        const int code = sqlite3_errcode(db);
        sqlite3_close(db);
        // Locked by another copy is not damage.
        return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED ? Outcome::Failed
                                                                              : Outcome::Damaged;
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
            why = sqlite3_errmsg(db);
            const int code = sqlite3_errcode(db);
            sqlite3_close(db);
            return IsDamage(code) ? Outcome::Damaged : Outcome::Failed;
        }
    }
    *out = db;
    return Outcome::Open;
}

engine::Result<sqlite3*> LocalDatabase::Open(const std::filesystem::path& file, const Schema& schema,
                                             bool create, int busyTimeoutMs)
{
    if (file.empty())
        return engine::Error{"no documents folder"};
    sqlite3* db = nullptr;
    std::string why;
    Outcome result = TryOpen(file, schema, create, busyTimeoutMs, &db, why);
    if (result == Outcome::Damaged)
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
                  << " is damaged (" << why << "); "
                  << (aside.empty() ? "it could not be moved aside"
                                    : "it is kept as " + aside + " and a fresh one is made")
                  << std::endl;
        if (!aside.empty())
            result = TryOpen(file, schema, true, busyTimeoutMs, &db, why);
    }
    if (result != Outcome::Open)
        return engine::Error{why};
    return db;
}
} // namespace services
