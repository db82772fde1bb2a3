#pragma once

#include <QElapsedTimer>
#include <QObject>

// When the user last clicked, typed or touched in any window of the program: a download or a
// request that follows within a few seconds is the user's (as a browser's user activation).
class UserActivity : public QObject {
    Q_OBJECT

public:
    // Watches the input of the whole application for as long as it lives.
    explicit UserActivity(QObject *parent = nullptr);

    bool actedWithin(int ms) const { return lastAction.isValid() && lastAction.elapsed() < ms; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QElapsedTimer lastAction;
};
