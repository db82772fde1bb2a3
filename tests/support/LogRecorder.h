#pragma once

#include <QStringList>
#include <QtGlobal>

#include <algorithm>

// Records the messages the program logs while it lives, so that a test can wait for one; each
// goes on to the handler before it (Qt Test's, which checks QTest::ignoreMessage()).
class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder &) = delete;
    LogRecorder &operator=(const LogRecorder &) = delete;

    bool contains(const QString &message) const { return messages.contains(message); }
    // Whether a message holds `part`.
    bool mentions(const QString &part) const
    {
        return std::any_of(messages.begin(), messages.end(),
                           [&part](const QString &message) { return message.contains(part); });
    }

private:
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QStringList messages;
    QtMessageHandler previous;
};
