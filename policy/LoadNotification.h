#pragma once

// Which of the screen's notifications a main-frame loading report of the engine becomes,
// decided on the report told in the program's own terms (EngineLoadReport translates the
// engine's), so that the mapping is tested without the engine.
enum class LoadNotification { None, LoadStop, LoadError };

enum class LoadStatus { Started, Succeeded, Stopped, Failed };

enum class LoadErrorDomain {
    None,
    Internal,
    Connection,
    Certificate,
    Http,           // a failure of HTTP itself (a redirect loop, a broken answer)
    HttpStatusCode, // an error status answered with the server's own page
    Ftp,
    Dns,
};

LoadNotification loadNotificationFor(LoadStatus status, LoadErrorDomain domain);

// Where a page's history stands: how many entries, and which is current.
struct HistoryPosition {
    int count = 0;
    int index = 0;
    bool operator==(const HistoryPosition &) const = default;
};

// A step within one document (history.pushState, a fragment, a step back or forward to such an
// entry) starts no load; the engine reports only the new address. How many finished loads of
// the main document that change of address stands for: one per entry the history moved (Qt 6.8
// reports several steps a script takes at once as one change), none where it stayed (a
// replaceState()) or while a new document is loading, whose own report follows.
int withinDocumentSteps(bool documentLoading, HistoryPosition reported, HistoryPosition now);
