/*
 * Counts the app's launches in an SQLite record and, once its conditions hold, asks the user for a
 * rating. Init subscribes to app events: Start loads the record and begins a delay, after which
 * the use count rises and the alert may appear; Suspend writes the record back. In between, the
 * record lives in memory, so counts and answers reach the disk at a suspend. If the database
 * cannot be opened, counting goes on but no prompt is shown.
 */
#include "game/libs/RateHelper.h"

#include "game/online/AnalyticsHelper.h"
#include "game/save/Settings.h"

#include "services/LocalDatabase.h"
#include "services/Services.h"

#include "engine/system/Engine.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <system_error>

#include <sqlite3.h>

namespace game
{
QUILLO_SINGLETON_IMPL(RateHelper)

namespace
{
// The statements name every column, and the schema check lets no table of another shape
// through, so nothing is read or written at the wrong places.
const services::LocalDatabase::Schema& Schema()
{
    // The version column is declared without a type, so SQLite stores the value it is given
    // without converting it.
    static const services::LocalDatabase::Schema schema{
        RateHelper::DATABASE,
        {},
        {{RateHelper::TABLE, "CREATE TABLE NSUserDefaults ("
                             "id INTEGER PRIMARY KEY, "
                             "kMorvanelFirstUseDate INTEGER, "
                             "kMorvanelUseCount INTEGER, "
                             "kMorvanelSignificantEventCount INTEGER, "
                             "kMorvanelCurrentVersion, "
                             "kMorvanelRatedCurrentVersion INTEGER, "
                             "kMorvanelDeclinedToRate INTEGER, "
                             "kMorvanelReminderRequestDate INTEGER)"}},
        RateHelper::MAX_DATABASE_BYTES,
    };
    return schema;
}
// The comparison id = 1 yields 1 or 0, so ids 0, 1 and 5 come back as 1, 0, 5, and reading just
// the first row is enough.
constexpr const char* SELECT_ROWS = "SELECT id, kMorvanelFirstUseDate, kMorvanelUseCount, "
                                    "kMorvanelSignificantEventCount, kMorvanelCurrentVersion, "
                                    "kMorvanelRatedCurrentVersion, kMorvanelDeclinedToRate, "
                                    "kMorvanelReminderRequestDate FROM NSUserDefaults "
                                    // The row this program writes first: a table that also holds
                                    // a row of a lower id would otherwise hide every count.
                                    "ORDER BY id = 1 DESC, id";
// Replacing on the primary key lets one statement serve both the first write and every later one.
constexpr const char* REPLACE_ROW = "INSERT OR REPLACE INTO NSUserDefaults (id, kMorvanelFirstUseDate, "
                                    "kMorvanelUseCount, kMorvanelSignificantEventCount, "
                                    "kMorvanelCurrentVersion, kMorvanelRatedCurrentVersion, "
                                    "kMorvanelDeclinedToRate, kMorvanelReminderRequestDate) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";

// One open of the database through the checks of LocalDatabase, closed when it goes.
class Database
{
  public:
    // A failed open leaves the handle null and keeps the reason, so users of this class test
    // Handle() instead of catching anything.
    Database(const std::filesystem::path& file, bool create)
    {
        auto opened = services::LocalDatabase::Open(file, Schema(), create);
        if (opened)
            mDb = *opened;
        else
            mError = opened.Message();
    }
    // sqlite3_close accepts null, but it refuses to close while a statement is still open. A
    // Statement must therefore be declared after its Database, so that it is destroyed first.
    ~Database() { sqlite3_close(mDb); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* Handle() const { return mDb; }
    // With an open handle this is SQLite's latest message; without one it is the reason the open
    // failed.
    std::string Error() const { return mDb ? sqlite3_errmsg(mDb) : mError; }

  private:
    std::string mError;
    sqlite3* mDb = nullptr;
};

// One prepared statement, finalised when it goes.
class Statement
{
  public:
    // A null database or SQL that does not compile leaves the statement null. Step then answers
    // SQLITE_ERROR, so a caller can go straight from opening to stepping and check once.
    Statement(const Database& db, const char* sql)
    {
        if (db.Handle() && sqlite3_prepare_v2(db.Handle(), sql, -1, &mStatement, nullptr) != SQLITE_OK)
        {
            sqlite3_finalize(mStatement);
            mStatement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(mStatement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* Handle() const { return mStatement; }
    int Step() { return mStatement ? sqlite3_step(mStatement) : SQLITE_ERROR; }

  private:
    sqlite3_stmt* mStatement = nullptr;
};

std::string ColumnText(sqlite3_stmt* statement, int column)
{
    // SQL NULL comes back as a null pointer and becomes an empty string. The byte count is asked
    // for after the text, so that it measures the UTF-8 form just fetched.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

int64_t Now()
{
    return RateHelper::ClampDate(engine::Current().GetClock().TimeSeconds());
}
} // namespace

RateHelper::RateHelper() = default;

// The subscription and alert ids mean something only to the engine that issued them, so nothing is
// cancelled when a different one is current.
RateHelper::~RateHelper()
{
    // Tests may drop the engine first; its timers and listeners went with it.
    if (!engine::HasCurrent() || &engine::Current() != mEngine)
        return;
    mDelay.Cancel();
    if (mSubscription != 0)
        mEngine->GetAppEvents().Unsubscribe(mSubscription);
    if (mAlert)
        mEngine->GetAlerts().Cancel(*mAlert);
}

std::string RateHelper::Message()
{
    return std::string("If you enjoy using ") + APPLICATION_NAME +
           ", would you mind taking a moment to rate it? It won't take more than a minute. Thanks for your "
           "support!";
}

void RateHelper::Init()
{
    // A second Init keeps the first subscription; otherwise one Start event would launch twice.
    if (mSubscription != 0)
        return;
    mEngine = &engine::Current();
    mSubscription = mEngine->GetAppEvents().Subscribe(mLife.Bind(
        [this](engine::AppEvent event)
        {
            if (event == engine::AppEvent::Start)
                appLaunched(true);
            else if (event == engine::AppEvent::Suspend)
                appWillResignActive();
        }));
}

std::filesystem::path RateHelper::DatabaseFile() const
{
    return engine::Current().GetFiles().Document(DATABASE);
}

// Opens the database just to create or check the table. The connection closes on return, and
// reading and writing each open their own.
engine::Status RateHelper::CreateTable()
{
    const auto file = DatabaseFile();
    // A directory that cannot be made is not reported here, because opening the file inside it
    // fails next and supplies the reason.
    std::error_code ec;
    if (!file.empty())
        std::filesystem::create_directories(file.parent_path(), ec);
    Database db(file, true);
    if (db.Handle())
        return {};
    return engine::Error{"the rating record " + file.string() + " cannot be opened or created (" +
                         db.Error() + ")"};
}

// An empty result covers a failed open, a failed query and an empty table alike; appLaunched
// starts a fresh record for each of them.
std::optional<RateHelper::Record> RateHelper::ReadFirstRow()
{
    // Without SQLITE_OPEN_CREATE: the table step made the file, and reading must not make an
    // empty one if it has gone since.
    Database db(DatabaseFile(), false);
    Statement select(db, SELECT_ROWS);
    if (select.Step() != SQLITE_ROW)
        return std::nullopt;
    auto* s = select.Handle();
    Record record;
    record.id = sqlite3_column_int64(s, 0);
    record.kMorvanelFirstUseDate = sqlite3_column_int64(s, 1);
    record.kMorvanelUseCount = sqlite3_column_int64(s, 2);
    record.kMorvanelSignificantEventCount = sqlite3_column_int64(s, 3);
    record.kMorvanelCurrentVersion = ColumnText(s, 4);
    record.kMorvanelRatedCurrentVersion = sqlite3_column_int64(s, 5);
    record.kMorvanelDeclinedToRate = sqlite3_column_int64(s, 6);
    record.kMorvanelReminderRequestDate = sqlite3_column_int64(s, 7);
    // SQLite reads a NULL number as 0, and stored values may lie outside the expected range, so
    // the limits are applied before anything computes with them.
    return Clamped(record);
}

// Opens without creating, so if the file has gone the statement is null and the write is silently
// skipped.
void RateHelper::WriteRecord()
{
    Database db(DatabaseFile(), false);
    Statement replace(db, REPLACE_ROW);
    auto* s = replace.Handle();
    if (!s)
        return;
    // Only ever the row with id 1, whatever id the row read at the start had.
    sqlite3_bind_int64(s, 1, 1);
    sqlite3_bind_int64(s, 2, mRecord.kMorvanelFirstUseDate);
    sqlite3_bind_int64(s, 3, mRecord.kMorvanelUseCount);
    sqlite3_bind_int64(s, 4, mRecord.kMorvanelSignificantEventCount);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the binding does not depend
    // on how long the string lives.
    sqlite3_bind_text(s, 5, mRecord.kMorvanelCurrentVersion.c_str(),
                      static_cast<int>(mRecord.kMorvanelCurrentVersion.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 6, mRecord.kMorvanelRatedCurrentVersion);
    sqlite3_bind_int64(s, 7, mRecord.kMorvanelDeclinedToRate);
    sqlite3_bind_int64(s, 8, mRecord.kMorvanelReminderRequestDate);
    // A failed write leaves the last written record; the next suspend tries again.
    replace.Step();
}

// The table step must come before the read, which never creates the file. A suspend that arrives
// before the delay ends stores the record without this launch counted.
void RateHelper::appLaunched(bool canPromptForRating)
{
    mEngine = &engine::Current();
    const engine::Status table = CreateTable();
    mDatabaseUsable = table.IsOk();
    if (!table)
        std::cerr << "quillomat: " << table.Message() << "; the game will not ask for a rating in this run\n";
    if (auto row = mDatabaseUsable ? ReadFirstRow() : std::nullopt)
        mRecord = std::move(*row);
    else
    {
        // With no stored row, the waiting period before a prompt starts today.
        mRecord = Record{};
        mRecord.kMorvanelFirstUseDate = Now();
    }
    // Set only once mRecord holds real data, because appWillResignActive takes it as leave to
    // write.
    mLaunched = true;

    // Drops a delay still running from an earlier launch, which would otherwise count a second
    // use.
    mDelay.Cancel();
    mDelay = mEngine->GetTimers().After(
        DELAY_MS, mLife.Bind([this, canPromptForRating] { IncrementAndRate(canPromptForRating); }));
}

void RateHelper::IncrementAndRate(bool canPromptForRating)
{
    // A date of 0 stands for none recorded. Left as it is, the time since first use would span
    // decades and the waiting period would count as over.
    if (mRecord.kMorvanelFirstUseDate == 0)
        mRecord.kMorvanelFirstUseDate = Now();
    // The count stays at MAX_COUNT once it gets there, the same ceiling that Clamped applies on
    // reading.
    mRecord.kMorvanelUseCount = std::min(mRecord.kMorvanelUseCount + 1, MAX_COUNT);
    if (canPromptForRating && mDatabaseUsable && RatingConditionsHaveBeenMet(Now()))
        ShowRatingAlert();
}

// Every condition must hold. The count tests are strict, so an event threshold of -1 passes with 0
// events, and the use count already includes this launch. A clock set back before the first use
// makes the difference negative, which blocks the prompt until the clock catches up. A reminder
// date of 0 means no reminder was asked for, and the time since then is counted from 1970.
bool RateHelper::RatingConditionsHaveBeenMet(int64_t now) const
{
    // Rounded rather than truncated, so a product that lands just below a whole second does not
    // lose that second.
    const auto daysUntilPrompt = static_cast<int64_t>(std::llround(DAYS_UNTIL_PROMPT * DAY_SECONDS));
    const auto timeBeforeReminding = static_cast<int64_t>(std::llround(TIME_BEFORE_REMINDING * DAY_SECONDS));
    return now - mRecord.kMorvanelFirstUseDate >= daysUntilPrompt &&
           mRecord.kMorvanelUseCount > USES_UNTIL_PROMPT &&
           mRecord.kMorvanelSignificantEventCount > SIG_EVENTS_UNTIL_PROMPT &&
           mRecord.kMorvanelDeclinedToRate != 1 && mRecord.kMorvanelRatedCurrentVersion != 1 &&
           now - mRecord.kMorvanelReminderRequestDate >= timeBeforeReminding;
}

void RateHelper::ShowRatingAlert()
{
    if (mPromptShown)
        return; // at most one prompt a run
    mPromptShown = true;
    if (AnalyticsHelper::IsLoaded())
        AnalyticsHelper::Get().Event(AnalyticsHelper::RATE_IMPRESSION);
    // The order of the buttons fixes the numbers that OnAnswer switches on: 1 rates, 2 declines, 3
    // asks to be reminded. Change both together.
    mAlert = mEngine->GetAlerts().Show(TITLE, Message(), {BUTTON_RATE, BUTTON_DECLINE, BUTTON_REMIND},
                                       mLife.Bind([this](int button) { OnAnswer(button); }));
}

void RateHelper::OnAnswer(int button)
{
    // The alert is over once it is answered, so its id is dropped before a suspend or the
    // destructor could try to cancel it.
    mAlert.reset();
    switch (button)
    {
    case 1:
        if (AnalyticsHelper::IsLoaded())
            AnalyticsHelper::Get().Event(AnalyticsHelper::RATE_POST);
        // Set before the store page is tried, so the user counts as having rated even when no page
        // can be opened.
        mRecord.kMorvanelRatedCurrentVersion = 1;
        if (const auto address = StorePageAddress();
            address && services::HasCurrent() && services::Current().store)
            services::Current().store->OpenPage(*address);
        break;
    case 2:
        mRecord.kMorvanelDeclinedToRate = 1;
        break;
    case 3:
        // Restarts the reminder wait from this moment; the other conditions are left as they were.
        mRecord.kMorvanelReminderRequestDate = Now();
        break;
    default:
        // The record stays unchanged, so a later run may ask again.
        break; // closed without an answer
    }
}

void RateHelper::appWillResignActive()
{
    // Before the record of this run was read there is nothing of this run to write, and
    // writing the empty record would wipe the stored one.
    if (mLaunched)
        WriteRecord();
    if (mAlert && mEngine)
    {
        // A copy keeps the id intact even if OnAnswer runs during the cancel and resets mAlert.
        const uint64_t alert = *mAlert;
        mEngine->GetAlerts().Cancel(alert);
    }
}

// Negative times become 0 and late ones MAX_DATE, which keeps the date differences in
// RatingConditionsHaveBeenMet within range.
int64_t RateHelper::ClampDate(int64_t seconds)
{
    return std::clamp<int64_t>(seconds, 0, MAX_DATE);
}

// A stored use count of -5 becomes 0, while an event count of -5 becomes -1. The rated and
// declined flags pass unchanged, since they are only compared with 1.
RateHelper::Record RateHelper::Clamped(Record record)
{
    const auto count = [](int64_t n) { return std::clamp<int64_t>(n, 0, MAX_COUNT); };
    record.kMorvanelFirstUseDate = ClampDate(record.kMorvanelFirstUseDate);
    record.kMorvanelReminderRequestDate = ClampDate(record.kMorvanelReminderRequestDate);
    record.kMorvanelUseCount = count(record.kMorvanelUseCount);
    // -1 ... MAX_COUNT: the prompt counts no significant events, so its threshold is -1.
    record.kMorvanelSignificantEventCount =
        std::clamp<int64_t>(record.kMorvanelSignificantEventCount, -1, MAX_COUNT);
    return record;
}

// Returns nothing when the store, the settings or a needed value is absent, so OnAnswer opens no
// page rather than an incomplete address.
std::optional<std::string> RateHelper::StorePageAddress()
{
    if (!services::HasCurrent() || !services::Current().store || !Settings::IsLoaded())
        return std::nullopt;
    const auto& settings = Settings::Get();
    switch (services::Current().store->TargetStore())
    {
    case engine::Store::Apple:
    {
        const auto host = settings.String("store.appStoreHost");
        const auto id = settings.String("store.appleId");
        if (host.empty() || id.empty())
            return std::nullopt;
        // This scheme opens the App Store app directly instead of a browser page, as the market
        // scheme below does for Google Play.
        return "itms-apps://" + host + "/app/" + id;
    }
    case engine::Store::Google:
    {
        const auto package = settings.String("store.googlePackage");
        if (package.empty())
            return std::nullopt;
        return "market://details?id=" + package;
    }
    case engine::Store::None:
        break;
    }
    return std::nullopt;
}
} // namespace game
