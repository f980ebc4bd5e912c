#include "game/tables/D2TableMgr.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/assets/TextAsset.h"

namespace scour {
namespace {

// Cuts text at every occurrence of c; empty pieces are kept.
void Split(std::string_view text, char c, std::vector<std::string_view>& out) {
    out.clear();
    const char* p = text.data();
    const char* end = p + text.size();
    while (true) {
        const char* hit = static_cast<const char*>(std::memchr(p, c, static_cast<size_t>(end - p)));
        if (!hit) {
            out.emplace_back(p, static_cast<size_t>(end - p));
            return;
        }
        out.emplace_back(p, static_cast<size_t>(hit - p));
        p = hit + 1;
    }
}

}  // namespace

TableMap D2TableMgr::LoadTable(const engine::TextAsset* tableText, int32_t fieldLine, int32_t contentLine) {
    if (!tableText) return {};
    return LoadTableByText(tableText->Name(), tableText->Text(), fieldLine, contentLine);
}

TableMap D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view tableText,
                                     int32_t fieldLine, int32_t contentLine) {
    TableMap table;
    std::shared_ptr<const RowMap::Header> header;  // null until the header line is read
    size_t fieldCnt = 0;
    std::vector<std::string_view> cells;
    std::vector<std::string> columns;

    const char* p = tableText.data();
    const char* end = p + tableText.size();
    // Room for one row per line, so that big tables do not move their rows while growing; capped
    // so that a file of nothing but line feeds reserves little.
    size_t lines = 1;
    for (const char* q = p;
         (q = static_cast<const char*>(std::memchr(q, '\n', static_cast<size_t>(end - q))));)
        ++lines, ++q;
    table.Reserve(std::min(lines, tableText.size() / 32 + 1));
    int64_t lineNumber = 0;  // wider than the line arguments: a huge file cannot overflow it
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!lf) lf = end;
        std::string_view line(p, static_cast<size_t>(lf - p));
        p = lf + 1;
        if (line.empty()) continue;  // consecutive line feeds: no line, no number
        ++lineNumber;
        if (CellText::IsBlank(line)) continue;  // white space only: skipped, but it took its number

        if (lineNumber == fieldLine) {
            Split(line, '\t', cells);
            columns.clear();
            for (std::string_view c : cells) columns.emplace_back(CellText::Trim(c));
            header = RowMap::Header::FromColumns(columns);
            fieldCnt = columns.size();
            continue;
        }
        if (lineNumber < contentLine) continue;  // notes for the designers

        if (!header) {
            engine::Log::Error(
                fmt::format("ParseTable fieldCnt null(fieldLine: {0}), name: {1}", fieldLine, tableName));
            return table;
        }
        Split(line, '\t', cells);
        if (!(cells.size() > 1 || cells.size() >= fieldCnt)) {
            engine::Log::Error(fmt::format("这是一个空行,表:{0} , 行:{1}", tableName, lineNumber));
            continue;
        }
        // The key is the first cell as written, untrimmed.
        RowMap* row = table.TryEmplace(cells[0]);
        if (!row) {
            engine::Log::Error(fmt::format("duplicate row key, the first row stays, 表:{0} , 键:{1} , 行:{2}",
                                           tableName, cells[0], lineNumber));
            continue;
        }
        std::vector<std::string> values(header->names.size());
        for (size_t i = 0; i < fieldCnt; ++i) {
            // A repeated field name: the later column wins, a missing cell included.
            std::string& v = values[header->slotOfColumn[i]];
            if (i < cells.size())
                v.assign(CellText::Trim(cells[i]));
            else
                v.clear();
        }
        *row = RowMap(header, std::move(values));
    }
    return table;
}

std::string D2TableMgr::ShortName(std::string_view className) {
    std::string s(className.size() > 3 ? className.substr(3) : std::string_view());
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace scour
