#pragma once

#include <QLocale>

// The locale the program writes its own texts in (sizes in the download strip, say): US
// English, as its words are. The process keeps the system's locale as its default, which the
// engine hands each page's renderer as it starts, so that the pages' dates and numbers follow
// the user's language.
inline QLocale textLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}
