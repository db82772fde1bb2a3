#pragma once

#include "policy/ClientCertificates.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QWebEngineClientCertificateSelection>

#include <optional>
#include <vector>

class ClientCertificateDialog;
class QuestionQueue;
class QWidget;

// The questions for the user's certificate, for all pages of the run: a server that asks gets a
// question (ClientCertificateDialog), one per server at a time; a second page that asks for the
// same server while it is open waits for the same answer. The engine keeps the answer for the
// server until the program ends and does not ask again (it has no way to forget it); nothing is
// kept on disk.
class ClientCertificateQuestions : public QObject {
    Q_OBJECT

public:
    // `questions`: where each question waits for its turn.
    ClientCertificateQuestions(QuestionQueue *questions, QObject *parent);

    // A server asks `context` (the page) for a certificate; the question stands over `window`.
    // Where the page goes first, its request goes on without a certificate.
    void select(QWebEngineClientCertificateSelection selection, QWidget *window, QObject *context);

private:
    struct Waiting {
        QPointer<QObject> context;
        QWebEngineClientCertificateSelection selection;
    };
    struct OpenQuestion {
        QPointer<ClientCertificateDialog> dialog;
        std::vector<Waiting> waiting;
    };

    void ask(const QString &server, Waiting waiting, QWidget *window);
    void handleAnswered(const QString &server, const std::optional<QSslCertificate> &answer);
    void handleDismissed(const QString &server);
    void handleContextGone(const QString &server);

    QuestionQueue *questions;
    QHash<QString, OpenQuestion> open; // by server (certificateServerKey)
};
