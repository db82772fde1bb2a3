#pragma once

#include <QString>

#include <functional>

class QObject;
class QWidget;
class QUrl;
class QuestionQueue;

// The questions a download raises, each naming the site (`from`) and defaulting to the safe
// answer, asked in their turn in `queue`, over `window`. `answer` is told the user's choice, true
// for the yes; never where `context` went before the user answered.
namespace DownloadQuestions {

// "Keep this file?" for the program `name`: Keep or Discard.
void askToKeep(QuestionQueue *queue, QWidget *window, const QString &name, const QUrl &from,
               QObject *context, std::function<void(bool)> answer);
// "Download several files?" for a site's further downloads: Allow or Block.
void askAboutSeveral(QuestionQueue *queue, QWidget *window, const QUrl &from, QObject *context,
                     std::function<void(bool)> answer);

} // namespace DownloadQuestions
