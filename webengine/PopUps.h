#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class EnginePage;
class PopUpWindow;
class KeptZoom;
class SignIns;
class SitePermissionAnswers;
class UserActivity;
class QWebEngineNewWindowRequest;
class QWebEnginePage;
class QWebEngineProfile;
class QWidget;

// The pop-up windows (PopUpWindow) that the pages of one view open, as sign-in pages of an
// identity provider or a mail being written: each a page of the same rules in a window of its
// own, over the view's window, which owns them. A pop-up's close box asks its page as the main
// window's does (a CloseGuard of its own); its page's own window.close() closes it at once.
class PopUps : public QObject {
    Q_OBJECT

public:
    // What every page of the program is made with (see EnginePage), and `owner`: the window
    // the pop-ups stand over.
    PopUps(QWebEngineProfile *profile, const QUrl &service, UserActivity *activity, KeptZoom *zoom,
           SitePermissionAnswers *permissions, SignIns *signIns, QWidget *owner);

    // Opens the window `opener` asked for in `request`.
    void open(EnginePage *opener, QWebEngineNewWindowRequest &request);
    // `ownerAsking`: whether the owner's close is asking its pages (the pop-ups' among them): a
    // pop-up whose page agreed then stays until the owner closes, and with the owner where a
    // later page keeps it.
    void setOwnerAsking(std::function<bool()> ownerAsking)
    {
        this->ownerAsking = std::move(ownerAsking);
    }
    // Whether `page` is the page of one of these windows.
    bool contains(QWebEnginePage *page) const { return pages.contains(page); }
    // The pages of the open pop-ups, the newest first: the owner's close asks them first.
    QList<EnginePage *> pagesTopDown() const;
    // The owner closes (its pages agreed, or the end came from outside): the pop-ups go with it,
    // without asking again.
    void closeAll();

private:
    QWebEngineProfile *profile;
    QUrl service;
    UserActivity *activity;
    KeptZoom *zoom;
    SitePermissionAnswers *permissions;
    SignIns *signIns;
    QWidget *owner;
    QList<QPointer<EnginePage>> pages;
    QList<QPointer<PopUpWindow>> windows;
    std::function<bool()> ownerAsking;
};
