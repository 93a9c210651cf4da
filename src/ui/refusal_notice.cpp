// SPDX-License-Identifier: Apache-2.0
#include "ui/refusal_notice.h"

#include "net/control_channel.h"
#include "protocol/reply_effects.h"
#include "ui/message_boxes.h"

namespace receiptnet::ui {
namespace {

// The words are the protocol's, the same in both languages; the count is
// only a number, so it needs no words of either.
QString refusalText(std::size_t refusals)
{
    const QString text = QString::fromLatin1(protocol::kProtocolErrorMessage);
    return refusals > 1 ? QStringLiteral("%1 (\u00D7%2)").arg(text).arg(refusals) : text;
}

} // namespace

RefusalNotice::RefusalNotice(QWidget* window, net::ControlChannel& channel)
    : window_(window)
    , channel_(channel)
{
    countTimer_.setInterval(kCountInterval);
    connect(&countTimer_, &QTimer::timeout, this, &RefusalNotice::takeWaitingRefusals);
}

RefusalNotice::~RefusalNotice()
{
    delete box_;
}

void RefusalNotice::refused()
{
    ++refusals_;
    if (box_) {
        box_->setText(refusalText(refusals_));
        return;
    }
    // Reception waits while the message is up; the endpoint is told rather
    // than kept waiting inside a modal box, which would lock the window.
    channel_.endpoint().setDeliveryHeld(true);
    box_ = makePlainMessageBox(window_, refusalText(refusals_));
    box_->setWindowModality(Qt::NonModal);
    connect(box_, &QMessageBox::finished, this, &RefusalNotice::closed);
    countTimer_.start();
    box_->show();
}

void RefusalNotice::takeWaitingRefusals()
{
    if (const std::size_t taken = channel_.dropWaitingRefusals(); taken > 0 && box_) {
        refusals_ += taken;
        box_->setText(refusalText(refusals_));
    }
}

void RefusalNotice::closed()
{
    countTimer_.stop();
    // Those that came while the box was up were part of what it told.
    channel_.dropWaitingRefusals();
    refusals_ = 0;
    box_->deleteLater();
    box_ = nullptr;
    channel_.endpoint().setDeliveryHeld(false);
}

} // namespace receiptnet::ui
