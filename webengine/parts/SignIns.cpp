/*
 * Creates the two shared parts as children of this object, so both are deleted with it.
 */
#include "webengine/parts/SignIns.h"

#include "webengine/parts/ClientCertificateQuestions.h"
#include "webengine/parts/ProxySignIns.h"

SignIns::SignIns(QuestionQueue *questions, QObject *parent)
    : QObject(parent)
    , certificates(new ClientCertificateQuestions(questions, this))
    , proxies(new ProxySignIns(this))
{
}
