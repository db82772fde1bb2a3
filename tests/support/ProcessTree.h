#pragma once

#include <QList>
#include <QSet>

// Linux /proc readings of a process and everything it started (the engine's helper processes).

// Every process of the tree below `root`, root included.
QSet<qint64> processTree(qint64 root);

// The TCP ports that processes of the tree below `root` listen on.
QList<int> listeningPorts(qint64 root);

// The proportional set size of the whole tree, in kilobytes (smaps_rollup).
qint64 proportionalSetSizeKb(qint64 root);

// CPU time used so far by the whole tree, in microseconds.
qint64 cpuTimeUs(qint64 root);
