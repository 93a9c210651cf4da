// SPDX-License-Identifier: Apache-2.0
#include "ui/main_form.h"

#include "ui_main_form.h"

#include "printing/pixel_image.h"
#include "text/cp1252.h"
#include "ui/configuration_outcome_text.h"
#include "ui/cut_text_tooltip_delegate.h"
#include "ui/documentation_file.h"
#include "ui/error_guard.h"
#include "ui/fixed_row_height_delegate.h"
#include "ui/language_switch.h"
#include "ui/list_clicks.h"
#include "ui/maker_links.h"
#include "ui/message_boxes.h"
#include "ui/job_in_flight_prompt.h"
#include "ui/job_in_flight_text.h"
#include "ui/modal_result.h"
#include "ui/window_placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QImage>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace receiptnet::ui {
namespace {

// Where the window was designed to open, in pixels at 96 dpi, when the
// screen has room for it there.
constexpr QPoint kDesignedPosition{461, 234};
constexpr int kListRowHeight = 17;
constexpr int kComboItemHeight = 17;
constexpr int kFontPixels = 15;
constexpr int kMemoFontPixels = 11;

printing::PixelImage pixelsOf(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    printing::PixelImage pixels(std::size_t(rgb.width()), std::size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            pixels.setPixel(std::size_t(x), std::size_t(y),
                            {std::uint8_t(qRed(line[x])), std::uint8_t(qGreen(line[x])), std::uint8_t(qBlue(line[x]))});
    }
    return pixels;
}

// The memo's text as typed. toPlainText() would turn a no-break space into
// a plain one, and Windows-1252 has a byte of its own for it (0xA0). The
// paragraph and line separators become line breaks, as toPlainText() makes
// them.
QString typedText(const QPlainTextEdit& memo)
{
    QString text = memo.document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    return text;
}

} // namespace

TMainForm::TMainForm(SearchScope scope, QWidget* parent)
    : QWidget(parent)
    , ui_(std::make_unique<Ui::TMainForm>())
    , scope_(scope)
    , listModel_([this](int row) {
        QString text;
        ListBox1Data(row, text);
        return text;
    })
{
    ui_->setupUi(this);
    // A fixed dialog frame with a close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    move(kDesignedPosition);
    applyDesignFonts();

    ui_->Label3->setText(QString::fromUtf8(kWebCaption));
    ui_->Label4->setText(QString::fromUtf8(kNoticeText));
    ui_->Label6->setText(QString::fromUtf8(kMailCaption));
    for (QLabel* link : {ui_->Label3, ui_->Label6}) {
        QPalette blue = link->palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        link->setPalette(blue);
    }
    fitTexts();
    // The print buttons' texts change inside the panel, which is where they
    // ask for a new layout.
    ui_->Panel1->installEventFilter(this);

    ui_->ListBox1->setModel(&listModel_);
    ui_->ListBox1->setItemDelegate(new CutTextTooltipDelegate(kListRowHeight, ui_->ListBox1));
    ui_->ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_->ComboBox1->setItemDelegate(new FixedRowHeightDelegate(kComboItemHeight, ui_->ComboBox1));
    ui_->Button1->setFocus();

    connectHandlers();
    runGuarded([this] { FormCreate(); });
}

TMainForm::~TMainForm()
{
    runGuarded([this] { FormDestroy(); });
}

bool TMainForm::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        fitTexts();
    // Before the window first appears, and only then: a window the user has
    // moved stays where it was put.
    if (event->type() == QEvent::Show && !placedOnScreen_) {
        placedOnScreen_ = true;
        if (const QScreen* shownOn = screen())
            move(fittedPosition(frameGeometry(), shownOn->availableGeometry()));
    }
    return QWidget::event(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->Panel1 && event->type() == QEvent::LayoutRequest)
        fitTexts();
    return QWidget::eventFilter(watched, event);
}

void TMainForm::fitTexts()
{
    textFitting_.fit({ui_->Label2, ui_->Label3, ui_->Label4, ui_->Label6, ui_->Label7},
                     {ui_->Label5, ui_->Button1, ui_->Button2, ui_->Button3, ui_->Button4, ui_->Button5, ui_->Button6,
                      ui_->Button7});
}

void TMainForm::applyDesignFonts()
{
    // Arial and Courier New where installed; fontconfig substitutes their
    // metric-compatible Liberation twins elsewhere, so texts fit as designed.
    QFont text(QStringLiteral("Arial"));
    text.setPixelSize(kFontPixels);
    setFont(text);
    QFont heading = text;
    heading.setBold(true);
    ui_->Label1->setFont(heading);
    ui_->Label5->setFont(heading);
    QFont memo(QStringLiteral("Courier New"));
    memo.setPixelSize(kMemoFontPixels);
    ui_->Memo1->setFont(memo);
}

void TMainForm::connectHandlers()
{
    connect(ui_->Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    for (QPushButton* button : {ui_->Button2, ui_->Button3, ui_->Button4, ui_->Button5, ui_->Button6})
        connect(button, &QPushButton::clicked, this, guarded([this, button] { Button2Click(button); }));
    connect(ui_->Button7, &QPushButton::clicked, this, guarded([this] { Button7Click(); }));
    connect(new ListClicks(ui_->ListBox1), &ListClicks::doubleClicked, this, guarded([this] { Button7Click(); }));
    for (ClickLabel* flag : {ui_->Image2, ui_->Image3})
        connect(flag, &ClickLabel::clicked, this, guarded([this, flag] { Image2Click(flag); }));
    connect(ui_->Label3, &ClickLabel::clicked, this, guarded([this] { Label3Click(); }));
    connect(ui_->Label6, &ClickLabel::clicked, this, guarded([this] { Label6Click(); }));

    connect(&IdUDPServer1, &net::ControlChannel::printerAdded, this,
            [this] { listModel_.setCount(int(FPrinters.size())); });
    connect(&IdUDPServer1, &net::ControlChannel::printerChanged, this,
            [this](std::size_t row) { listModel_.refreshRow(int(row)); });
    connect(&IdUDPServer1, &net::ControlChannel::protocolError, &refusalNotice_, &RefusalNotice::refused);
    connect(&IdTCPClient1, &net::PrintJobSender::jobFailed, this,
            [](quint64, const QString& message) { showApplicationError(message); });
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!IdTCPClient1.isBusy())
        return QWidget::closeEvent(event);
    if (askAboutJobInFlight(this, jobInFlightTexts(FLanguage), IdTCPClient1) == JobInFlightChoice::Abandon) {
        IdTCPClient1.abandon();
        return QWidget::closeEvent(event);
    }
    event->ignore();
    if (!IdTCPClient1.isBusy()) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    connect(&IdTCPClient1, &net::PrintJobSender::busyChanged, this, [this](bool busy) {
        if (!busy)
            close();
    }, Qt::SingleShotConnection);
}

void TMainForm::FormCreate()
{
    FLanguage = QStringLiteral("fr");
    FFixedJobs = printing::buildFixedPrintJobs(pixelsOf(ui_->Image1->pixmap().toImage()));
    ui_->ComboBox1->clear();
    for (const std::string& address : searchAddresses(scope_))
        ui_->ComboBox1->addItem(QString::fromStdString(address));
    // With no address nothing is selected and a search binds to all interfaces.
    ui_->ComboBox1->setCurrentIndex(ui_->ComboBox1->count() > 0 ? 0 : -1);
}

void TMainForm::FormDestroy()
{
    // Reception stops first; a datagram already waiting for this thread goes
    // with the socket. The print job sender finishes the job it is sending
    // within its own bound when it is freed.
    IdUDPServer1.endpoint().close();
}

discovery::DiscoveryPlan TMainForm::searchPlan()
{
    discovery::DiscoveryPlan plan;
    plan.followStragglers = true;
    return plan;
}

void TMainForm::ListBox1Data(int Index, QString& Data) const
{
    Data = printerName(std::size_t(Index));
}

QString TMainForm::printerName(std::size_t row) const
{
    return QString::fromStdU16String(cp1252::decode(PrinterCaption(FPrinters.at(row))));
}

int TMainForm::selectedRow() const
{
    const QModelIndexList selected = ui_->ListBox1->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

TPrinterInfo& TMainForm::SelectedPrinter()
{
    const int row = selectedRow();
    if (row < 0)
        throw std::out_of_range("no printer selected");
    return FPrinters.at(std::size_t(row));
}

bool TMainForm::requireSelection()
{
    if (selectedRow() >= 0)
        return true;
    showPlainMessage(this, ui_->Label7->text());
    return false;
}

void TMainForm::Button1Click()
{
    IdUDPServer1.search(ui_->ComboBox1->currentText().toStdString());
}

void TMainForm::Button2Click(QObject* Sender)
{
    if (!requireSelection())
        return;
    ByteString job;
    switch (Sender->property("tag").toInt()) {
    case 1:
        job = printing::plainTextJob(typedText(*ui_->Memo1).toStdU16String());
        break;
    case 2:
        job = FFixedJobs.FBitmapCommand;
        break;
    case 3:
        job = FFixedJobs.FCutCommand;
        break;
    case 4:
        job = FFixedJobs.FDrawerCommand;
        break;
    case 5:
        job = printing::BarcodeCommand(ui_->Edit1->text().toStdU16String());
        break;
    default:
        return;
    }
    // Queued behind a job still being sent; a failure comes back as jobFailed.
    // The window keeps the sender's defaults, the same as the command line's:
    // a printer may answer nothing for 30 s, and a job may take 30 minutes
    // (1 MiB to a printer reading 1 KB/s) before it fails with 10060.
    IdTCPClient1.submit(SelectedPrinter().IP, std::move(job));
}

void TMainForm::Button7Click()
{
    if (!requireSelection() || !ConfigForm)
        return;
    if (ConfigForm->EditPrinter() != mrOk)
        return;
    // The row is read again: the list may have grown while the dialog was
    // open. Replies then carry the sequence; each one repaints the row, so
    // it shows the new location and, at the end of a move, the new address.
    const std::size_t row = std::size_t(selectedRow());
    std::erase_if(configurations_, [](const auto& running) { return running.isNull(); });
    // Two exchanges for one printer would answer each other's replies.
    if (std::any_of(configurations_.begin(), configurations_.end(),
                    [row](const auto& running) { return running->row() == row; })) {
        showPlainMessage(this, configurationBusyText(printerName(row), FLanguage));
        return;
    }
    auto* configuration = new net::PrinterConfiguration(IdUDPServer1, FPrinters, row, ConfigForm->changes(), {}, this);
    configurations_.emplace_back(configuration);
    // Queued: finished comes from inside the configuration's own slot.
    connect(configuration, &net::PrinterConfiguration::finished, this,
            [this, configuration] { configurationFinished(configuration); }, Qt::QueuedConnection);
}

void TMainForm::configurationFinished(net::PrinterConfiguration* configuration)
{
    configuration->deleteLater();
    const QString text = configurationOutcomeText(*configuration, printerName(configuration->row()),
                                                  net::ConfigurationTiming{}, FLanguage);
    if (!text.isEmpty())
        showPlainMessage(this, text);
}

void TMainForm::Image2Click(QObject* sender)
{
    const auto language = languageOfFlag(sender->property("tag").toInt());
    if (!language)
        return;
    useLanguage(*language);
    emit languageChosen(*language);
}

void TMainForm::useLanguage(const QString& code)
{
    // Kept even when applying fails: the next click reads it again anyway.
    FLanguage = code;
    applyLanguage(*this, ConfigForm, FLanguage);
}

void TMainForm::Label3Click()
{
    QUrl address(QString::fromUtf8(kWebAddress));
    if (address.isRelative()) {
        const QString file = documentationFile(QCoreApplication::applicationDirPath(), address.path());
        if (file.isEmpty())
            return;
        address = QUrl::fromLocalFile(file);
    }
    // Without a browser nothing opens, and there is nothing to tell the user.
    QDesktopServices::openUrl(address);
}

void TMainForm::Label6Click()
{
    if (*kMailAddress != '\0')
        QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + QString::fromUtf8(kMailAddress)));
}

} // namespace receiptnet::ui
