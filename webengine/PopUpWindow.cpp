#include "webengine/PopUpWindow.h"

#include "webengine/EnginePage.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineView>

PopUpWindow::PopUpWindow(QWebEngineProfile *profile, const QUrl &service,
                         QWebEngineNewWindowRequest &request, QWidget *owner)
    : QWidget(owner, Qt::Window)
    , owner(owner)
    , popUpPage(new EnginePage(profile, service, this))
    , view(new QWebEngineView(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    view->setPage(popUpPage);
    connect(popUpPage, &QWebEnginePage::urlChanged, this, &PopUpWindow::handleUrlChanged);
    connect(popUpPage, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
    popUpPage->expectOpening(request.requestedUrl());
    request.openIn(popUpPage);
    handleUrlChanged(request.requestedUrl());

    // The size the page asked for, within reason, over the window that owns it.
    const QSize asked = request.requestedGeometry().size();
    resize(asked.isValid() && !asked.isEmpty() ? asked.boundedTo(QSize(1200, 900))
                                               : QSize(500, 600));
    if (owner) {
        move(owner->geometry().center() - rect().center());
        owner->installEventFilter(this);
    }
    show();
}

// The window that owns the pop-up has closed: the pop-up goes with it.
bool PopUpWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == owner && event->type() == QEvent::Hide)
        close();
    return QWidget::eventFilter(watched, event);
}

void PopUpWindow::handleUrlChanged(const QUrl &url)
{
    const QString host = url.host();
    setWindowTitle(host.isEmpty() ? tr("Sign-in window") : host);
}
