/*
 * Ties one request to one dialog: each change of the request is turned into a prompt and shown,
 * and the dialog's signals go back to the request. The ended flag stops further prompts and
 * cancels, and end() schedules the question's deletion.
 */
#include "webengine/parts/SecurityKeyQuestion.h"

#include "webengine/parts/SecurityKeyDialog.h"

SecurityKeyQuestion::SecurityKeyQuestion(SecurityKeyRequest *request, QWidget *window)
    : QObject(window)
    , request(request)
    , shown(new SecurityKeyDialog(window))
{
    request->setParent(this);
    connect(request, &SecurityKeyRequest::changed, this, &SecurityKeyQuestion::handleChanged);
    connect(shown, &SecurityKeyDialog::pinGiven, request, &SecurityKeyRequest::setPin);
    connect(shown, &SecurityKeyDialog::accountChosen, request,
            &SecurityKeyRequest::setSelectedAccount);
    connect(shown, &SecurityKeyDialog::retried, request, &SecurityKeyRequest::retry);
    connect(shown, &SecurityKeyDialog::cancelled, this, [this] {
        if (!ended)
            this->request->cancel();
    });
    handleChanged();
}

SecurityKeyQuestion::~SecurityKeyQuestion()
{
    // Gone before its request ended (the window closes): the request is answered still.
    if (!ended)
        request->cancel();
    // The dialog's parent is the window, so it could outlive the question. Where the window
    // deleted it first, the QPointer is null and this does nothing.
    delete shown;
}

SecurityKeyDialog *SecurityKeyQuestion::dialog() const
{
    return shown;
}

void SecurityKeyQuestion::pageWent()
{
    if (!ended)
        request->cancel();
    end();
}

void SecurityKeyQuestion::handleChanged()
{
    if (ended)
        return;
    const SecurityKeyFacts facts = request->facts();
    const SecurityKeyPrompt prompt = securityKeyPromptFor(facts);
    if (prompt.closes) {
        end();
        return;
    }
    shown->show(prompt, facts.accounts, facts.minimumPinLength);
}

void SecurityKeyQuestion::end()
{
    if (ended)
        return;
    // Set at once, while the deletion waits for the event loop: this can run inside a signal of
    // the request, a child that is deleted with the question.
    ended = true;
    // The dialog goes with the question.
    deleteLater();
}
