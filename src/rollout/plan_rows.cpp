#include "rollout/plan_rows.h"

#include "protocol/configuration_changes.h"
#include "protocol/field_codec.h"
#include "rollout/csv_records.h"
#include "text/cp1252.h"
#include "text/ipv4_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <stdexcept>

namespace receiptnet::rollout {
namespace {

enum class Column { Mac, Address, Mask, Gateway, Dhcp, Apipa, Ping, Location, Administrator };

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

// How each column is named in refusals.
constexpr std::array<std::string_view, 9> kShownNames{"MAC",  "address", "mask", "gateway",      "dhcp",
                                                      "apipa", "ping",   "location", "administrator"};

// The ' that the inventory puts before a printer text a spreadsheet would compute.
constexpr char kFormulaGuard = '\'';

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

struct CellRefused {
    std::string why;
};

std::string macCell(const std::string& cell)
{
    std::string digits;
    for (const char c : cell)
        if (c != ':' && c != '-' && c != '.' && c != ' ')
            digits += c;
    const auto mac = protocol::macFromHex(digits);
    if (!mac)
        throw CellRefused{"not a MAC address of twelve hexadecimal digits"};
    return protocol::macToHex(*mac);
}

std::string addressCell(const std::string& cell)
{
    const auto bytes = ipv4::parseAsInetAton(cell);
    if (!bytes)
        throw CellRefused{"\"" + cell + "\" cannot be read as an IPv4 address"};
    return ipv4::format(*bytes);
}

bool switchCell(const std::string& cell)
{
    const std::string value = lower(cell);
    for (const char* on : {"on", "yes", "true", "1"})
        if (value == on)
            return true;
    for (const char* off : {"off", "no", "false", "0"})
        if (value == off)
            return false;
    throw CellRefused{"\"" + cell + "\" is neither on nor off"};
}

ByteString textCell(std::string cell)
{
    if (cell.size() > 1 && cell[0] == kFormulaGuard && std::string_view("=+-@").find(cell[1]) != std::string_view::npos)
        cell.erase(0, 1);
    ByteString bytes = cp1252::fromUtf8(cell);
    if (cp1252::toUtf8(bytes) != cell)
        throw CellRefused{"holds a character the printer cannot store (Windows-1252)"};
    if (bytes.size() > kLongestText)
        throw CellRefused{"longer than " + std::to_string(kLongestText) + " bytes"};
    return bytes;
}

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
void refuseShared(std::vector<PlanRow>& rows, std::vector<RowRefusal>& refused, const std::string& column, Key key,
                  const std::string& what)
{
    std::map<std::string, std::vector<std::size_t>> linesByKey;
    for (const PlanRow& row : rows)
        if (const auto value = key(row))
            linesByKey[*value].push_back(row.line);
    std::erase_if(rows, [&](const PlanRow& row) {
        const auto value = key(row);
        if (!value || linesByKey[*value].size() < 2)
            return false;
        std::string others;
        for (const std::size_t line : linesByKey[*value])
            if (line != row.line)
                others += (others.empty() ? "" : ", ") + std::to_string(line);
        refused.push_back({row.line, column, what + " as on line " + others});
        return true;
    });
}

} // namespace

Plan readPlan(std::string_view text)
{
    const std::vector<CsvRecord> records = readCsv(text, kMostPlanRows + 1, kMostCells, kLongestCell);
    if (records.empty())
        throw CsvError(1, "no header line");
    std::vector<std::optional<Column>> columns;
    for (const std::string& name : records.front().fields) {
        const auto known = std::find_if(kColumnNames.begin(), kColumnNames.end(),
                                        [&](const ColumnName& c) { return c.name == lower(name); });
        columns.push_back(known == kColumnNames.end() ? std::nullopt : std::optional(known->column));
    }
    if (std::find(columns.begin(), columns.end(), std::optional(Column::Mac)) == columns.end())
        throw CsvError(records.front().line, "the header names no MAC column");

    Plan plan;
    for (std::size_t index = 1; index < records.size(); ++index) {
        const CsvRecord& record = records[index];
        PlanRow row;
        row.line = record.line;
        if (record.fields.size() > columns.size()) {
            plan.refused.push_back({row.line, "", "more cells than the header has columns"});
            continue;
        }
        std::optional<RowRefusal> refusal;
        for (std::size_t i = 0; i < record.fields.size() && !refusal; ++i) {
            if (!columns[i] || record.fields[i].empty())
                continue;
            try {
                setCell(row, *columns[i], record.fields[i]);
            } catch (const CellRefused& refused) {
                refusal = RowRefusal{row.line, std::string(kShownNames[std::size_t(*columns[i])]), refused.why};
            }
        }
        if (!refusal && row.mac.empty())
            refusal = RowRefusal{row.line, "MAC", "empty: the row names no printer"};
        if (refusal)
            plan.refused.push_back(*refusal);
        else
            plan.rows.push_back(std::move(row));
    }
    refuseShared(plan.rows, plan.refused, "MAC", [](const PlanRow& row) { return std::optional(row.mac); },
                 "the same printer");
    refuseShared(plan.rows, plan.refused, "address",
                 [](const PlanRow& row) { return row.dhcp == true ? std::nullopt : row.address; },
                 "the same address");
    std::sort(plan.refused.begin(), plan.refused.end(),
              [](const RowRefusal& a, const RowRefusal& b) { return a.line < b.line; });
    return plan;
}

} // namespace receiptnet::rollout
