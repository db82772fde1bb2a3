#pragma once

#include <QObject>

#include <functional>
#include <optional>

// When the user last clicked, typed or touched in any window of the program: a download or a
// request that follows within a few seconds is the user's (as a browser's user activation).
// Told the time by a clock it is given, so that its answers are tested without waits. One for
// the whole program.
class UserActivity : public QObject {
    Q_OBJECT

public:
    // Milliseconds of a monotonic clock.
    using Clock = std::function<qint64()>;

    // The program's clock: the time since it was made.
    static Clock steadyClock();

    // Watches the input of the whole application for as long as it lives.
    explicit UserActivity(Clock clock, QObject *parent = nullptr);

    // Whether the user acted less than `ms` ago.
    bool actedWithin(qint64 ms) const;
    // The same, once per action: the action is taken, and what follows it is not the user's.
    // Each use of the user's actions keeps what it took (`taken`): a click that starts a
    // download may still hand an address to the system. This one is for the hand-overs.
    bool takeAction(qint64 ms) { return takeAction(ms, takenActionMs); }
    bool takeAction(qint64 ms, std::optional<qint64> &taken) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Clock clock;
    std::optional<qint64> lastActionMs;
    std::optional<qint64> takenActionMs;
};
