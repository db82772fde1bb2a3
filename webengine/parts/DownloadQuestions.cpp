#include "webengine/parts/DownloadQuestions.h"

#include "policy/Askers.h"
#include "webengine/parts/QuestionQueue.h"
#include "webengine/parts/Questions.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("DownloadQuestions", text);
}

void ask(QuestionQueue *queue, const Question &question, QObject *context,
         std::function<void(bool)> answer)
{
    question.box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(question.box, &QMessageBox::finished, context,
                     [box = question.box, yes = question.yes, answer = std::move(answer)] {
                         answer(box->clickedButton() == yes);
                     });
    queue->ask(question.box);
}

} // namespace

void DownloadQuestions::askToKeep(QuestionQueue *queue, QWidget *window, const QString &name,
                                  const QUrl &from, QObject *context,
                                  std::function<void(bool)> answer)
{
    ask(queue,
        makeQuestion(QMessageBox::Warning, tr("Keep this file?"),
                     tr("%1 from %2 is a program. Opening it runs it on this computer. Keep it "
                        "only if you trust the site and expected the file.")
                         .arg(name, askerName(from)),
                     tr("Keep"), tr("Discard"), window),
        context, std::move(answer));
}

void DownloadQuestions::askAboutSeveral(QuestionQueue *queue, QWidget *window, const QUrl &from,
                                        QObject *context, std::function<void(bool)> answer)
{
    ask(queue,
        makeQuestion(QMessageBox::Question, tr("Download several files?"),
                     tr("%1 wants to download several files.").arg(askerName(from)), tr("Allow"),
                     tr("Block"), window),
        context, std::move(answer));
}
