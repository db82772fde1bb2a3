#include "webengine/parts/SitePermissionAnswers.h"

#include "core/Logging.h"
#include "policy/Askers.h"
#include "webengine/parts/Questions.h"

#include <QPointer>

SitePermissionAnswers::SitePermissionAnswers(QString statePath)
    : file(std::move(statePath))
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
    const bool notifications = needed.contains(SitePermission::Notifications);
    const Question question = makeQuestion(
        QMessageBox::Question, notifications ? tr("Show notifications?") : tr("Use devices?"),
        permissionQuestion(askerName(origin), needed), tr("Allow"), tr("Block"), window);
    question.box->setAttribute(Qt::WA_DeleteOnClose);
    connect(context, &QObject::destroyed, question.box, &QWidget::close);
    connect(question.box, &QMessageBox::finished, this,
            [this, origin, needed, answer = std::move(answer), box = question.box,
             yes = question.yes, asking = QPointer<QObject>(context)] {
                if (!asking)
                    return; // the page went before the user answered
                const bool allowed = box->clickedButton() == yes;
                keep(origin, needed, allowed);
                answer(allowed);
            });
    question.box->open();
}

void SitePermissionAnswers::change(const QUrl &origin, SitePermission permission, bool allowed)
{
    keep(origin, {permission}, allowed);
}

void SitePermissionAnswers::forget(const QUrl &origin, SitePermission permission)
{
    permissions.forget(origin, permission);
    save();
}

void SitePermissionAnswers::keep(const QUrl &origin, const QList<SitePermission> &needed,
                                 bool allowed)
{
    for (SitePermission permission : needed)
        permissions.keep(origin, permission, allowed);
    save();
}

void SitePermissionAnswers::save()
{
    if (!file.write(permissions.toJson()))
        qCWarning(tarnwellLog, "The answer could not be kept for the next run");
}
