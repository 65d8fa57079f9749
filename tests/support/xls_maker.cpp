/*
 * Builds a one-sheet .xls file in memory, in two layers. workbookStream writes the cells as a run
 * of records, first the workbook's globals with the shared texts, then the sheet that refers to
 * them by index. makeXls pads that stream to whole sectors and wraps it in a compound file of
 * header, allocation table, stream and directory. Everything is appended to strings, so a string's
 * size serves as the offset of what comes next.
 */
#include "support/xls_maker.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "files/utf8_text.h"

namespace tolvane::testing {
namespace {

// Low byte first, whatever the host's order: 0x0600 is written as 00 06.
void put16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, uint32_t value) {
  put16(out, static_cast<uint16_t>(value & 0xFFFF));
  put16(out, static_cast<uint16_t>(value >> 16));
}

// The size counts the body without the four bytes of type and size, and must fit in 16 bits.
void record(std::string& out, uint16_t type, const std::string& body) {
  put16(out, type);
  put16(out, static_cast<uint16_t>(body.size()));
  out += body;
}

// A BIFF8 unicode string: count, flags 1 (UTF-16), the characters.
std::string unicodeString(const std::string& utf8, bool shortCount) {
  std::string out;
  const std::u32string code = decodeUtf8(utf8);
  if (shortCount) {
    // One byte of count limits this form to 255 characters.
    out.push_back(static_cast<char>(code.size()));
  } else {
    put16(out, static_cast<uint16_t>(code.size()));
  }
  out.push_back(1);
  // Each code point takes one 16-bit unit and the count above is of code points, so texts must
  // stay within the basic plane.
  for (const char32_t c : code) put16(out, static_cast<uint16_t>(c));
  return out;
}

std::string bof(uint16_t kind) {
  std::string body;
  put16(body, 0x0600);
  put16(body, kind);
  put16(body, 0x0DBB);
  put16(body, 0x07CC);
  put32(body, 0);
  put32(body, 0x06);
  return body;
}

// Texts are gathered row by row here and numbered in the same order when the sheet is written, so
// the two passes must walk the cells alike. For rows {"a", 1.0} and {"b"}, the table holds a and
// b, and the cells refer to 0 and 1.
std::string workbookStream(const std::vector<std::vector<XlsCell>>& rows) {
  std::vector<std::string> strings;
  size_t columns = 0;
  for (const auto& row : rows) {
    columns = std::max(columns, row.size());
    for (const XlsCell& cell : row)
      if (const auto* text = std::get_if<std::string>(&cell)) strings.push_back(*text);
  }
  std::string globals;
  record(globals, 0x0809, bof(0x0005));
  {
    std::string body;
    put16(body, 1200);
    record(globals, 0x0042, body);  // CODEPAGE: UTF-16
  }
  for (int font = 0; font < 5; ++font) {
    std::string body;
    put16(body, 200);
    put16(body, 0);
    put16(body, 0x7FFF);
    put16(body, 400);
    put16(body, 0);
    body.push_back(0);
    body.push_back(0);
    body.push_back(0);
    body.push_back(0);
    body += unicodeString("Arial", true);
    record(globals, 0x0031, body);  // FONT
  }
  // The first 15 are style formats and the last, index 15, is the cell format that the cells below
  // name.
  for (int xf = 0; xf < 16; ++xf) {
    std::string body;
    put16(body, 0);                          // font
    put16(body, 0);                          // format: General
    put16(body, xf < 15 ? 0xFFF5 : 0x0001);  // style or cell
    body.append(14, '\0');
    record(globals, 0x00E0, body);  // XF
  }
  // Skips the four bytes of type and size of the next record, whose body begins with the offset to
  // be patched.
  const size_t sheetOffsetAt = globals.size() + 4;
  {
    std::string body;
    put32(body, 0);  // the sheet's BOF, filled in below
    put16(body, 0);
    body += unicodeString("Sheet1", true);
    record(globals, 0x0085, body);  // BOUNDSHEET
  }
  {
    std::string body;
    // Total and distinct counts are equal because a repeated text gets an entry of its own each
    // time.
    put32(body, static_cast<uint32_t>(strings.size()));
    put32(body, static_cast<uint32_t>(strings.size()));
    for (const std::string& text : strings) body += unicodeString(text, false);
    record(globals, 0x00FC, body);  // SST
  }
  record(globals, 0x000A, {});
  // The sheet follows directly, so the finished size of the globals is its offset; a record added
  // after this point would make the patched value wrong.
  const uint32_t sheetStart = static_cast<uint32_t>(globals.size());
  for (int i = 0; i < 4; ++i)
    globals[sheetOffsetAt + i] = static_cast<char>((sheetStart >> (8 * i)) & 0xFF);

  std::string sheet;
  record(sheet, 0x0809, bof(0x0010));
  {
    std::string body;
    put32(body, 0);
    // The bounds are one past the last row and column, which are the counts themselves.
    put32(body, static_cast<uint32_t>(rows.size()));
    put16(body, 0);
    put16(body, static_cast<uint16_t>(columns));
    put16(body, 0);
    record(sheet, 0x0200, body);  // DIMENSIONS
  }
  uint32_t nextString = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      std::string body;
      put16(body, static_cast<uint16_t>(r));
      put16(body, static_cast<uint16_t>(c));
      put16(body, 15);
      // An empty cell matches neither branch, so its body is dropped and no record is written.
      if (std::holds_alternative<std::string>(rows[r][c])) {
        put32(body, nextString++);
        record(sheet, 0x00FD, body);  // LABELSST
      } else if (const auto* number = std::get_if<double>(&rows[r][c])) {
        char bytes[8];
        // Copies the host's own byte order, which matches the file on little-endian machines.
        std::memcpy(bytes, number, sizeof bytes);
        body.append(bytes, sizeof bytes);
        record(sheet, 0x0203, body);  // NUMBER
      }
    }
  }
  record(sheet, 0x000A, {});
  return globals + sheet;
}

}  // namespace

std::string makeXls(const std::vector<std::vector<XlsCell>>& rows) {
  constexpr size_t kSector = 512;
  constexpr uint32_t kEnd = 0xFFFFFFFE;
  constexpr uint32_t kFree = 0xFFFFFFFF;
  std::string stream = workbookStream(rows);
  // Taken before the padding. A stream of 5000 bytes is padded to 5120, or 10 sectors, but keeps
  // 5000 as its recorded size.
  const uint32_t streamSize = static_cast<uint32_t>(stream.size());
  // A stream under 4096 bytes would belong in the mini stream: padding
  // after the last record keeps it in sectors of its own.
  stream.resize(std::max<size_t>(4096, (stream.size() + kSector - 1) / kSector * kSector), '\0');
  const uint32_t streamSectors = static_cast<uint32_t>(stream.size() / kSector);
  // Sector 0 is the allocation table and the stream starts at 1, so with 8 stream sectors the
  // directory is sector 9.
  const uint32_t directorySector = 1 + streamSectors;

  std::string header;
  header += "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  header.append(16, '\0');
  put16(header, 0x003E);
  put16(header, 0x0003);
  put16(header, 0xFFFE);
  put16(header, 9);
  put16(header, 6);
  header.append(6, '\0');
  put32(header, 0);                // directory sectors (version 3)
  put32(header, 1);                // FAT sectors
  put32(header, directorySector);  // first directory sector
  put32(header, 0);
  put32(header, 4096);
  put32(header, kEnd);  // no mini FAT
  put32(header, 0);
  put32(header, kEnd);  // no DIFAT sectors
  put32(header, 0);
  put32(header, 0);  // the FAT is sector 0
  // One table sector is in use; the 108 free slots bring the header to exactly 512 bytes.
  for (int i = 1; i < 109; ++i) put32(header, kFree);

  std::string fat;
  put32(fat, 0xFFFFFFFD);
  // Each sector names the next: with 8, entries 1 to 7 hold 2 to 8 and entry 8 ends the chain. The
  // single table sector has 128 entries, two of them for itself and the directory, so the stream
  // can take at most 126 sectors.
  for (uint32_t i = 1; i <= streamSectors; ++i) put32(fat, i == streamSectors ? kEnd : i + 1);
  put32(fat, kEnd);
  while (fat.size() < kSector) put32(fat, kFree);

  const auto entry = [](const std::string& name, uint8_t type, uint32_t child, uint32_t start,
                        uint32_t size) {
    std::string out;
    for (const char c : name) put16(out, static_cast<uint8_t>(c));
    put16(out, 0);
    out.resize(64, '\0');
    // The name's length in bytes, terminator included: "Workbook" gives 18.
    put16(out, static_cast<uint16_t>(2 * (name.size() + 1)));
    out.push_back(static_cast<char>(type));
    out.push_back(1);  // black
    put32(out, 0xFFFFFFFF);
    put32(out, 0xFFFFFFFF);
    put32(out, child);
    out.append(16 + 4 + 16, '\0');
    put32(out, start);
    put32(out, size);
    put32(out, 0);
    return out;
  };
  // The root's child is entry 1, the workbook, whose data starts at sector 1. Its size is raised
  // to at least 4096, or readers would look for it in the mini stream.
  std::string directory = entry("Root Entry", 5, 1, kEnd, 0) +
                          entry("Workbook", 2, 0xFFFFFFFF, 1, std::max<uint32_t>(streamSize, 4096));
  directory.resize(kSector, '\0');
  // This order has to match the sector numbers used above, which count from after the header.
  return header + fat + stream + directory;
}

}  // namespace tolvane::testing
