#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine
{
// What happened, in order, for the headless driver's dump: each entry a JSON array whose
// first element names its kind. The window build records too; nothing there reads it.
class Journal
{
  public:
    void Add(nlohmann::json entry) { mEntries.push_back(std::move(entry)); }
    // Everything since the previous Drain, oldest first.
    nlohmann::json Drain();
    size_t Size() const { return mEntries.size(); }

  private:
    std::vector<nlohmann::json> mEntries;
};

// The per-application documents folder and the read-only asset folder.
class Files
{
  public:
    Files(std::filesystem::path documentsDir, std::filesystem::path assetDir);
    const std::filesystem::path& DocumentsDir() const { return mDocs; }
    const std::filesystem::path& AssetDir() const { return mAssets; }
    // A file of the documents folder. The name must be a plain relative name without ".."
    // components; anything else is refused (returns an empty path).
    std::filesystem::path Document(const std::string& name) const;
    std::filesystem::path Asset(const std::string& relative) const;

  private:
    std::filesystem::path mDocs, mAssets;
};

enum class Store
{
    None,
    Apple,
    Google,
};

// Facts about the device and the few things the program asks of it.
class Device
{
  public:
    Device(std::string model, std::string platform, int screenW, int screenH, Store store, bool headless);
    const std::string& Model() const { return mModel; }
    const std::string& PlatformName() const { return mPlatform; }
    int ScreenPixelWidth() const { return mW; }
    int ScreenPixelHeight() const { return mH; }
    Store TargetStore() const { return mStore; }
    void HideStatusBar() {} // desktop windows have none
    // Opens an address in the browser (window build: xdg-open, run without a shell; in the
    // page: a new tab); always recorded in the journal as ["url", address]. Only http,
    // https, mailto, market and itms-apps addresses are passed on.
    void OpenUrl(const std::string& url);
    // Whether OpenUrl passes this address on (its scheme is one of the allowed ones).
    static bool IsOpenableUrl(const std::string& url);
    // Where OpenUrl records; the engine sets its own journal.
    void SetJournal(Journal* journal) { mJournal = journal; }

  private:
    std::string mModel, mPlatform;
    int mW, mH;
    Store mStore;
    bool mHeadless;
    Journal* mJournal = nullptr;
};

enum class AppEvent
{
    Start,
    Suspend,
    Resume,
    Exit,
};

class AppEvents
{
  public:
    using Listener = std::function<void(AppEvent)>;
    // Listeners are called in the order they subscribed. Returns an id for Unsubscribe.
    int Subscribe(Listener listener);
    void Unsubscribe(int id);
    void Emit(AppEvent event);

  private:
    std::vector<std::pair<int, Listener>> mListeners;
    int mNextId = 1;
};

// Font names the program asks for, mapped to font files of the asset folder.
class Fonts
{
  public:
    void Register(const std::string& name, const std::filesystem::path& file);
    // Registers every entry of a JSON file {"Name":"file.otf", ...} relative to its folder;
    // fails, registering nothing, when the file cannot be read or is not such an object.
    Status RegisterFromFile(const std::filesystem::path& jsonFile);
    // The file for a name; the first registered font when the name is unknown.
    std::filesystem::path FileFor(const std::string& name) const;

  private:
    std::vector<std::pair<std::string, std::filesystem::path>> mFonts;
};
} // namespace engine
