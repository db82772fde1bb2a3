#pragma once

#include "core/StateFile.h"
#include "policy/SitePermissions.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QuestionQueue;
class QWidget;

// The answers to the sites' permission requests (notifications, camera, microphone): given
// where the user gave them before, refused where the user refused or where the program never
// gives them, else asked in a box that names the site, "Block" its default. The answers are
// kept in the program's state file, read at the start.
class SitePermissionAnswers : public QObject {
    Q_OBJECT

public:
    // `questions`: where its questions wait for their turn.
    SitePermissionAnswers(QString statePath, QuestionQueue *questions);

    // `answer` is told whether `origin` may have `needed`; never if `context` (the page that
    // asks) goes before the user answers. A request for what an open question asks joins it;
    // the question goes with the last page that waits for it. A question the user dismissed
    // (Esc, the close box) keeps nothing: it is a no for the pages that waited, and their
    // further requests of it are refused unasked until their next document.
    void request(const QUrl &origin, const QList<SitePermission> &needed, QWidget *window,
                 QObject *context, std::function<void(bool)> answer);
    // The page `context` shows a new document: what the user dismissed is asked again.
    void newDocument(QObject *context);

    std::optional<bool> kept(const QUrl &origin, SitePermission permission) const
    {
        return permissions.kept(origin, permission);
    }
    // The user changed the answer later, or wants to be asked again.
    void change(const QUrl &origin, SitePermission permission, bool allowed);
    void forget(const QUrl &origin, SitePermission permission);
    // Every answer kept.
    QList<SitePermissions::KeptAnswer> keptAnswers() const { return permissions.all(); }

Q_SIGNALS:
    // What is kept for `origin`'s `permission` changed: given, refused or forgotten.
    void answerChanged(const QUrl &origin, SitePermission permission);

protected:
    // Notes a question dismissed rather than answered.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keep(const QUrl &origin, const QList<SitePermission> &needed, bool allowed);
    void handleAnswered(const QString &key, const QUrl &origin, const QList<SitePermission> &needed,
                        bool allowed);
    void handleDismissed(const QString &key, const QUrl &origin,
                         const QList<SitePermission> &needed);
    // Writes the answers whole, for the next run.
    void save();

    // A question open for a site's permissions, and the requests that wait for its answer.
    struct Waiting {
        QPointer<QObject> context;
        std::function<void(bool)> answer;
    };
    struct OpenQuestion {
        QPointer<QWidget> box;
        QList<Waiting> waiting;
    };

    StateFile file;
    QuestionQueue *questions;
    SitePermissions permissions;
    QHash<QString, OpenQuestion> openQuestions; // by the site and the permissions asked
    // The questions a page's document dismissed, by page, until its next document.
    struct Dismissed {
        QString key;
        QUrl origin;
        QList<SitePermission> needed;
    };
    QHash<QObject *, QList<Dismissed>> dismissedFor;
};
