#pragma once

#include <QSet>
#include <QString>

// The names that stand in `folder`: files, folders, links (broken ones too), hidden or not. A
// download's name is free only of all of them.
QSet<QString> namesInFolder(const QString &folder);
