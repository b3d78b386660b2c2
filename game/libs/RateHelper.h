#pragma once

#include "game/core/Singleton.h"

#include "engine/core/Handle.h"
#include "engine/core/Liveness.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine
{
class Runtime;
}

namespace game
{
// Asks the player to rate the game in the store, from the fourth counted start on, one
// second after the start, until the player agrees or declines. The prompt keeps its own
// record: one row of table "NSUserDefaults" in the SQLite database "dataBase.db" of the
// documents folder, read at the application-start event and written at every move to the
// background. The database is opened and closed around each statement; its results are
// ignored, except that a database that cannot be opened or created at all means no prompt
// in this run. It is opened through services::LocalDatabase: a link or odd file at the name,
// a damaged file or one with another schema is moved aside and a fresh one is made.
class RateHelper
{
    QUILLO_SINGLETON(RateHelper)
  public:
    static constexpr const char* DATABASE = "dataBase.db";
    static constexpr const char* TABLE = "NSUserDefaults";
    // The database with its journal is a few pages; a larger one is damage.
    static constexpr uint64_t MAX_DATABASE_BYTES = 1024 * 1024;

    static constexpr const char* APPLICATION_NAME = "Quillomat";
    static constexpr const char* TITLE = "Rate";
    static constexpr const char* BUTTON_RATE = "Yes - I Love It";
    static constexpr const char* BUTTON_DECLINE = "No, Thanks";
    static constexpr const char* BUTTON_REMIND = "Remind Me Later";
    static constexpr double DAYS_UNTIL_PROMPT = 0;
    static constexpr int64_t USES_UNTIL_PROMPT = 3;
    static constexpr int64_t SIG_EVENTS_UNTIL_PROMPT = -1;
    static constexpr double TIME_BEFORE_REMINDING = 0.01; // days
    static constexpr double DELAY_MS = 1000;
    static constexpr double DAY_SECONDS = 86400;

    // The state record, one field per column of the table, in the table's order.
    struct Record
    {
        int64_t id = 1;
        int64_t kMorvanelFirstUseDate = 0; // s since the Unix epoch
        int64_t kMorvanelUseCount = 0;
        int64_t kMorvanelSignificantEventCount = 0;
        std::string kMorvanelCurrentVersion;
        int64_t kMorvanelRatedCurrentVersion = 0;
        int64_t kMorvanelDeclinedToRate = 0;
        int64_t kMorvanelReminderRequestDate = 0; // s since the Unix epoch; 0 for never
    };

    // Numbers of the row are clamped into these before any arithmetic: counts into
    // 0 ... MAX_COUNT, dates (s since the epoch) into 0 ... MAX_DATE (the end of year 9999).
    static constexpr int64_t MAX_COUNT = 2147483647;
    static constexpr int64_t MAX_DATE = 253402300799;
    static int64_t ClampDate(int64_t seconds);
    static Record Clamped(Record record);

    RateHelper();
    ~RateHelper();

    // "If you enjoy using Quillomat, would you mind ...".
    static std::string Message();

    // Listens for the application's events: the start event calls appLaunched(true), the
    // suspend event appWillResignActive(); resume and exit do nothing.
    void Init();
    // Reads the record (or makes a new one in memory) and, DELAY_MS later, counts the start
    // and prompts when `canPromptForRating` and every prompt condition hold.
    void appLaunched(bool canPromptForRating);
    // Writes the record as the row with id 1 and takes a prompt of this run off the screen.
    void appWillResignActive();

    const Record& State() const { return mRecord; }
    // The store page "Yes - I Love It" opens for the build's store; none for other stores.
    static std::optional<std::string> StorePageAddress();

  private:
    void IncrementAndRate(bool canPromptForRating);
    bool RatingConditionsHaveBeenMet(int64_t now) const;
    void ShowRatingAlert();
    void OnAnswer(int button);
    std::filesystem::path DatabaseFile() const;
    engine::Status CreateTable();
    std::optional<Record> ReadFirstRow();
    void WriteRecord();

    Record mRecord;
    // False when the database could not be opened or created in this run: no prompt.
    bool mDatabaseUsable = true;
    bool mLaunched = false;         // the record of this run has been read or made
    bool mPromptShown = false;      // at most one prompt a run
    std::optional<uint64_t> mAlert; // the prompt of this run while it is on screen
    engine::TimerHandle mDelay;
    engine::Runtime* mEngine = nullptr; // the engine of the subscription and the timer
    int mSubscription = 0;
    // Alert answers and the timer arrive later; they must not reach a helper that was replaced.
    engine::Liveness mLife;
};
} // namespace game
