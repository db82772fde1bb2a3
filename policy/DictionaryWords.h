#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The user's own words for the spelling, in the engine's word list of the profile: UTF-8, one
// word a line, and a last line "checksum_v1 = ..." once the engine has written it itself.

// Whether `word` may go into the list: one word as the checker splits text (no white space, no
// control character) and as long as the engine keeps one (fewer than 99 bytes).
bool canAddToDictionary(const QString &word);

// The words a list holds.
QStringList dictionaryWords(const QByteArray &list);

// The list with `word` added where it is not there yet. The engine's checksum line is left
// out: the engine takes a list without one as it stands, and one that no longer matches would
// make it drop the list.
QByteArray dictionaryWithWord(const QByteArray &list, const QString &word);
