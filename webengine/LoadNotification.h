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
