#pragma once

#include <QStringList>

// The arguments the program was started with, after its name: on Windows from the wide command
// line (a link passed as "%1" keeps every character), elsewhere from argv in the locale's
// encoding. Read here only; the toolkit is never handed them.
QStringList programArguments(int argc, char *argv[]);

// The folder of the running program, found without the toolkit (tarnwell --policies starts
// none): Windows' module file name, Linux's /proc/self/exe.
QString programFolder();
