/*
 * Backs the engine's platform services with state held in memory: a journal handed out as JSON,
 * paths joined to two base folders, device facts, a listener list and a font table. They work
 * separately except that Device::OpenUrl writes to the Journal given through SetJournal, before it
 * decides whether to launch anything. Lookups report trouble through an empty path or a fallback;
 * loading a font table returns a Status.
 */
#include "engine/platform/Platform.h"

#include "engine/platform/UrlLauncher.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace engine
{
nlohmann::json Journal::Drain()
{
    nlohmann::json out = nlohmann::json::array();
    for (auto& entry : mEntries)
        out.push_back(std::move(entry));
    // The loop has moved the entries' contents out but left the elements, which the next Drain
    // would hand out again.
    mEntries.clear();
    return out;
}

Files::Files(std::filesystem::path documentsDir, std::filesystem::path assetDir)
    : mDocs(std::move(documentsDir)), mAssets(std::move(assetDir))
{
}

std::filesystem::path Files::Document(const std::string& name) const
{
    // The name comes from the program, but it is still a path: an absolute one, a root name
    // or a ".." would let it write outside the documents folder.
    const std::filesystem::path rel(name);
    // An empty name would yield the documents folder itself, and joining an absolute path would
    // replace mDocs altogether.
    if (name.empty() || rel.is_absolute() || rel.has_root_path())
        return {};
    // Compares whole components: "a..b" passes, while "a/../b" is refused even though it stays
    // inside.
    for (const auto& part : rel)
        if (part == "..")
            return {};
    return mDocs / rel;
}

std::filesystem::path Files::Asset(const std::string& relative) const
{
    return mAssets / relative;
}

Device::Device(std::string model, std::string platform, int screenW, int screenH, Store store, bool headless)
    : mModel(std::move(model)), mPlatform(std::move(platform)), mW(screenW), mH(screenH), mStore(store),
      mHeadless(headless)
{
}

bool Device::IsOpenableUrl(const std::string& url)
{
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const char* const ALLOWED[] = {"http", "https", "mailto", "market", "itms-apps"};
    return std::any_of(std::begin(ALLOWED), std::end(ALLOWED), [&](const char* a) { return scheme == a; });
}

void Device::OpenUrl(const std::string& url)
{
    if (mJournal)
        mJournal->Add(nlohmann::json::array({"url", url}));
    // Comes after the journal entry, so headless runs and refused addresses are recorded too.
    if (mHeadless || !IsOpenableUrl(url))
        return;
    LaunchUrl(url);
}

int AppEvents::Subscribe(Listener listener)
{
    const int id = mNextId++;
    mListeners.emplace_back(id, std::move(listener));
    return id;
}

void AppEvents::Unsubscribe(int id)
{
    std::erase_if(mListeners, [id](const auto& l) { return l.first == id; });
}

void AppEvents::Emit(AppEvent event)
{
    // A listener may subscribe or unsubscribe others while this runs: walk a copy, skip the
    // ones that left meanwhile, and let new ones hear only later events.
    const auto snapshot = mListeners;
    for (const auto& entry : snapshot)
    {
        // Looked up afresh for each entry, since an earlier listener may have removed this one.
        // The snapshot also keeps a listener's function alive while it unsubscribes itself.
        const int id = entry.first;
        const bool still =
            std::any_of(mListeners.begin(), mListeners.end(), [id](const auto& l) { return l.first == id; });
        if (still && entry.second)
            entry.second(event);
    }
}

void Fonts::Register(const std::string& name, const std::filesystem::path& file)
{
    for (auto& [n, f] : mFonts)
        if (n == name)
        {
            // Replaced in place, so the font keeps its position; FileFor falls back on whichever
            // stands first.
            f = file;
            return;
        }
    mFonts.emplace_back(name, file);
}

Status Fonts::RegisterFromFile(const std::filesystem::path& jsonFile)
{
    std::ifstream in(jsonFile);
    if (!in)
        return Error{"cannot read the font table " + jsonFile.string()};
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    // With exceptions off, malformed text parses to a discarded value, which is no object either
    // and ends here too.
    if (!table.is_object())
        return Error{"the font table " + jsonFile.string() + " is not a JSON object"};
    const std::filesystem::path folder = jsonFile.parent_path();
    // The JSON library iterates keys in sorted order, not file order: from {"B":…,"A":…} into an
    // empty list, "A" becomes the fallback font. Entries that are not strings are skipped.
    for (const auto& [name, file] : table.items())
        if (file.is_string())
            Register(name, folder / file.get<std::string>());
    return {};
}

std::filesystem::path Fonts::FileFor(const std::string& name) const
{
    for (const auto& [n, f] : mFonts)
        if (n == name)
            return f;
    return mFonts.empty() ? std::filesystem::path() : mFonts.front().second;
}
} // namespace engine
