#pragma once

#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
#include "webengine/parts/SecurityKeyQuestion.h"

#include <QPointer>
#include <QWebEngineWebAuthUxRequest>

// The engine's security key request (Qt 6.7 and later) as the question sees it. `site`: who
// asks, named by askerName from the page's origin (the request names only the relying party).
class EngineSecurityKeyRequest : public SecurityKeyRequest {
    Q_OBJECT

public:
    EngineSecurityKeyRequest(QWebEngineWebAuthUxRequest *request, QString site);

    SecurityKeyFacts facts() const override;
    void setPin(const QString &pin) override;
    void setSelectedAccount(const QString &account) override;
    void retry() override;
    void cancel() override;

private:
    QPointer<QWebEngineWebAuthUxRequest> request; // the engine's
    QString site;
};

// The engine's states, reasons and PIN errors as the program's facts: every value has its own
// (a test fails on one left out).
SecurityKeyFacts::Step securityKeyStepOf(QWebEngineWebAuthUxRequest::WebAuthUxState state);
SecurityKeyFacts::Failure
securityKeyFailureOf(QWebEngineWebAuthUxRequest::RequestFailureReason reason);
SecurityKeyFacts::PinProblem
securityKeyPinProblemOf(QWebEngineWebAuthUxRequest::PinEntryError error);
SecurityKeyFacts::PinPurpose
securityKeyPinPurposeOf(QWebEngineWebAuthUxRequest::PinEntryReason reason);

#endif
