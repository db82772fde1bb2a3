#pragma once

#include <QString>
#include <QWebEngineScript>

// A script of the program's that runs as each document of a page is made, before the page's
// own: in `world`, in the main frame alone or in every frame.
QWebEngineScript documentScript(const QString &name, const QString &source, quint32 world,
                                bool everyFrame);
