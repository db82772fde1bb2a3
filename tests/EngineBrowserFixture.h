#pragma once

// What the engine tests of the browser's features share (keys, zoom, find, print, the clipboard,
// full screen, sign-in prompts, the downloads' strip, pop-up windows, the page's dialogs): the
// test server behind a proxy that asks for a password, the component, and the helpers that
// find the view's parts.
#include "core/StateFile.h"
#include "policy/ZoomLevels.h"
#include "screen/TopBar.h"
#include "screen/WebViewPage.h"
#include "support/DialogAnswers.h"
#include "support/EngineTestMain.h"
#include "support/Notifications.h"
#include "support/PageScript.h"
#include "support/ShownScreen.h"
#include "support/TestHttpsServer.h"
#include "support/TestProxy.h"
#include "webengine/EngineWebViewComponent.h"
#include "webengine/parts/DownloadPanel.h"
#include "webengine/parts/FullScreenMode.h"
#include "webengine/parts/PageDialogs.h"
#include "webengine/parts/SignInDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineHistory>
#include <QWheelEvent>

#include <csignal>

using namespace Qt::StringLiterals;

// Answers each sign-in dialog as it shows with the next of `answers` ("user:password", or
// "cancel", which is also the answer once they run out), and records the texts of its labels
// and the count of requests that `requests` tells while it is open.
class SignInAnswers {
public:
    SignInAnswers(QStringList answers, std::function<int()> requests)
        : answers(std::move(answers))
        , requests(std::move(requests))
    {
        timer.setInterval(100);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] { answerVisible(); });
        timer.start();
    }

    QList<QStringList> labels;
    QList<int> requestsWhileOpen;

private:
    void answerVisible()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<SignInDialog *>(widget);
            if (!dialog || !dialog->isVisible() || dialog->property("answered").toBool())
                continue;
            dialog->setProperty("answered", true);
            QStringList texts;
            for (QLabel *label : dialog->findChildren<QLabel *>())
                texts << label->text();
            labels << texts;
            requestsWhileOpen << requests();
            const QString answer = answers.value(int(labels.size()) - 1, "cancel");
            if (answer == "cancel") {
                dialog->reject();
                return;
            }
            const QList<QLineEdit *> fields = dialog->findChildren<QLineEdit *>();
            fields[0]->setText(answer.section(':', 0, 0));
            fields[1]->setText(answer.section(':', 1));
            dialog->accept();
        }
    }

    QStringList answers;
    std::function<int()> requests;
    QTimer timer;
};

// The system's handler of file: addresses, recorded in place of opening anything.
class FileHandler : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void handleUrl(const QUrl &url) { opened << url; }
};

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class EngineBrowserFixture : public QObject {
    Q_OBJECT

public:
    explicit EngineBrowserFixture(const EngineTestEnvironment &environment)
        : certificates(environment.certificates)
        , server(certificates.serverCertificate, certificates.serverKey)
        , askingProxy(startServerAndProxy())
    {
    }

protected Q_SLOTS:
    void initTestCase();
    void init() { server.clearRequests(); }
    // Each test starts with every site at 100 per cent, as zoom is kept for all views.
    void cleanup() { component.zoomPerSite().forgetAll(); }

protected:
    // The screen with a history /index.html, /page2.html, /page3.html, shown at /page2.html:
    // the bar shows its back button and both going back and forward are possible.
    void openInTheMiddleOfAHistory(ShownScreen &screen);
    // Where the keyboard focus is before a key: "page", "bar" or "nowhere".
    void placeFocus(ShownScreen &screen, const QString &where);
    static bool focusInPage(QWebEngineView *view)
    {
        QWidget *focused = QApplication::focusWidget();
        return focused && (focused == view || view->isAncestorOf(focused));
    }
    // The view's own panel of that accessible name: the find box, the downloads.
    static QWidget *overlay(QWebEngineView *view, const QString &name)
    {
        for (QWidget *widget : view->findChildren<QWidget *>())
            if (widget->accessibleName() == name && qobject_cast<QFrame *>(widget))
                return widget;
        return nullptr;
    }
    static QWidget *findBox(QWebEngineView *view) { return overlay(view, "Find in page"); }
    static QPrintDialog *printDialog()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QPrintDialog *>(widget); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // The screen on the browser fixture, loaded, its window active.
    void openBrowserPage(ShownScreen &screen)
    {
        screen.page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen.page));
        QVERIFY(screen.rebuiltTimes(1));
    }
    void clickElement(ShownScreen &screen, const QString &id)
    {
        clickInPage(screen.view, centreOfElement(screen.view, id));
    }
    // Whether the fixture's paragraph shows the engine's find highlights (yellow, the active
    // match orange); the text is black on white.
    static bool showsFindHighlights(QWebEngineView *view)
    {
        const QVariantList box =
            evaluate(view, "(() => { const r = document.getElementById('quote')"
                           ".getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")
                .toList();
        if (box.size() != 4)
            return false;
        const QRect paragraph(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt());
        const QImage image = view->grab().toImage();
        for (int y = paragraph.top(); y <= paragraph.bottom(); y += 2)
            for (int x = paragraph.left(); x <= paragraph.right(); x += 2) {
                const QColor colour = image.pixelColor(x, y);
                if (colour.red() > 200 && colour.green() > 120 && colour.blue() < 90)
                    return true;
            }
        return false;
    }
    static double pageZoom(QWebEngineView *view)
    {
        return evaluate(view, "window.devicePixelRatio").toDouble();
    }

    // Whether the page's own zoom is `factor` within 10 seconds.
    static bool zoomedTo(QWebEngineView *view, double factor)
    {
        return QTest::qWaitFor([&] { return qAbs(pageZoom(view) - factor) < 0.01; }, 10000);
    }

    // The server listens before the proxy that leads to it, and both before the engine
    // starts, so that the engine takes the proxy from its start (loopback hosts go past it).
    // A company's proxy that wants ann's password ("right").
    TestProxy *startServerAndProxy()
    {
        if (!server.listen())
            qFatal("The test server could not listen");
        auto *asking = new TestProxy(server.port(), "ann:right", this);
        if (!asking->listen())
            qFatal("The test proxy could not listen");
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", asking->port()));
        return asking;
    }

    TestCertificates certificates;
    TestHttpsServer server;
    TestProxy *askingProxy;
    EngineWebViewComponent component;
};
