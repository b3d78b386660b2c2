// assetgen: draws the game's images and atlases, synthesises its sounds and writes the whole
// asset tree.
//
//   assetgen --out DIR [--font FILE] [--jobs N]
//   assetgen --contact-sheet FILE.png [--contact-filter TEXT] [--contact-zoom Z]
//   assetgen --preview ASSET_DIR OUT_DIR   (mock-ups of the screens from a written tree)
//
// The output depends only on this program and the font file: every random detail has a fixed
// seed, so two runs write identical files.

#include "Atlas.h"
#include "ContactSheet.h"
#include "Font.h"
#include "Icons.h"
#include "ImageWriter.h"
#include "Preview.h"
#include "Sounds.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace assetgen;

namespace
{
// An empty path means that mode was not asked for, and main() tests the paths to decide which jobs
// to queue. Several modes can be set in one run. The font is not kept here, because Parse() hands
// it straight to SetGameFontPath().
struct Options
{
    fs::path out;
    fs::path contactSheet;
    std::string contactFilter;
    double contactZoom = 1.0;
    // Zero lets main() pick the thread count from the hardware.
    unsigned jobs = 0;
    fs::path previewFrom, previewTo;
};

void Usage()
{
    std::fprintf(stderr,
                 "usage: assetgen --out DIR [--font FILE] [--jobs N]\n"
                 "       assetgen --contact-sheet FILE.png [--contact-filter TEXT] [--contact-zoom Z]\n"
                 "       assetgen --preview ASSET_DIR OUT_DIR\n");
}

// Fills `o` from the arguments and returns false when the usage text should be shown: for an
// unknown option, a missing value or a command line that requests no output.
bool Parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Steps the loop's own `i` onto the value, so the next pass starts after it. At the end of
        // the arguments it returns null and leaves `i` alone.
        auto value = [&]() -> const char*
        {
            if (i + 1 >= argc)
                return nullptr;
            return argv[++i];
        };
        const char* v = nullptr;
        // A null value makes its condition false, so an option given last without its value drops
        // through the whole chain to the final `return false`.
        if (arg == "--out" && (v = value()))
            o.out = v;
        else if (arg == "--font" && (v = value()))
            SetGameFontPath(v);
        else if (arg == "--jobs" && (v = value()))
            o.jobs = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
        else if (arg == "--contact-sheet" && (v = value()))
            o.contactSheet = v;
        else if (arg == "--contact-filter" && (v = value()))
            o.contactFilter = v;
        else if (arg == "--contact-zoom" && (v = value()))
            o.contactZoom = std::strtod(v, nullptr);
        else if (arg == "--preview" && i + 2 < argc)
        {
            o.previewFrom = argv[++i];
            o.previewTo = argv[++i];
        }
        else
            return false;
    }
    // `--font` or `--jobs` alone produces nothing, so it counts as a usage error.
    return !o.out.empty() || !o.contactSheet.empty() || !o.previewTo.empty();
}

// Runs the jobs on a few threads; returns the failures' messages.
std::vector<std::string> RunAll(const std::vector<std::function<void()>>& jobs, unsigned threads)
{
    // Shared by the workers: each `next++` hands out an index exactly once, so no job runs twice
    // and jobs start in list order. With 10 jobs and 4 threads, the counter ends at 14, as each
    // worker draws one index past the end before stopping.
    std::atomic<size_t> next{0};
    std::mutex lock;
    std::vector<std::string> failures;
    auto worker = [&]()
    {
        for (size_t i = next++; i < jobs.size(); i = next++)
        {
            // An exception leaving a thread's function would terminate the program, so it is
            // caught per job and the worker goes on to the next one. Jobs must throw types derived
            // from std::exception.
            try
            {
                jobs[i]();
            }
            catch (const std::exception& e)
            {
                std::lock_guard guard(lock);
                failures.emplace_back(e.what());
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    // The workers hold references to this function's locals, so all must finish before it returns.
    for (auto& t : pool)
        t.join();
    return failures;
}

void WriteText(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    // Binary mode keeps "\n" as one byte on every platform, so the output does not vary.
    std::ofstream out(file, std::ios::binary);
    out << text;
    // Streams do not throw by default; a failed open also leaves the stream in a failed state, so
    // this one test covers it too.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!Parse(argc, argv, options))
    {
        Usage();
        return 2;
    }
    // Checked after Parse(), since `--font` may have changed the path, and for every mode.
    if (!fs::exists(GameFontPath()))
    {
        std::fprintf(stderr, "assetgen: the game font %s is missing (package fonts-league-spartan)\n",
                     GameFontPath().c_str());
        return 1;
    }
    std::vector<std::function<void()>> jobs;
    if (!options.out.empty())
    {
        // The jobs run after this block has ended, so they capture the root and their asset by
        // value.
        const fs::path root = options.out;
        // Longest first, so no thread is left with a big job at the end.
        for (const auto& sound : AllSounds())
            jobs.emplace_back([root, sound]() { WriteSoundFile(sound.render(), root / sound.path); });
        for (const auto& atlas : AllAtlases())
            jobs.emplace_back([root, atlas]() { WriteAtlas(atlas, root); });
        for (const auto& image : AllImages())
            jobs.emplace_back([root, image]() { WriteImageAsset(image, root); });
        jobs.emplace_back([root]() { WriteIcons(root); });
        jobs.emplace_back([root]() { WriteWebIcons(root); });
        jobs.emplace_back(
            [root]()
            {
                fs::create_directories(root / "fonts");
                // Without overwrite_existing, copy_file would fail on a second run into the same
                // directory.
                fs::copy_file(GameFontPath(), root / "fonts/LeagueSpartan-Black.otf",
                              fs::copy_options::overwrite_existing);
                WriteText(
                    root / "fonts/fonts.json",
                    "{\"Gotham "
                    "Black\":\"LeagueSpartan-Black.otf\",\"Gotham-Black\":\"LeagueSpartan-Black.otf\"}\n");
            });
    }
    if (!options.contactSheet.empty())
        jobs.emplace_back(
            [&options]()
            { WriteContactSheet(options.contactSheet, options.contactFilter, options.contactZoom); });
    // Nothing orders this job after the asset jobs, so the tree it reads must exist before the
    // run.
    if (!options.previewTo.empty())
        jobs.emplace_back([&options]() { WritePreviews(options.previewFrom, options.previewTo); });
    // hardware_concurrency() may return 0 when the count is unknown; the minimum of 2 keeps
    // RunAll() from starting no threads and silently doing nothing.
    const unsigned threads = options.jobs ? options.jobs : std::max(2u, std::thread::hardware_concurrency());
    auto failures = RunAll(jobs, threads);
    // Written once every image is drawn; not a game asset, read only by the layout tests.
    if (!options.out.empty() && failures.empty())
        try
        {
            // This runs on the main thread, outside RunAll()'s handler, so it needs its own catch
            // to reach the same failure list and exit code.
            WriteTextMarks(fs::path(options.out) / "text-marks.json");
        }
        catch (const std::exception& e)
        {
            failures.push_back(e.what());
        }
    for (const auto& f : failures)
        std::fprintf(stderr, "assetgen: %s\n", f.c_str());
    return failures.empty() ? 0 : 1;
}
