/*
 * Builds the driver's one-line state dump by asking the engine, the hooks in DriverHooks, the
 * notification client and two files on disk for one JSON value each. DumpState calls the readers
 * in the fixed member order and appends each value as text. On the way, Text looks up a key order
 * for the member and Ordered copies the value into that order. A reader whose source is missing
 * gives null, so the member still appears. Nothing is cached between dumps, and the journal is
 * emptied by each one.
 */
#include "app/Dump.h"

#include "app/DriverHooks.h"
#include "app/NamedObjects.h"

#include "game/core/DeviceHelper.h"
#include "game/core/Helper.h"
#include "game/save/GameDataHelper.h"

#include "services/Services.h"

#include "engine/system/Engine.h"

#include <fstream>
#include <map>
#include <system_error>
#include <vector>

#include <sqlite3.h>

namespace app
{
namespace
{
// The order in which the driver's contract writes the members of an object (the modules
// build plain JSON objects, which keep their keys sorted). Keys not listed follow in their
// own order.
struct KeyOrder
{
    // Keys the object lacks are skipped, so one order serves objects with optional members.
    std::vector<std::string> keys;
    // Orders of nested objects, by key; for a list, of each of its objects.
    std::map<std::string, KeyOrder> nested;
};

// Copies a value recursively into a type that keeps insertion order, since the plain type sorts
// its keys. A null order leaves the keys of an object as they came, sorted.
nlohmann::ordered_json Ordered(const nlohmann::json& value, const KeyOrder* order)
{
    if (value.is_array())
    {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        // The list hands its own order to each item, which is how one entry under "notifications"
        // orders every notification.
        for (const auto& item : value)
            list.push_back(Ordered(item, order));
        return list;
    }
    // Scalars are copied type by type, with signed, unsigned and floating numbers kept apart so
    // that large values do not change on the way.
    switch (value.type())
    {
    case nlohmann::json::value_t::object:
        break;
    case nlohmann::json::value_t::boolean:
        return value.get<bool>();
    case nlohmann::json::value_t::number_integer:
        return value.get<int64_t>();
    case nlohmann::json::value_t::number_unsigned:
        return value.get<uint64_t>();
    case nlohmann::json::value_t::number_float:
        return value.get<double>();
    case nlohmann::json::value_t::string:
        // Copied as bytes: invalid UTF-8 is only replaced when the whole line is written.
        return value.get_ref<const std::string&>();
    default:
        return nullptr;
    }
    // A key's first insertion fixes its place, so the listed keys must go in before the rest.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    auto add = [&](const std::string& key)
    {
        const KeyOrder* inner = nullptr;
        if (order)
            if (auto it = order->nested.find(key); it != order->nested.end())
                inner = &it->second;
        // at() throws on a missing key, so add is called just for keys known to be in the value.
        object[key] = Ordered(value.at(key), inner);
    };
    if (order)
        for (const auto& key : order->keys)
            if (value.contains(key))
                add(key);
    // For "keyboard" the order lists focus and fullscreen. Those two are written first, then this
    // loop appends "ring", which is not listed.
    for (const auto& [key, item] : value.items())
        if (!object.contains(key))
            add(key);
    return object;
}

const std::map<std::string, KeyOrder>& MemberOrders()
{
    // Built on first use and kept until exit, so the pointers into it that Ordered passes down
    // stay valid. The outer keys must match the names DumpState gives to member.
    static const std::map<std::string, KeyOrder> orders = {
        {"device", {{"isApple", "isAndroid"}, {}}},
        {"menu", {{"wins", "best", "bar", "music", "sfx", "stats"}, {{"stats", {{"wins", "best"}, {}}}}}},
        {"game",
         {{"difficulty", "state", "size", "timer", "cards", "turn", "scores", "moves_left", "lines", "boxes",
           "hover", "highlight", "interactive", "indicator", "turn_stack", "cursor", "preview"},
          {{"indicator", {{"bar_x", "green_arrow", "red_arrow"}, {}}}}}},
        {"popups", {{"kind", "text", "highscore", "page"}, {}}},
        {"alert", {{"title", "message", "buttons"}, {}}},
        {"music", {{"playing", "remembered"}, {}}},
        {"notifications", {{"in_s", "text", "badge", "sound"}, {}}},
        {"rate",
         {{"id", "kMorvanelFirstUseDate", "kMorvanelUseCount", "kMorvanelSignificantEventCount",
           "kMorvanelCurrentVersion", "kMorvanelRatedCurrentVersion", "kMorvanelDeclinedToRate",
           "kMorvanelReminderRequestDate"},
          {}}},
        {"keyboard", {{"focus", "fullscreen"}, {{"focus", {{"name", "bounds"}, {}}}}}},
    };
    return orders;
}

// Text a module put in its member may come from anywhere (a save file, a player alias);
// invalid UTF-8 is replaced rather than allowed to throw out of the dump.
std::string Text(const std::string& member, const nlohmann::json& value)
{
    const auto& orders = MemberOrders();
    const auto it = orders.find(member);
    // Members without an entry, such as "save", go out with their keys sorted.
    if (it == orders.end())
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return Ordered(value, &it->second).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::json Hook(const std::string& name)
{
    const auto& members = DriverHooks::Get().members;
    auto it = members.find(name);
    // A removed entry and an empty function both read as null. Calling an empty std::function
    // would throw.
    if (it == members.end() || !it->second)
        return nullptr;
    return it->second();
}

nlohmann::json Device()
{
    // IsLoaded must be asked before Get, and the flags are reported only once the helper is
    // initialized.
    if (!game::DeviceHelper::IsLoaded() || !game::DeviceHelper::Get().IsInitialized())
        return nullptr;
    const auto& device = game::DeviceHelper::Get();
    return {{"isApple", device.isApple}, {"isAndroid", device.isAndroid}};
}

nlohmann::json Alert(engine::Engine& engine)
{
    const auto top = engine.GetAlerts().Top();
    if (!top)
        return nullptr;
    return {{"title", top->title}, {"message", top->message}, {"buttons", top->buttons}};
}

// The pointer is borrowed from the current services and may be null, so callers test it and do not
// keep it.
services::LocalNotificationClient* Notifications()
{
    return services::HasCurrent() ? services::Current().notifications.get() : nullptr;
}

// Null on a platform without a badge.
nlohmann::json Badge()
{
    const auto* client = Notifications();
    const auto badge = client ? client->Badge() : std::nullopt;
    return badge ? nlohmann::json(*badge) : nlohmann::json(nullptr);
}

// What is still to come, earliest first, each with the seconds left until it arrives.
nlohmann::json ScheduledNotifications(engine::Engine& engine)
{
    const auto* client = Notifications();
    if (!client)
        return nullptr;
    // Read once, so that the seconds left in all entries count from the same moment.
    const int64_t now = engine.GetClock().TimeSeconds();
    nlohmann::json list = nlohmann::json::array();
    for (const auto& pending : client->Pending())
    {
        // Saturated: a record may hold any time and the clock may read before 1970.
        int64_t in = 0;
        // Due at 1000 with the clock at 940 gives 60. A subtraction overflows only when the signs
        // differ, so the sign of the due time tells which end of the range to take.
        if (__builtin_sub_overflow(pending.dueSeconds, now, &in))
            in = pending.dueSeconds < 0 ? INT64_MIN : INT64_MAX;
        list.push_back({{"in_s", in},
                        {"text", pending.notification.alert},
                        {"badge", pending.notification.badge},
                        {"sound", pending.notification.sound}});
    }
    return list;
}

nlohmann::json Keyboard(engine::Engine& engine)
{
    // Stays null while no object has the focus; a focused object without a name still reports its
    // bounds, with a null name.
    nlohmann::json focus = nullptr;
    if (const engine::DisplayObject* focused = engine.GetFocusRing().Focused())
    {
        const engine::Bounds b = focused->ContentBounds();
        auto r = [](double v) { return game::Helper::Round(v, 1); };
        focus = {
            {"name", focused->Name().empty() ? nlohmann::json(nullptr) : nlohmann::json(focused->Name())},
            {"bounds", {r(b.left), r(b.top), r(b.width), r(b.height)}}};
    }
    return {{"focus", focus}, {"ring", engine.GetFocusRing().Shown()}, {"fullscreen", engine.IsFullscreen()}};
}

nlohmann::json Column(sqlite3_stmt* statement, int column)
{
    // The stored type is asked before any value is read, because SQLite's conversions can change
    // what it reports afterwards.
    switch (sqlite3_column_type(statement, column))
    {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(statement, column);
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_TEXT:
    {
        // The text is fetched before its byte count, so the count belongs to the UTF-8 form. The
        // bytes are copied because SQLite's pointer dies with the next step or finalize.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
    }
    default:
        return nullptr; // NULL, or a blob, which no record of this game holds
    }
}
} // namespace

nlohmann::json ReadSaveFile(const std::filesystem::path& file)
{
    // With an error code the file check reports failure as false instead of throwing.
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec))
        return nullptr;
    std::ifstream in(file);
    // Exceptions are off, so malformed or empty input gives a discarded value, which the next test
    // turns into null.
    nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return nullptr;
    return parsed;
}

nlohmann::json ReadRateRow(const std::filesystem::path& file)
{
    std::error_code ec;
    // symlink_status looks at the link itself, so a link to a regular file is refused here, before
    // SQLite is asked.
    if (file.empty() || !std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec)))
        return nullptr;
    sqlite3* db = nullptr;
    // Read-only and without SQLITE_OPEN_CREATE: looking must never make the file. Never
    // through a link, and with views and schema functions off, as the game opens it.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK)
    {
        // A failed open can still leave a handle to release; closing a null one does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // These switches are set before the statement is prepared, so they already hold when SQLite
    // compiles the query.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    nlohmann::json row = nullptr;
    sqlite3_stmt* statement = nullptr;
    const std::string sql = std::string("SELECT * FROM ") + RATE_TABLE + " LIMIT 1";
    // A missing table fails in prepare and an empty one gives no row in step; either way row stays
    // null.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
    {
        row = nlohmann::json::object();
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            row[sqlite3_column_name(statement, c)] = Column(statement, c);
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    // Finalizing null, after a failed prepare, does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return row;
}

std::string DumpState(engine::Engine& engine)
{
    const auto& content = engine.Content();
    const auto& files = engine.GetFiles();
    // The outer object is joined by hand, so the order of the calls below is the order of the
    // members in the line.
    std::string out = "{";
    auto member = [&out](const char* name, const nlohmann::json& value)
    {
        // A length of 1 means just the opening brace is there, so the first member gets no comma.
        if (out.size() > 1)
            out += ',';
        // The name is written without escaping, so it must hold no quotes, backslashes or control
        // characters.
        out += '"';
        out += name;
        out += "\":";
        out += Text(name, value);
    };
    member("t", game::Helper::Round(engine.GetClock().NowMs(), 1));
    member("content", {content.width, content.height});
    member("hd", content.hd);
    member("device", Device());
    member("scene", Hook("scene"));
    member("menu", Hook("menu"));
    member("game", Hook("game"));
    member("popups", Hook("popups"));
    member("alert", Alert(engine));
    member("buttons", NamedObjectBounds(engine.GetStage()));
    member("keyboard", Keyboard(engine));
    member("music", Hook("music"));
    member("badge", Badge());
    member("notifications", ScheduledNotifications(engine));
    member("save", ReadSaveFile(files.Document(game::GameDataHelper::DATAFILE)));
    member("rate", ReadRateRow(files.Document(RATE_DATABASE)));
    // Drained after the other members are read, so anything those reads put in the journal still
    // goes out in this line.
    nlohmann::json log = engine.GetJournal().Drain();
    member("log", log.is_array() ? log : nlohmann::json::array());
    return out + "}";
}
} // namespace app
