// SPDX-License-Identifier: Apache-2.0
#include "rollout/plan_rows.h"

#include "protocol/configuration_changes.h"
#include "protocol/printer_text.h"
#include "protocol/field_codec.h"
#include "text/cp1252.h"
#include "text/ipv4_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace receiptnet::rollout {
namespace {

// Maps a header name, compared after lower(), to the column it fills; two names may share one
// column.
struct ColumnName {
    std::string_view name; // lower case
    Column column;
};

// The plan's own names, then those of the inventory's header.
constexpr std::array<ColumnName, 12> kColumnNames{{
    {"mac", Column::Mac},
    {"address", Column::Address},
    {"mask", Column::Mask},
    {"gateway", Column::Gateway},
    {"dhcp", Column::Dhcp},
    {"apipa", Column::Apipa},
    {"ping", Column::Ping},
    {"location", Column::Location},
    {"administrator", Column::Administrator},
    {"macaddress", Column::Mac},
    {"ipaddress", Column::Address},
    {"subnetmask", Column::Mask},
}};

std::string lower(std::string_view text)
{
    std::string out(text);
    // Goes through unsigned char because std::tolower is undefined for negative char values, which
    // bytes of UTF-8 letters are; only ASCII letters change.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

struct CellRefused {
    RowFault reason;
    std::string cell{};
    std::size_t length = 0;
};

std::string macCell(const std::string& cell)
{
    // The usual separators are dropped first, so 00:11:22:aa:bb:cc, 00-11-22-AA-BB-CC and
    // 0011.22aa.bbcc give the same digits; the row keeps macToHex's form, which refuseShared
    // compares, so one printer written two ways still clashes.
    std::string digits;
    for (const char c : cell)
        if (c != ':' && c != '-' && c != '.' && c != ' ')
            digits += c;
    const auto mac = protocol::macFromHex(digits);
    if (!mac)
        throw CellRefused{RowFault::NotMac};
    return protocol::macToHex(*mac);
}

std::string addressCell(const std::string& cell)
{
    const auto bytes = ipv4::parseAsInetAton(cell);
    if (!bytes)
        throw CellRefused{RowFault::NotAddress, cell};
    return ipv4::format(*bytes);
}

bool switchCell(const std::string& cell)
{
    // Case is ignored, so Yes, TRUE and On all read as on; anything else, a cell with spaces
    // around its word included, is refused.
    const std::string value = lower(cell);
    for (const char* on : {"on", "yes", "true", "1"})
        if (value == on)
            return true;
    for (const char* off : {"off", "no", "false", "0"})
        if (value == off)
            return false;
    throw CellRefused{RowFault::NotOnOff, cell};
}

ByteString textCell(std::string cell)
{
    // The guard's ' comes off before the check, so a cell copied from an inventory, such as
    // '=total, is read as =total.
    auto text = protocol::printerText(unguardedCell(std::move(cell)));
    if (const auto* refused = std::get_if<protocol::TextRefused>(&text)) {
        // Each text fault becomes the row fault of that name, carrying the character at fault or,
        // for TooLong, the text's length.
        switch (refused->reason) {
        case protocol::TextFault::NotWindows1252: throw CellRefused{RowFault::NotWindows1252, refused->character};
        case protocol::TextFault::ControlCharacter: throw CellRefused{RowFault::ControlCharacter, refused->character};
        case protocol::TextFault::TooLong: throw CellRefused{RowFault::TooLong, {}, refused->length};
        }
    }
    return std::get<ByteString>(std::move(text));
}

// Throws CellRefused for a cell it cannot read; readPlan catches it and the row keeps only what
// earlier cells set.
void setCell(PlanRow& row, Column column, const std::string& cell)
{
    switch (column) {
    case Column::Mac: row.mac = macCell(cell); break;
    case Column::Address: row.address = addressCell(cell); break;
    case Column::Mask: row.mask = addressCell(cell); break;
    case Column::Gateway: row.gateway = addressCell(cell); break;
    case Column::Dhcp: row.dhcp = switchCell(cell); break;
    case Column::Apipa: row.apipa = switchCell(cell); break;
    case Column::Ping: row.ping = switchCell(cell); break;
    case Column::Location: row.location = textCell(cell); break;
    case Column::Administrator: row.administrator = textCell(cell); break;
    }
}

// Refuses every row of a group that shares a key, each naming the others' lines.
template <typename Key>
void refuseShared(std::vector<PlanRow>& rows, std::vector<RowRefusal>& refused, Column column, Key key,
                  RowFault reason)
{
    std::map<std::string, std::vector<std::size_t>> linesByKey;
    for (const PlanRow& row : rows)
        if (const auto value = key(row))
            linesByKey[*value].push_back(row.line);
    std::erase_if(rows, [&](const PlanRow& row) {
        const auto value = key(row);
        // A nullopt key takes no part, and a key that only one row holds leaves that row in place.
        if (!value || linesByKey[*value].size() < 2)
            return false;
        std::vector<std::size_t> others;
        for (const std::size_t line : linesByKey[*value])
            if (line != row.line)
                others.push_back(line);
        refused.push_back({row.line, column, reason, {}, std::move(others)});
        return true;
    });
}

} // namespace

std::variant<Plan, CsvError> readPlan(const SpreadsheetText& text)
{
    // One record more than kMostPlanRows is allowed for the header; the limit is then reported in
    // data rows, so 65537 data rows give TooManyRows with limit 65536.
    auto read = readCsv(text.utf8, kMostPlanRows + 1, kMostCells, kLongestCell, text.separator);
    if (auto* error = std::get_if<CsvError>(&read)) {
        if (error->reason == CsvFault::TooManyRows)
            error->limit = kMostPlanRows;
        return *error;
    }
    const auto& records = std::get<std::vector<CsvRecord>>(read);
    // A text of blank lines only has no records, hence no header.
    if (records.empty())
        return CsvError{1, CsvFault::NoHeader};
    std::vector<std::optional<Column>> columns;
    for (const std::string& name : records.front().fields) {
        // An unknown header name gives nullopt, so the cells under it are ignored however they
        // read.
        const auto known = std::find_if(kColumnNames.begin(), kColumnNames.end(),
                                        [&](const ColumnName& c) { return c.name == lower(name); });
        columns.push_back(known == kColumnNames.end() ? std::nullopt : std::optional(known->column));
    }
    // A missing MAC column is reported before an empty plan, both on the header's line.
    if (std::find(columns.begin(), columns.end(), std::optional(Column::Mac)) == columns.end())
        return CsvError{records.front().line, CsvFault::NoMacColumn};

    if (records.size() == 1)
        return CsvError{records.front().line, CsvFault::NoRows};

    Plan plan;
    for (std::size_t index = 1; index < records.size(); ++index) {
        const CsvRecord& record = records[index];
        PlanRow row;
        row.line = record.line;
        // A shorter row is fine: the columns it lacks stay unset, just as empty cells do.
        if (record.fields.size() > columns.size()) {
            plan.refused.push_back({row.line, std::nullopt, RowFault::TooManyCells});
            continue;
        }
        std::optional<RowRefusal> refusal;
        // Stops at the first bad cell, so a row reports one fault; a column named twice takes its
        // later non-empty cell.
        for (std::size_t i = 0; i < record.fields.size() && !refusal; ++i) {
            if (!columns[i] || record.fields[i].empty())
                continue;
            try {
                setCell(row, *columns[i], record.fields[i]);
            } catch (const CellRefused& refused) {
                refusal = RowRefusal{row.line, *columns[i], refused.reason, refused.cell, {}, refused.length};
            }
        }
        // Checked after the cells, so a bad cell is reported ahead of a missing MAC.
        if (!refusal && row.mac.empty())
            refusal = RowRefusal{row.line, Column::Mac, RowFault::NoMac};
        if (refusal)
            plan.refused.push_back(*refusal);
        else
            plan.rows.push_back(std::move(row));
    }
    // Rows refused for sharing a MAC are gone before the address pass, so no row is refused twice.
    refuseShared(plan.rows, plan.refused, Column::Mac, [](const PlanRow& row) { return std::optional(row.mac); },
                 RowFault::SamePrinter);
    // Rows with dhcp on, or with no address cell, give no key and never clash on address.
    refuseShared(plan.rows, plan.refused, Column::Address,
                 [](const PlanRow& row) { return row.dhcp == true ? std::nullopt : row.address; },
                 RowFault::SameAddress);
    // Cell faults were pushed in file order and clashes after them; each line is refused at most
    // once, so sorting by line gives one fixed order.
    std::sort(plan.refused.begin(), plan.refused.end(),
              [](const RowRefusal& a, const RowRefusal& b) { return a.line < b.line; });
    return plan;
}

} // namespace receiptnet::rollout
