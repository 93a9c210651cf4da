// SPDX-License-Identifier: Apache-2.0
#include "ui/config_form.h"

#include "ui/change_refusal_text.h"
#include "ui/error_guard.h"
#include "ui/language_switch.h"
#include "ui/modal_result.h"
#include "ui_config_form.h"

#include "protocol/configuration_changes.h"
#include "protocol/ip_flags.h"
#include "registry/printer_settings.h"
#include "registry/version_text.h"
#include "text/cp1252.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace receiptnet::ui {
namespace {

// Printer texts are raw 8-bit bytes: shown as Windows-1252, and written back
// the same way, so that an untouched text compares equal at OK.
QString fromPrinter(const ByteString& bytes)
{
    return QString::fromStdU16String(cp1252::decode(bytes));
}

ByteString toPrinter(const QString& text)
{
    return cp1252::encode(text.toStdU16String());
}

QString number(unsigned value)
{
    return QString::number(value);
}

} // namespace

TConfigForm::TConfigForm(SelectedPrinterSource selectedPrinter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , ui_(std::make_unique<Ui::TConfigForm>())
    , SelectedPrinter(std::move(selectedPrinter))
{
    ui_->setupUi(this);
    // A form's font is given in pixels, which a .ui file cannot say.
    QFont arial = font();
    arial.setPixelSize(15);
    setFont(arial);
    setFixedSize(size());
    connect(ui_->Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(ui_->Button2, &QPushButton::clicked, this, &TConfigForm::reject);
}

TConfigForm::~TConfigForm() = default;

bool TConfigForm::event(QEvent* event)
{
    // Texts set while hidden (fill, the language switch) ask for no layout.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        textFitting_.fit({ui_->Label1, ui_->Label2, ui_->Label3, ui_->Label4, ui_->Label5, ui_->Label6, ui_->Label7,
                          ui_->Label8, ui_->Label9, ui_->Label10, ui_->Label11, ui_->Label12, ui_->Label13},
                         {ui_->CheckBox1, ui_->CheckBox2, ui_->CheckBox3, ui_->Button1, ui_->Button2});
    return QDialog::event(event);
}

int TConfigForm::EditPrinter()
{
    fill(SelectedPrinter());
    if (const QWidget* mainWindow = parentWidget() ? parentWidget()->window() : nullptr) {
        // Client areas centred on each other: the frames, alike on both
        // windows, then are too, and a frame not yet known cannot skew it.
        QRect placed = geometry();
        placed.moveCenter(mainWindow->geometry().center());
        setGeometry(placed);
    }
    return exec();
}

void TConfigForm::reject()
{
    done(mrCancel);
}

void TConfigForm::fill(const TPrinterInfo& printer)
{
    ui_->Edit1->setText(fromPrinter(printer.SerialNumber));
    ui_->Edit2->setText(QString::fromStdString(versionText(printer.HardwareVersion)));
    ui_->Edit3->setText(QString::fromStdString(versionText(printer.SoftwareVersion)));
    ui_->Edit4->setText(QString::fromStdString(printer.MACAddress));
    ui_->Edit5->setText(number(printer.PrinterID));
    ui_->Edit6->setText(number(printer.PrinterType));
    ui_->Edit7->setText(number(printer.ROMVersion));
    ui_->Edit8->setText(fromPrinter(printer.ModelName));

    const protocol::IpFlagMarks marks = protocol::ipFlagMarks(printer.IPFlags);
    ui_->CheckBox1->setChecked(marks.dhcp);
    ui_->CheckBox2->setChecked(marks.apipa);
    // Set here only: APIPA stays as enabled as it opened, whatever is done
    // with DHCP meanwhile, and its check mark counts at OK either way.
    ui_->CheckBox2->setEnabled(marks.dhcp);
    ui_->CheckBox3->setChecked(marks.ping);

    ui_->Edit9->setText(QString::fromStdString(printer.IPAddress));
    ui_->Edit10->setText(QString::fromStdString(printer.SubnetMask));
    ui_->Edit11->setText(QString::fromStdString(printer.Gateway));
    ui_->Edit12->setText(fromPrinter(printer.Location));
    ui_->Edit13->setText(fromPrinter(printer.Administrator));
    // Long texts show from their start, as they are read.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->setCursorPosition(0);
}

TConfigForm::FieldControls TConfigForm::controlsOf(protocol::RefusedField field) const
{
    using protocol::RefusedField;
    const FieldControls controls[] = {
        {ui_->Label9, ui_->Edit9}, {ui_->Label10, ui_->Edit10}, {ui_->Label11, ui_->Edit11}, {ui_->Label4, ui_->Edit4}};
    static_assert(static_cast<std::size_t>(RefusedField::MACAddress) == 3);
    return controls[static_cast<std::size_t>(field)];
}

void TConfigForm::Button1Click()
{
    FChanges.clear();
    // Every field is an edit: the flags are made from the check marks alone,
    // so bits of the printer's flags they cannot show are not kept and such
    // a printer gets a TCP/IP set at the first OK. The texts are not refused
    // as the command line refuses them: the dialog's design stores a
    // character the printer lacks as "?" and cuts a text at the field's 256
    // bytes, as it always has.
    const protocol::SettingEdits edits{
        .location = toPrinter(ui_->Edit12->text()),
        .administrator = toPrinter(ui_->Edit13->text()),
        .dhcp = ui_->CheckBox1->isChecked(),
        .apipa = ui_->CheckBox2->isChecked(),
        .ping = ui_->CheckBox3->isChecked(),
        .address = ui_->Edit9->text().toStdString(),
        .mask = ui_->Edit10->text().toStdString(),
        .gateway = ui_->Edit11->text().toStdString(),
    };
    auto outcome = protocol::planConfiguration(SelectedPrinter(), edits);
    if (const auto* refused = std::get_if<protocol::ChangesRefused>(&outcome)) {
        const FieldControls field = controlsOf(refused->field);
        QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                        changeRefusalText(refused->reason, field.label->text(), languageOf(*this)), QMessageBox::Ok,
                        this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        // Takes the user to the field to mend it.
        field.edit->setFocus();
        field.edit->selectAll();
        return;
    }
    FChanges = std::move(std::get<protocol::ConfigurationPlan>(outcome).changes);
    done(FChanges.empty() ? mrIgnore : mrOk);
}

} // namespace receiptnet::ui
