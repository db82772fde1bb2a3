#pragma once

#include "policy/ScreenShare.h"

#include <QDialog>
#include <QStringList>

class QPushButton;
class QTreeWidget;

// The question when the service's page asks to share the screen: it names the asker as every
// question does and lists the screens and the windows by name. Nothing is chosen until the user
// picks one; "Cancel" is the default, and what Esc and the close box do.
class ScreenShareDialog : public QDialog {
    Q_OBJECT

public:
    ScreenShareDialog(const QString &asker, const QStringList &screens, const QStringList &windows,
                      QWidget *parent);

    // The engine's lists changed while the question is open (a window opened or closed).
    void setSources(const QStringList &screens, const QStringList &windows);

Q_SIGNALS:
    // The user's pick: a screen or a window, by its place in its list. Not sent on a Cancel.
    void picked(SharedSource::Kind kind, int index, const QString &name);

private:
    void handleShare();

    QTreeWidget *list;
    QPushButton *shareButton = nullptr;
};
