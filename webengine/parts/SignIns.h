#pragma once

#include <QObject>

class ClientCertificateQuestions;
class ProxySignIns;
class QuestionQueue;

// What the run's pages share of signing in: the questions for the user's certificate, one per
// server that asks (the engine keeps their answers), and what the user gave a proxy's sign-in
// in this run, in memory alone.
class SignIns : public QObject {
    Q_OBJECT

public:
    // `questions`: where the certificate questions wait for their turn.
    explicit SignIns(QuestionQueue *questions, QObject *parent = nullptr);

    ClientCertificateQuestions *certificateQuestions() const { return certificates; }
    ProxySignIns *proxySignIns() const { return proxies; }

private:
    ClientCertificateQuestions *certificates;
    ProxySignIns *proxies;
};
