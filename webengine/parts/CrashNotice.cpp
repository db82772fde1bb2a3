#include "webengine/parts/CrashNotice.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CrashNotice::CrashNotice(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto *title = new QLabel(tr("This page stopped working"), this);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    title->setFont(font);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(tr("Reload it to go on where you were."), this), 0,
                      Qt::AlignHCenter);
    auto *reload = new QPushButton(tr("Reload"), this);
    reload->setDefault(true);
    connect(reload, &QPushButton::clicked, this, &CrashNotice::reloadRequested);
    layout->addSpacing(12);
    layout->addWidget(reload, 0, Qt::AlignHCenter);
    layout->addStretch(2);
}
