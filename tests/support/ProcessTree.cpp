#include "support/ProcessTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {

// The fields of /proc/PID/stat after the command name.
QList<QByteArray> statFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2).split(' ');
}

} // namespace

QSet<qint64> processTree(qint64 root)
{
    QHash<qint64, qint64> parents;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool isProcess = false;
        const qint64 pid = entry.toLongLong(&isProcess);
        if (isProcess)
            parents.insert(pid, statFields(pid).value(1).toLongLong());
    }
    QSet<qint64> tree{root};
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = parents.cbegin(); it != parents.cend(); ++it)
            if (tree.contains(it.value()) && !tree.contains(it.key())) {
                tree.insert(it.key());
                grew = true;
            }
    }
    return tree;
}

QList<int> listeningPorts(qint64 root)
{
    QSet<QString> sockets;
    static const QRegularExpression socket(QStringLiteral("socket:\\[(\\d+)\\]"));
    for (qint64 pid : processTree(root)) {
        QDirIterator descriptors(QStringLiteral("/proc/%1/fd").arg(pid),
                                 QDir::Files | QDir::System);
        while (descriptors.hasNext()) {
            const QString target = QFileInfo(descriptors.next()).symLinkTarget();
            if (const auto match = socket.match(target); match.hasMatch())
                sockets.insert(match.captured(1));
        }
    }
    QList<int> ports;
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(table);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 9 && fields[3] == "0A" && sockets.contains(fields[9]))
                ports.append(fields[1].split(':').value(1).toInt(nullptr, 16));
        }
    }
    return ports;
}

qint64 proportionalSetSizeKb(qint64 root)
{
    qint64 total = 0;
    for (qint64 pid : processTree(root)) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : rollup.readAll().split('\n'))
            if (line.startsWith("Pss:"))
                total += line.simplified().split(' ').value(1).toLongLong();
    }
    return total;
}

qint64 cpuTimeUs(qint64 root)
{
    // schedstat counts the time on the CPU in nanoseconds, thread by thread; the tick-based
    // counters of stat are too coarse for an idle process.
    qint64 nanoseconds = 0;
    for (qint64 pid : processTree(root)) {
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile schedstat(tasks.filePath(task) + "/schedstat");
            if (schedstat.open(QIODevice::ReadOnly))
                nanoseconds += schedstat.readAll().split(' ').value(0).toLongLong();
        }
    }
    return nanoseconds / 1000;
}
