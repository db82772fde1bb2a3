#pragma once

#include <QStringList>

// The languages whose spelling is checked, from the user's languages in order of preference
// (as the system names them: "de-DE", "de_AT", "de") and the dictionaries the program has
// ("de-DE", "en-US"): the first of the user's languages with a dictionary, of its own region or
// else of another region of that language, and English beside it (the user's English where
// the user lists one, else US English). Nothing where no dictionary fits.
QStringList spellingLanguages(const QStringList &userLanguages, const QStringList &dictionaries);
