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
    title = new QLabel(tr("This page stopped working"), this);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    title->setFont(font);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    text = new QLabel(tr("Reload it to go on where you were."), this);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    auto *reload = new QPushButton(tr("Reload"), this);
    reload->setDefault(true);
    connect(reload, &QPushButton::clicked, this, &CrashNotice::reloadRequested);
    layout->addSpacing(12);
    layout->addWidget(reload, 0, Qt::AlignHCenter);
    layout->addStretch(2);
}

void CrashNotice::showOver(QWidget *view, Kind kind)
{
    if (kind == Kind::NotStarted) {
        title->setText(tr("This page cannot be shown"));
        text->setText(tr("The program could not start the process that shows pages. Reload to "
                         "try again; if it goes on, restart the program."));
    } else {
        title->setText(tr("This page stopped working"));
        text->setText(tr("Reload it to go on where you were."));
    }
    setGeometry(view->rect());
    show();
    raise();
}
