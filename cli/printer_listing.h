// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "registry/printer_registry.h"

#include "discovery/record_fields.h"
#include "net/status_survey.h"

#include <QJsonObject>
#include <QJsonValue>

#include <optional>
#include <string>
#include <vector>

namespace receiptnet::cli {

/// What a pass found out about a row beyond the record's fields.
struct RowMarks {
    bool complete = false;  // the printer answered every query of its chain
    bool reachable = true;  // its address lies in the subnet of the interface it answered on
    std::optional<net::StatusOutcome> status{}; // asked for: its real-time status
    double statusWait = 0;                      // the status's wait, in seconds
};

/// One line per printer: its row caption, then its main fields, and a
/// warning for a printer outside its interface's subnet (marks: one per row),
/// and its status when the marks carry one.
std::string listingText(const PrinterRegistry& registry, const std::vector<RowMarks>& marks);

/// A JSON array, one object per printer on a line of its own, with every
/// field discovery fills, named as in the record, printer texts decoded as
/// Windows-1252, then "reachable" and "complete" from the marks, and the
/// status columns of a row that carries one.
std::string listingJson(const PrinterRegistry& registry, const std::vector<RowMarks>& marks);

/// The same fields as listingJson as CSV (RFC 4180): a header line of the
/// names, then one line per printer, texts in UTF-8, every line ending CR LF.
/// A printer text that a spreadsheet would take for a formula gets a ' in
/// front (rollout::guardedCell), which the plan reader drops again.
/// withStatus adds the status columns, which every row's marks then carry.
std::string listingCsv(const PrinterRegistry& registry, const std::vector<RowMarks>& marks, bool withStatus = false);

/// What a CSV file starts with: UTF-8's byte-order mark when asked, which
/// spreadsheets need to read a CSV file's accents as UTF-8 (without it
/// Excel reads the file in the computer's code page); the plan reader takes
/// files with it or without.
std::string csvStart(bool byteOrderMark);

/// A text as one CSV field: quoted when it holds a comma, a quote or a line
/// break, quotes doubled.
std::string csvField(const std::string& utf8);

/// A printer's line of listingText, without the line feed.
std::string printerLine(const TPrinterInfo& printer);

/// A printer's object of listingJson, without the marks.
QJsonObject printerJson(const TPrinterInfo& printer);

/// A field's value as JSON: a number, or a string.
QJsonValue fieldJson(const discovery::RecordField& field);

} // namespace receiptnet::cli
