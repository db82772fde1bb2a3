#pragma once

#include <QString>
#include <QStringList>

// The Accept-Language header (and with it the page's navigator.languages) for the user's
// languages in order of preference, as the system names them (QLocale::uiLanguages: "de-DE",
// "de-Latn-DE", "en_GB", "C"). Each becomes a language with its region, without the script;
// a language's own form follows its last regional one unless the user listed it; the quality
// falls by 0.1 from the second on, to 0.1. Entries that are no language tag are left out; with
// none left (the C locale), the header is US English ("en-US,en;q=0.9").
QString acceptLanguageHeader(const QStringList &userLanguages);

// A system's name of a language as a tag of its language and region: "de-Latn-DE" and "de_DE"
// become "de-DE", "de" stays; empty for anything that is no language tag ("C", header text).
QString languageAndRegion(const QString &name);
