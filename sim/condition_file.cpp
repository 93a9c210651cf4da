// SPDX-License-Identifier: Apache-2.0
#include "sim/condition_file.h"

#include "text/ipv4_text.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace receiptnet::sim {

ConditionFile::ConditionFile(std::filesystem::path path)
    : path_(std::move(path))
{
}

std::optional<ConditionList> ConditionFile::readIfChanged()
{
    // Reads at most kLargestFile bytes. A file that ends sooner fails the stream, and gcount then
    // says how many bytes arrived, so a missing file reads as no contents at all.
    std::string contents(kLargestFile, '\0');
    std::ifstream file(path_, std::ios::binary);
    file.read(contents.data(), std::streamsize(contents.size()));
    contents.resize(file ? contents.size() : std::size_t(file.gcount()));
    // lastContents_ holds no value until the first reading, so that reading never matches and is
    // always parsed.
    if (lastContents_ == contents)
        return std::nullopt;
    lastContents_ = contents;
    return parseConditionList(contents);
}

ConditionList parseConditionList(const std::string& contents)
{
    ConditionList list;
    std::istringstream lines(contents);
    std::string line;
    // number counts every line, skipped ones too, so a refused line is reported by its place in
    // the file.
    for (std::size_t number = 1; std::getline(lines, line); ++number) {
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#')
            continue;
        const std::size_t end = line.find_first_of(" \t\r", start);
        const std::string address = line.substr(start, end == std::string::npos ? end : end - start);
        try {
            if (!ipv4::parse(address))
                throw std::invalid_argument("not an IPv4 address: " + address);
            const std::size_t rest = line.find_last_not_of(" \t\r");
            // The words after the address reach parseCondition with their leading blanks and
            // without trailing ones. A later line for the same address replaces an earlier one.
            list.byAddress[address]
                = parseCondition(end == std::string::npos ? std::string_view() : std::string_view(line).substr(end, rest + 1 - end));
        } catch (const std::invalid_argument& error) {
            list.refusedLines.push_back("line " + std::to_string(number) + ": " + error.what());
        }
    }
    return list;
}

} // namespace receiptnet::sim
