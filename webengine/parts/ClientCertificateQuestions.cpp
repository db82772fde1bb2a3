/*
 * Gathers the engine's requests for a client certificate into one dialog per server and hands the
 * result to the pages that wait. A request either joins the entry for its server in `open` or
 * starts a new one through ask(). A question ends by an answer, a dismissal or the loss of its
 * last page, and each way takes the entry out of `open` before it touches pages or dialog, so that
 * a later signal for the same question finds nothing to do.
 */
#include "webengine/parts/ClientCertificateQuestions.h"

#include "policy/Askers.h"
#include "webengine/parts/ClientCertificateDialog.h"
#include "webengine/parts/QuestionQueue.h"

#include <QWidget>

namespace {
void answer(QWebEngineClientCertificateSelection &selection,
            const std::optional<QSslCertificate> &certificate)
{
    // The dialog lists the certificates of the first request only, and a page that joined later
    // may have been offered others. With X and Y offered to the first page and only Y to the
    // second, the answer X selects X for the first and none for the second.
    if (certificate && selection.certificates().contains(*certificate))
        selection.select(*certificate);
    else
        selection.selectNone();
}
} // namespace

ClientCertificateQuestions::ClientCertificateQuestions(QuestionQueue *questions, QObject *parent)
    : QObject(parent)
    , questions(questions)
{
}

void ClientCertificateQuestions::select(QWebEngineClientCertificateSelection selection,
                                        QWidget *window, QObject *context)
{
    const QString server = certificateServerKey(selection.host());
    if (open.contains(server))
        open[server].waiting.push_back({context, std::move(selection)});
    else
        ask(server, {context, std::move(selection)}, window);
    connect(context, &QObject::destroyed, this, [this, server] { handleContextGone(server); });
}

void ClientCertificateQuestions::ask(const QString &server, Waiting waiting, QWidget *window)
{
    // The engine names the server without a scheme; it is asked over https.
    QUrl address = waiting.selection.host();
    address.setScheme(QStringLiteral("https"));
    auto *dialog =
        new ClientCertificateDialog(askerName(address), waiting.selection.certificates(), window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &ClientCertificateDialog::answered, this,
            [this, server](const std::optional<QSslCertificate> &certificate) {
                handleAnswered(server, certificate);
            });
    connect(dialog, &QDialog::finished, this, [this, server] { handleDismissed(server); });
    // The entry stands before the queue gets the dialog, so whatever the dialog signals from then
    // on finds it. `waiting` is moved only here, after its host and certificates have been read.
    OpenQuestion &question = open[server];
    question.dialog = dialog;
    question.waiting.push_back(std::move(waiting));
    questions->ask(dialog);
}

// The answer goes to every page that waits for it.
void ClientCertificateQuestions::handleAnswered(const QString &server,
                                                const std::optional<QSslCertificate> &certificate)
{
    // Taken out first: the dialog's finished signal then meets no entry in handleDismissed() and
    // cannot answer these pages a second time.
    std::vector<Waiting> waiting = std::move(open[server].waiting);
    open.remove(server);
    for (Waiting &page : waiting)
        if (page.context)
            answer(page.selection, certificate);
}

// Dismissed (Esc, the close box): no certificate for the pages that waited.
void ClientCertificateQuestions::handleDismissed(const QString &server)
{
    const auto question = open.find(server);
    if (question == open.end())
        return; // answered
    std::vector<Waiting> waiting = std::move(question->waiting);
    open.erase(question);
    for (Waiting &page : waiting)
        if (page.context)
            page.selection.selectNone();
}

// A page that waited is gone; its request goes with it. The question goes with the last one.
void ClientCertificateQuestions::handleContextGone(const QString &server)
{
    const auto question = open.find(server);
    if (question == open.end())
        return;
    // Qt clears a QPointer before it emits destroyed, so the page that is going already counts as
    // null here.
    std::erase_if(question->waiting, [](const Waiting &page) { return !page.context; });
    if (!question->waiting.empty())
        return;
    // Copied because the erase ends `question`, and erased before close(), whose finished signal
    // would otherwise find the entry still open.
    QPointer<ClientCertificateDialog> dialog = question->dialog;
    open.erase(question);
    if (dialog)
        dialog->close();
}
