// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "protocol/configuration_changes.h"
#include "registry/printer_info.h"
#include "text/byte_string.h"
#include "ui/text_fitting.h"

#include <QDialog>

class QLabel;
class QLineEdit;

#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class TConfigForm;
}

namespace receiptnet::ui {

/// The configuration dialog: shows what the registry knows of the selected
/// printer and, on OK, builds one set datagram per changed group of
/// settings. It never talks to the printer; Start sends what it built.
class TConfigForm : public QDialog {
    Q_OBJECT
public:
    /// The record of the main window's selected row; asked again each time
    /// the dialog opens and at OK, since replies may refresh the record while
    /// the dialog is shown.
    using SelectedPrinterSource = std::function<TPrinterInfo&()>;

    /// Shown centred on parent (the main window) when it opens.
    explicit TConfigForm(SelectedPrinterSource selectedPrinter, QWidget* parent = nullptr);
    ~TConfigForm() override;

    /// Fills the dialog from the selected printer and runs it modally:
    /// mrOk when OK built at least one change, mrIgnore when OK found none,
    /// mrCancel when the user cancelled.
    int EditPrinter();

    /// What the last OK built: Location, Administrator, TCP/IP sets, each
    /// only when changed, in that order.
    const std::vector<SettingChange>& changes() const { return FChanges; }

    /// Every way out but OK (Annuler, Escape, the close box) ends here.
    void reject() override;

protected:
    /// Texts are fitted to the font when shown and when a text changes.
    bool event(QEvent* event) override;

private:
    void fill(const TPrinterInfo& printer);
    void Button1Click();
    /// The label that names a field OK can refuse, and its edit.
    struct FieldControls {
        QLabel* label;
        QLineEdit* edit;
    };
    FieldControls controlsOf(protocol::RefusedField field) const;

    std::unique_ptr<Ui::TConfigForm> ui_;
    SelectedPrinterSource SelectedPrinter;
    std::vector<SettingChange> FChanges;
    TextFitting textFitting_;
};

} // namespace receiptnet::ui
