#pragma once

#include <QWidget>

class QLabel;

// Shown over the web view when its page stopped working and is not reloaded by itself, or when
// the engine could not start a process to show it in: a plain page of the program's own, in the
// light look, with a button that reloads.
class CrashNotice : public QWidget {
    Q_OBJECT

public:
    explicit CrashNotice(QWidget *parent);

    enum class Kind { Stopped, NotStarted };
    void showOver(QWidget *view, Kind kind);

Q_SIGNALS:
    void reloadRequested();

private:
    QLabel *title;
    QLabel *text;
};
