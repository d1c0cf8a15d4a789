#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace morvane::test {

// Answers every modal dialog that comes up while it lives: accepts a message box, keeping its
// text, and hands any other dialog to `answerDialog`, or else cancels it, keeping its class name
// and title. A dialog nobody expected thus fails a test instead of hanging it.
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
                titles << dialog->windowTitle();
                if (answerDialog)
                    answerDialog(dialog);
                else
                    dialog->reject();
            }
        });
        poll_.start();
    }
    QString text; // of the last message box
    QStringList dialogs; // the other dialogs, in order
    QStringList titles; // their window titles
    std::function<void(QDialog*)> answerDialog;

private:
    QTimer poll_;
};

} // namespace morvane::test
