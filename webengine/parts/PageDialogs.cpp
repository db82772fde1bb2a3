#include "webengine/parts/PageDialogs.h"

#include "policy/Askers.h"
#include "policy/ShownSite.h"
#include "webengine/parts/DialogLoop.h"
#include "webengine/parts/Questions.h"

#include <QAuthenticator>
#include <QCheckBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>

namespace {

// The asker's name heads the page's words, so that the dialog names the site even where the
// window manager cuts its caption.
QString namedText(const QString &caption, const QString &message)
{
    return message.isEmpty() ? caption : caption + QStringLiteral("\n\n") + message;
}

// Wide enough for the caption, with room for the title bar's buttons.
int widthForCaption(const QWidget *dialog, const QString &caption)
{
    return std::max(PageDialogs::smallestWidth,
                    dialog->fontMetrics().horizontalAdvance(caption) + PageDialogs::titleBarRoom);
}

void fitCaption(QMessageBox *box)
{
    // A message box sizes itself from its layout alone: a spacer across it holds the width.
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(widthForCaption(box, box->windowTitle()), 0, QSizePolicy::Fixed,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

QMessageBox *pageMessage(const QString &caption, const QString &message,
                         QMessageBox::StandardButtons buttons, QWidget *parent)
{
    auto *box = new QMessageBox(QMessageBox::NoIcon, caption, QString(), buttons, parent);
    box->setTextFormat(Qt::PlainText);
    box->setText(namedText(caption, message));
    fitCaption(box);
    return box;
}

} // namespace

PageDialogs::PageDialogs(QWebEnginePage *page, DialogLoop *loop)
    : QObject(page)
    , page(page)
    , loop(loop)
{
    clock.start();
    connect(loop, &DialogLoop::stoppedForClose, this,
            [this] { scriptDialogs.ended(clock.elapsed(), true); });
}

// The page goes: its open questions go with it, unanswered.
PageDialogs::~PageDialogs()
{
    for (const QPointer<QDialog> &question : std::as_const(openQuestions)) {
        if (question) {
            question->disconnect(this);
            question->close();
        }
    }
}

// A frame without an origin of its own (data:, a sandbox) asks in the name of its page.
QString PageDialogs::saysCaption(const QUrl &origin) const
{
    return tr("%1 says").arg(askerName(addressAnsweringFor(origin, page->url())));
}

QWidget *PageDialogs::dialogParent() const
{
    return QWebEngineView::forPage(page);
}

void PageDialogs::newDocument()
{
    scriptDialogs.newDocument();
}

// From the second dialog in a row, the user may stop the page's dialogs.
QCheckBox *PageDialogs::offerToStop(ScriptDialogLimit::Next next, QDialog *dialog)
{
    if (next != ScriptDialogLimit::Next::ShowOfferingToStop)
        return nullptr;
    return new QCheckBox(tr("Don't let this page show more dialogs"), dialog);
}

void PageDialogs::endScriptDialog(const QCheckBox *stop)
{
    scriptDialogs.ended(clock.elapsed(), stop && stop->isChecked());
}

// The page's message with `buttons`: the button pressed, or nothing where the page's dialogs
// are stopped or the dialog went under its loop.
std::optional<int> PageDialogs::askScriptMessage(const QUrl &origin, const QString &message,
                                                 QMessageBox::StandardButtons buttons)
{
    const ScriptDialogLimit::Next next = scriptDialogs.next(clock.elapsed());
    if (next == ScriptDialogLimit::Next::AnswerAtOnce)
        return std::nullopt;
    QMessageBox *box = pageMessage(saysCaption(origin), message, buttons, dialogParent());
    box->setCheckBox(offerToStop(next, box));
    int result = 0;
    if (!loop->run(box, result))
        return std::nullopt;
    endScriptDialog(box->checkBox());
    delete box;
    return result;
}

void PageDialogs::alert(const QUrl &origin, const QString &message)
{
    askScriptMessage(origin, message, QMessageBox::Ok);
}

bool PageDialogs::confirm(const QUrl &origin, const QString &message)
{
    return askScriptMessage(origin, message, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

std::optional<QString> PageDialogs::prompt(const QUrl &origin, const QString &message,
                                           const QString &defaultValue)
{
    const ScriptDialogLimit::Next next = scriptDialogs.next(clock.elapsed());
    if (next == ScriptDialogLimit::Next::AnswerAtOnce)
        return std::nullopt;
    auto *dialog = new QInputDialog(dialogParent());
    const QString caption = saysCaption(origin);
    dialog->setWindowTitle(caption);
    dialog->setLabelText(namedText(caption, message));
    dialog->setTextValue(defaultValue);
    // Its layout keeps it to the size of its contents: the label holds the width.
    if (auto *label = dialog->findChild<QLabel *>()) {
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(widthForCaption(dialog, caption));
    }
    QCheckBox *stop = offerToStop(next, dialog);
    if (stop) {
        // The dialog makes its layout when first measured (else when shown).
        (void)dialog->sizeHint();
        if (QLayout *layout = dialog->layout())
            layout->addWidget(stop);
    }
    int result = 0;
    if (!loop->run(dialog, result))
        return std::nullopt;
    endScriptDialog(stop);
    const QString text = dialog->textValue();
    delete dialog;
    if (result != QDialog::Accepted)
        return std::nullopt;
    return text;
}

bool PageDialogs::askToLeave(const QUrl &origin, Leaving by)
{
    const bool reload = by == Leaving::ByReload;
    const Question question = makeQuestion(
        QMessageBox::Question, reload ? tr("Reload site?") : tr("Leave site?"), saysCaption(origin),
        reload ? tr("Reload") : tr("Leave"), tr("Stay"), dialogParent());
    question.box->setInformativeText(tr("Changes that you made may not be saved."));
    int result = 0;
    if (!loop->run(question.box, result))
        return false;
    const bool leaving = question.box->clickedButton() == question.yes;
    delete question.box;
    return leaving;
}

void PageDialogs::signIn(SignInDialog::Asker asker, const QString &host, const QUrl &address,
                         QAuthenticator *authenticator)
{
    const QString key = QStringLiteral("%1 %2 %3")
                            .arg(asker == SignInDialog::Asker::Proxy ? u"proxy" : u"site", host,
                                 authenticator->realm());
    if (!clock.isValid())
        clock.start();
    const auto shared = signInAnswers.find(key);
    if (shared != signInAnswers.end() && clock.elapsed() - shared->givenMs < signInSharedMs &&
        !shared->given.contains(address)) {
        shared->given.append(address);
        authenticator->setUser(shared->user);
        authenticator->setPassword(shared->password);
        return;
    }
    // Qt 6.8 asks for the next request while the question is open: it waits for that answer.
    // (Its dialog finishes before the loop that shows it returns, so the answer is read here
    // while the dialog is still there.)
    if (const auto open = openSignIns.find(key); open != openSignIns.end() && open->dialog) {
        const QPointer<SignInDialog> asked = open->dialog;
        open->waiting.append(address);
        QEventLoop waiting;
        connect(asked, &QDialog::finished, &waiting, &QEventLoop::quit);
        connect(asked, &QObject::destroyed, &waiting, &QEventLoop::quit);
        waiting.exec(QEventLoop::DialogExec);
        if (!asked || asked->result() != QDialog::Accepted) {
            *authenticator = QAuthenticator();
            return;
        }
        authenticator->setUser(asked->user());
        authenticator->setPassword(asked->password());
        return;
    }
    signInAnswers.remove(key);
    auto *dialog = new SignInDialog(asker, host, authenticator->realm(), dialogParent());
    const QPointer<SignInDialog> guard(dialog);
    openSignIns.insert(key, {guard, {}});
    int result = 0;
    const bool ran = loop->run(dialog, result);
    const QList<QUrl> waited = openSignIns.take(key).waiting;
    if (!ran || result != QDialog::Accepted) {
        *authenticator = QAuthenticator();
        delete guard; // nothing where it went under the loop
        return;
    }
    authenticator->setUser(dialog->user());
    authenticator->setPassword(dialog->password());
    signInAnswers.insert(
        key, {dialog->user(), dialog->password(), clock.elapsed(), QList<QUrl>{address} + waited});
    delete dialog;
    // Kept no longer than the requests that waited need it.
    QTimer::singleShot(signInSharedMs, this, [this, key] {
        const auto answer = signInAnswers.constFind(key);
        if (answer != signInAnswers.constEnd() &&
            clock.elapsed() - answer->givenMs >= signInSharedMs)
            signInAnswers.erase(answer);
    });
}

void PageDialogs::askToSendFormAgain(std::function<void()> send)
{
    const Question question =
        makeQuestion(QMessageBox::Question, tr("Send the form again?"),
                     tr("This page is the answer to a form you sent. Loading it again sends the "
                        "form again, and anything the form did (an order, a message, a payment) "
                        "may be done twice."),
                     tr("Send again"), tr("Don't send"), dialogParent());
    question.box->setAttribute(Qt::WA_DeleteOnClose);
    dropFormResendQuestion();
    formResendQuestion = question.box;
    openQuestions.removeAll(nullptr);
    openQuestions.append(question.box);
    connect(question.box, &QMessageBox::finished, this,
            [box = question.box, yes = question.yes, send = std::move(send)] {
                if (box->clickedButton() == yes)
                    send();
            });
    question.box->open();
}

void PageDialogs::dropFormResendQuestion()
{
    if (!formResendQuestion)
        return;
    formResendQuestion->disconnect(this);
    formResendQuestion->close();
}
