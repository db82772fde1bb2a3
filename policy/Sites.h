#pragma once

#include <QString>
#include <QUrl>

// The site of a host: its registrable domain by the Public Suffix List (app.tarnwell.com and
// tarnwell.com are both tarnwell.com; a.example.co.uk is example.co.uk), never guessed from
// the dots. A host with no registrable domain (an IP address, localhost, a public suffix
// itself) is a site of its own.
QString siteOf(const QString &host);

// Whether both addresses are on one site (the scheme aside).
bool isSameSite(const QUrl &one, const QUrl &other);
