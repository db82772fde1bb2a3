/*
 * Builds a two-button message box and hands it back unshown, with the button to compare the answer
 * against.
 */
#include "webengine/parts/Questions.h"

#include <QPushButton>

Question makeQuestion(QMessageBox::Icon icon, const QString &title, const QString &text,
                      const QString &yesText, const QString &noText, QWidget *parent)
{
    auto *box = new QMessageBox(icon, title, text, QMessageBox::NoButton, parent);
    // Keeps markup in the text from being rendered.
    box->setTextFormat(Qt::PlainText);
    QPushButton *yes = box->addButton(yesText, QMessageBox::AcceptRole);
    QPushButton *no = box->addButton(noText, QMessageBox::RejectRole);
    box->setDefaultButton(no);
    box->setEscapeButton(no);
    return {box, yes};
}
