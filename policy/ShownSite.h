#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// Whose page the window shows. The window has no address bar: while the shown page is not on
// the service's site, the bar and the window's title name the site it is on, so that a page
// reached by a redirect, a form or a page's own script cannot pass for the service.

// The address that answers for a page: its own, the inner address of a blob:, or for a page
// with no origin of its own (about:blank, data:) the page that made it.
QUrl addressAnsweringFor(const QUrl &address, const QUrl &madeBy);

// The name the bar shows for the shown page (`madeBy`: the page that opened it) while it is not
// on the service's site; empty while it is, and while nothing is known of it yet.
QString foreignSiteName(const QUrl &shown, const QUrl &madeBy, const QUrl &service);

// Of a page's history back from the current entry (`back`, the nearest first), the first entry
// on the service's site: the way back to the service. -1 where there is none.
int nearestServiceEntry(const QList<QUrl> &back, const QUrl &service);
