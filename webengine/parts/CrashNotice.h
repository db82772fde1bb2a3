#pragma once

#include <QWidget>

// Shown over the web view when its page stopped working and is not reloaded by itself: a plain
// page of the program's own, in the light look, with a button that reloads.
class CrashNotice : public QWidget {
    Q_OBJECT

public:
    explicit CrashNotice(QWidget *parent);

Q_SIGNALS:
    void reloadRequested();
};
