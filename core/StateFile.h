#pragma once

#include <QJsonObject>
#include <QString>

// One of the small files the program keeps its own state in (the window, zoom per site), beside
// the web view's profile data: JSON the program writes and reads, never a settings file for the
// user. A missing or damaged file reads as empty, so the program starts with its defaults; a
// write replaces the whole file at once, so that a crash while writing leaves the old one.
class StateFile {
public:
    // `name` (e.g. "window.json") in the folder the program keeps its data in.
    static QString pathFor(const QString &name);

    explicit StateFile(QString path);

    QJsonObject read() const;
    // Whether the state was written; the folder is made when missing.
    bool write(const QJsonObject &state) const;

private:
    QString path;
};
