// SPDX-License-Identifier: Apache-2.0
#include "ui/job_in_flight_prompt.h"

#include "net/print_job_sender.h"
#include "ui/message_boxes.h"

#include <QMessageBox>
#include <QPushButton>

namespace receiptnet::ui {

JobInFlightChoice askAboutJobInFlight(QWidget* parent, const JobInFlightTexts& texts, net::PrintJobSender& sender)
{
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kApplicationTitle), texts.question, QMessageBox::NoButton,
                    parent);
    // Plain text, so nothing in the question is taken as rich text markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton* wait = box.addButton(texts.wait, QMessageBox::RejectRole);
    QPushButton* abandon = box.addButton(texts.abandon, QMessageBox::DestructiveRole);
    // Enter and Escape both pick wait, the choice that cuts nothing.
    box.setDefaultButton(wait);
    box.setEscapeButton(wait);
    // A job that ends while the question is up leaves nothing to decide.
    QObject::connect(&sender, &net::PrintJobSender::busyChanged, &box, [&box](bool busy) {
        if (!busy)
            box.done(QMessageBox::Cancel);
    });
    box.exec();
    // Only a click on abandon gives Abandon: Escape clicks wait, and when the sender goes idle,
    // done(Cancel) closes the box with no button clicked, which also reads as Wait.
    return box.clickedButton() == abandon ? JobInFlightChoice::Abandon : JobInFlightChoice::Wait;
}

} // namespace receiptnet::ui
