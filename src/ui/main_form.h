// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "net/control_channel.h"
#include "net/printer_configuration.h"
#include "net/print_job_sender.h"
#include "printing/print_jobs.h"
#include "registry/printer_registry.h"
#include "ui/config_form.h"
#include "ui/refusal_notice.h"
#include "ui/search_addresses.h"
#include "ui/text_fitting.h"
#include "ui/virtual_list_model.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>


class QLabel;

namespace Ui {
class TMainForm;
}

namespace receiptnet::ui {

/// The main window: finds printers, lists them, and sends the print tests.
/// Its handlers read the controls, call the core and carry out what it asks;
/// the controls keep the names of the layout, which the language resources
/// address them by.
class TMainForm : public QWidget {
    Q_OBJECT
public:
    /// Builds the window from its layout and runs FormCreate. scope says which
    /// local addresses the interface list offers.
    explicit TMainForm(SearchScope scope = SearchScope::AllInterfaces, QWidget* parent = nullptr);
    /// Runs FormDestroy, then frees the registry after everything that feeds it.
    ~TMainForm() override;

    /// The record of the selected row. Throws std::out_of_range when no row
    /// is selected: check with requireSelection() first.
    TPrinterInfo& SelectedPrinter();
    /// The selected row, or -1.
    int selectedRow() const;
    /// True when a row is selected; otherwise shows the selection prompt (the
    /// current text of Label7) and returns false.
    bool requireSelection();

    /// The printers found so far (FPrinters).
    PrinterRegistry& printers() { return FPrinters; }
    /// The control protocol's endpoint and reply handler (IdUDPServer1).
    net::ControlChannel& controlChannel() { return IdUDPServer1; }
    /// The configuration dialog Start opens. It is created after this window
    /// and destroyed before it, so it is held weakly: once it is gone, Start
    /// does nothing.
    void setConfigForm(TConfigForm* form) { ConfigForm = form; }
    /// Shows both windows in the language of that code ("FR", "EN"), as its
    /// flag does. Throws FormTextError when its texts cannot be applied.
    void useLanguage(const QString& code);

signals:
    /// A flag was clicked and its language applied.
    void languageChosen(const QString& code);

public slots:
    /// Search: binds to ComboBox1's address and runs a pass of discovery.
    void Button1Click();
    /// The five print buttons, told apart by their "tag" property.
    void Button2Click(QObject* Sender);
    /// Configure the selected printer (also a double click on the list).
    void Button7Click();
    /// The language flags, told apart by their "tag" property.
    void Image2Click(QObject* sender);
    /// Opens the web link.
    void Label3Click();
    /// Opens the mail link.
    void Label6Click();

protected:
    /// Controls whose text changed ask for a new layout: texts are fitted again.
    /// At its first showing the window moves onto the screen if need be.
    bool event(QEvent* event) override;
    /// With a print job still being sent, asks whether to wait for it (the
    /// window then closes once it is sent) or abandon it (cut, and reset so
    /// that the printer can tell).
    void closeEvent(QCloseEvent* event) override;
    /// The same for the controls of the print panel.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// How the Search button's pass runs.
    static discovery::DiscoveryPlan searchPlan();
    /// Fits the texts of labels and buttons to the font they are drawn with.
    void fitTexts();
    void FormCreate();
    void FormDestroy();
    void applyDesignFonts();
    void connectHandlers();
    /// The text of the list's row Index (the list box's data event).
    void ListBox1Data(int Index, QString& Data) const;
    /// The printer's row as the list shows it, for the boxes that name it.
    QString printerName(std::size_t row) const;
    /// Tells how a configuration ended, when it did not end as asked.
    void configurationFinished(net::PrinterConfiguration* configuration);

    std::unique_ptr<Ui::TMainForm> ui_;
    SearchScope scope_;
    QString FLanguage;
    printing::FixedPrintJobs FFixedJobs; // FBitmapCommand, FCutCommand, FDrawerCommand
    // Declared before everything that refers to it, so that it is freed after
    // them: no reply is handled, and no row is asked for, once it is gone.
    PrinterRegistry FPrinters;
    net::ControlChannel IdUDPServer1{FPrinters, searchPlan()};
    // The configurations running, one at most a printer; each is a child of
    // this window and deletes itself once it has been told.
    std::vector<QPointer<net::PrinterConfiguration>> configurations_;
    net::PrintJobSender IdTCPClient1;
    RefusalNotice refusalNotice_{this, IdUDPServer1};
    VirtualListModel listModel_;
    QPointer<TConfigForm> ConfigForm;
    TextFitting textFitting_;
    bool placedOnScreen_ = false;
};

} // namespace receiptnet::ui
