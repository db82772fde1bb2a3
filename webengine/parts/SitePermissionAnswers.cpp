/*
 * Answers a page's permission request from the kept answers, or else by a question that several
 * requests can share. An open question is found by a key of origin and permissions, and its end
 * leads either to handleAnswered(), which keeps the answer, or to handleDismissed(), which refuses
 * for the page's present document only. Each change of a kept answer is saved and then told
 * through answerChanged.
 */
#include "webengine/parts/SitePermissionAnswers.h"

#include "webengine/parts/QuestionQueue.h"

#include "core/Logging.h"
#include "policy/Askers.h"
#include "webengine/parts/Questions.h"

#include <QKeyEvent>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

// Set on a question the user dismissed (Esc, the close box) rather than answered.
constexpr char dismissedProperty[] = "dismissed";

} // namespace

// The permissions are read through `file`, so `file` must be declared before them in the class, as
// members are initialised in that order.
SitePermissionAnswers::SitePermissionAnswers(QString statePath, QuestionQueue *questions)
    : file(std::move(statePath))
    , questions(questions)
    , permissions(SitePermissions::fromJson(file.read()))
{
}

void SitePermissionAnswers::request(const QUrl &origin, const QList<SitePermission> &needed,
                                    QWidget *window, QObject *context,
                                    std::function<void(bool)> answer)
{
    switch (answerFor(permissions, origin, needed)) {
    case PermissionAnswer::Allow:
        answer(true);
        return;
    case PermissionAnswer::Deny:
        answer(false);
        return;
    case PermissionAnswer::Ask:
        break;
    }
    // Permissions numbered 1 and 3 give the origin followed by "|1|3". The order counts: the same
    // two asked as 3 and 1 make another key and so another question.
    QString key = origin.toString();
    for (SitePermission permission : needed)
        key += u'|' + QString::number(int(permission));
    // A page with no dismissed question gets an empty list here. The match is on the whole key, so
    // a different set of permissions from the same site is still asked.
    const QList<Dismissed> dismissed = dismissedFor.value(context);
    if (std::any_of(dismissed.cbegin(), dismissed.cend(),
                    [&key](const Dismissed &question) { return question.key == key; })) {
        answer(false);
        return;
    }
    // A question already open for the same permissions of the site: the request joins it and
    // gets its answer, so that a page that asks again and again raises one question.
    if (const auto open = openQuestions.find(key); open != openQuestions.end()) {
        open->waiting.append({QPointer<QObject>(context), std::move(answer)});
        return;
    }
    const bool notifications = needed.contains(SitePermission::Notifications);
    const Question question = makeQuestion(
        QMessageBox::Question, notifications ? tr("Show notifications?") : tr("Use devices?"),
        permissionQuestion(askerName(origin), needed), tr("Allow"), tr("Block"), window);
    question.box->setAttribute(Qt::WA_DeleteOnClose);
    // Registered before the box is handed to the queue, so later requests can join it and its end
    // finds who waits.
    openQuestions.insert(key, {question.box, {{QPointer<QObject>(context), std::move(answer)}}});
    // The question goes with the last page that waits for it.
    const auto pageGone = [this, key] {
        // Looked up again, since the question may have ended before the page went.
        const auto open = openQuestions.find(key);
        if (open == openQuestions.end())
            return;
        // QObject clears its QPointers before it emits destroyed, so the entry of the page that is
        // going already reads as null here.
        open->waiting.removeIf([](const Waiting &waiting) { return !waiting.context; });
        if (open->waiting.isEmpty())
            open->box->close();
    };
    connect(context, &QObject::destroyed, question.box, pageGone);
    question.box->installEventFilter(this);
    connect(question.box, &QMessageBox::finished, this,
            [this, key, origin, needed, box = question.box, yes = question.yes] {
                // The mark is checked before the button: a dismissed box has not had Allow clicked
                // either, and would otherwise be kept as a lasting no.
                if (box->property(dismissedProperty).toBool())
                    handleDismissed(key, origin, needed);
                else
                    handleAnswered(key, origin, needed, box->clickedButton() == yes);
            });
    questions->ask(question.box);
}

void SitePermissionAnswers::handleAnswered(const QString &key, const QUrl &origin,
                                           const QList<SitePermission> &needed, bool allowed)
{
    bool asked = false;
    // take() removes the question before the answers run, so a request made from inside one of
    // them cannot join a question that is over.
    for (const Waiting &request : openQuestions.take(key).waiting) {
        if (!request.context)
            continue; // the page went before the user answered
        asked = true;
        request.answer(allowed);
    }
    // With every waiting page gone, the click answered nobody and nothing is kept.
    if (asked)
        keep(origin, needed, allowed);
}

// A no for now that keeps nothing.
void SitePermissionAnswers::handleDismissed(const QString &key, const QUrl &origin,
                                            const QList<SitePermission> &needed)
{
    for (const Waiting &request : openQuestions.take(key).waiting) {
        if (!request.context)
            continue;
        QObject *page = request.context;
        // Connected once per page, at its first dismissed question. The raw pointer serves as the
        // key for removing the entry when the page is destroyed.
        if (!dismissedFor.contains(page))
            connect(page, &QObject::destroyed, this, [this, page] {
                newDocument(page);
                dismissedFor.remove(page);
            });
        // Recorded before the answer is given, so a page that asks again at once is refused
        // without a second box.
        dismissedFor[page].append({key, origin, needed});
        request.answer(false);
    }
}

// The engine keeps the noes it was given for the dismissed questions: it is told again what is
// kept, before the new document's scripts run (or once the page has gone).
void SitePermissionAnswers::newDocument(QObject *context)
{
    const auto dismissed = dismissedFor.find(context);
    if (dismissed == dismissedFor.end())
        return;
    // The list is emptied but its entry stays, which tells handleDismissed() that the page is
    // already connected. Emptying it before the signals also means the same permissions can be
    // asked about again from here on.
    for (const Dismissed &question : std::exchange(*dismissed, {}))
        for (SitePermission permission : question.needed)
            Q_EMIT answerChanged(question.origin, permission);
}

bool SitePermissionAnswers::eventFilter(QObject *watched, QEvent *event)
{
    const bool escape = event->type() == QEvent::KeyPress &&
                        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel);
    if (escape || event->type() == QEvent::Close)
        watched->setProperty(dismissedProperty, true);
    // The event is only noted, not consumed, so the box still closes in its usual way.
    return QObject::eventFilter(watched, event);
}

void SitePermissionAnswers::change(const QUrl &origin, SitePermission permission, bool allowed)
{
    keep(origin, {permission}, allowed);
}

void SitePermissionAnswers::forget(const QUrl &origin, SitePermission permission)
{
    permissions.forget(origin, permission);
    save();
    Q_EMIT answerChanged(origin, permission);
}

void SitePermissionAnswers::keep(const QUrl &origin, const QList<SitePermission> &needed,
                                 bool allowed)
{
    // The whole set is stored and written once before any signal, so a listener that looks up one
    // permission finds the others up to date too.
    for (SitePermission permission : needed)
        permissions.keep(origin, permission, allowed);
    save();
    for (SitePermission permission : needed)
        Q_EMIT answerChanged(origin, permission);
}

void SitePermissionAnswers::save()
{
    // A failed write is only logged: the answer stays in memory and holds for the rest of this
    // run.
    if (!file.write(permissions.toJson()))
        qCWarning(tarnwellLog, "The answer could not be kept for the next run");
}
