#pragma once

namespace engine
{
// The documents folder of the page. The browser gives a page no lasting files, so the folder
// is a memory folder at DOCUMENTS_DIR whose files live in the site's IndexedDB:
// BrowserStorage.js (the page's pre-script) loads it before main, and every write the program
// completes (SafeFile's listener, a database's commit) copies it back right after the write,
// in one transaction, so a failed copy leaves what was stored before whole. A store that is
// missing, refused, full or silent is told once to StorageHealth with a sentence for the
// player (and on the console); the game runs on, keeping its progress in memory, and a failed
// copy is tried again.
class BrowserStorage
{
  public:
    static constexpr const char* DOCUMENTS_DIR = "/documents";
    // Makes every completed write ask for a copy to the browser's storage.
    static void Install();
    // A copy once the current piece of work (the frame, the event) has returned to the
    // browser, so that a database's commit is whole first; several writes share one copy.
    static void FlushSoon();
    // A copy started at once: the page is going away and may get no further turn.
    static void FlushNow();
};
} // namespace engine
