#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

namespace morvane::test {

// Answers every modal dialog that comes up while it lives: accepts a message box, keeping its
// text, and cancels any other dialog, keeping its class name. A dialog nobody expected thus
// fails a test instead of hanging it.
class ModalAnswerer {
public:
    ModalAnswerer()
    {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                text = box->text();
                box->accept();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialogs << QString::fromLatin1(dialog->metaObject()->className());
                dialog->reject();
            }
        });
        poll_.start();
    }
    QString text; // of the last message box
    QStringList dialogs; // the other dialogs, in order

private:
    QTimer poll_;
};

} // namespace morvane::test
