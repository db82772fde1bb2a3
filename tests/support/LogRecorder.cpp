#include "support/LogRecorder.h"

namespace {
// The recorder that Qt's message handler, a plain function, reports to.
LogRecorder *current = nullptr;
} // namespace

LogRecorder::LogRecorder()
{
    Q_ASSERT(!current);
    current = this;
    previous = qInstallMessageHandler(&LogRecorder::record);
}

LogRecorder::~LogRecorder()
{
    qInstallMessageHandler(previous);
    current = nullptr;
}

void LogRecorder::record(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!current)
        return;
    current->messages << message;
    if (current->previous)
        current->previous(type, context, message);
}
