#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace services
{
// Opens an SQLite database the program keeps in its documents folder, which is outside
// input like every file there. The database is opened only as a regular file at its own name
// (SQLITE_OPEN_NOFOLLOW, and a link, a directory or a device there is damage), with triggers
// and views switched off and the schema untrusted, so nothing another program stored in the
// file runs in this one. Whatever stands at a journal's name ("-journal", "-wal", "-shm")
// that is not a regular file with one name (a link, a directory, a hard link to another
// file) is moved aside first, with a line on stderr, since SQLite would write through it.
// The database with its journals must be no larger than the schema's cap. Before use it must
// pass SQLite's quick check and hold no schema object but the program's own tables, each with
// the columns the program makes (names, declared types, NOT NULL and primary key, compared as
// SQLite does, without case, so another spelling of the same table passes), their automatic
// indexes and plain indexes added to them (neither unique nor partial); a database that fails
// is damage. A damaged database is renamed aside with its journal files ("<file>.damaged",
// "-2", ...), one line on stderr says so, and a fresh one is made.
class LocalDatabase
{
  public:
    struct Table
    {
        std::string name;
        std::string create; // "CREATE TABLE name (...)", as SQLite keeps it in its schema
    };
    struct Schema
    {
        std::string name;                 // for messages, e.g. "dataBase.db"
        std::vector<std::string> pragmas; // run at every open, before the tables are made
        std::vector<Table> tables;        // made when missing
        uint64_t maxBytes = 0;            // the database with its journals; larger is damage (0: none)
    };

    // The open database (the caller closes it with sqlite3_close). `create`: make the file
    // when it is missing; without it a missing file fails.
    static engine::Result<sqlite3*> Open(const std::filesystem::path& file, const Schema& schema, bool create,
                                         int busyTimeoutMs = 200);

    // The checks alone on an open database: fails with why it is damaged.
    static engine::Status Check(sqlite3* db, const Schema& schema);

  private:
    // One try at opening: the database, or why not and whether the file itself is at fault
    // (damage, to be moved aside) or not (locked by another copy, a folder that cannot be
    // written to).
    struct Attempt
    {
        engine::Result<sqlite3*> db;
        bool damaged = false;
    };
    static Attempt Damaged(std::string why);
    static Attempt Failed(std::string why);
    static Attempt TryOpen(const std::filesystem::path& file, const Schema& schema, bool create,
                           int busyTimeoutMs);
};
} // namespace services
