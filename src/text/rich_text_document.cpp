/*
 * Holds a text as decoded code points with one style for each, and writes both out as RTF or as an
 * HTML fragment. Searching works on code points, so positions from findAll and lineEnd can go
 * straight into colourRange and boldRange. Setting or replacing the text gives its characters
 * default styles but keeps the colour list. Both writers walk text and styles by the same index,
 * so the two must stay equally long.
 */
#include "text/rich_text_document.h"

#include <algorithm>
#include <charconv>

#include "files/utf8_text.h"

namespace tolvane {
namespace {

// RTF's \u takes a signed 16-bit value; characters beyond the basic plane go
// as a UTF-16 surrogate pair. Each \u is followed by its one fallback
// character (\uc1), written as the escaped byte \'3f ("?"): a bare "?"
// lets some readers take the rest of the word for the fallback and drop the
// text after the escape (the digits of "2026005期" went missing).
void appendUnicodeEscape(std::string& rtf, char32_t code) {
  auto escape = [&rtf](unsigned unit) {
    char digits[8];
    const int value = static_cast<int16_t>(static_cast<uint16_t>(unit));
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    rtf += "\\u";
    rtf.append(digits, end);
    rtf += "\\'3f";
  };
  if (code >= 0x10000) {
    const char32_t value = code - 0x10000;
    escape(0xD800 + (value >> 10));
    escape(0xDC00 + (value & 0x3FF));
  } else {
    escape(code);
  }
}

}  // namespace

RichTextDocument::RichTextDocument(std::string_view utf8Text) { setText(utf8Text); }

void RichTextDocument::setText(std::string_view utf8Text) {
  characters_ = decodeUtf8(utf8Text);
  styles_.assign(characters_.size(), CharacterStyle{});
}

std::string RichTextDocument::text() const { return encodeUtf8(characters_); }

void RichTextDocument::replaceAll(std::string_view from, std::string_view to) {
  const std::u32string needle = decodeUtf8(from);
  // An empty needle would match without moving the start on, and the loop below would never end.
  // This return leaves the styles alone, whereas a needle that is merely absent still resets them.
  if (needle.empty()) return;
  const std::u32string replacement = decodeUtf8(to);
  std::u32string result;
  size_t start = 0;
  while (true) {
    const size_t found = characters_.find(needle, start);
    if (found == std::u32string::npos) break;
    result.append(characters_, start, found - start);
    result += replacement;
    // The search goes on in the old text behind the match, so inserted text is not searched again:
    // "aa" with "a" replaced by "aa" becomes "aaaa" and the loop ends.
    start = found + needle.size();
  }
  result.append(characters_, start);
  characters_ = std::move(result);
  styles_.assign(characters_.size(), CharacterStyle{});
}

std::vector<size_t> RichTextDocument::findAll(std::string_view needle) const {
  const std::u32string wanted = decodeUtf8(needle);
  std::vector<size_t> positions;
  if (wanted.empty()) return positions;
  // Steps over the whole match, so hits do not overlap: "aa" in "aaaa" is found at 0 and 2, not at
  // 1.
  for (size_t found = characters_.find(wanted); found != std::u32string::npos;
       found = characters_.find(wanted, found + wanted.size())) {
    positions.push_back(found);
  }
  return positions;
}

size_t RichTextDocument::lineEnd(size_t from) const {
  for (size_t i = from; i < characters_.size(); ++i) {
    if (characters_[i] == U'\r' || characters_[i] == U'\n') return i;
  }
  return characters_.size();
}

// Indexes start at 1, because 0 means the default colour and the RTF colour table opens with an
// empty entry. Equal colours share an entry, and none is removed, so indexes held in styles_ stay
// valid.
int RichTextDocument::colourIndexOf(Rgb colour) {
  const auto found = std::find(colours_.begin(), colours_.end(), colour);
  if (found != colours_.end()) return static_cast<int>(found - colours_.begin()) + 1;
  colours_.push_back(colour);
  return static_cast<int>(colours_.size());
}

void RichTextDocument::colourRange(size_t start, size_t count, Rgb colour) {
  const int index = colourIndexOf(colour);
  // Comparing i - start with count avoids the overflow start + count could have, so a huge count
  // just runs to the end of the text. A start past the end changes no style.
  for (size_t i = start; i < characters_.size() && i - start < count; ++i) {
    styles_[i].colourIndex = index;
  }
}

void RichTextDocument::boldRange(size_t start, size_t count) {
  for (size_t i = start; i < characters_.size() && i - start < count; ++i) styles_[i].bold = true;
}

std::string RichTextDocument::toRtf() const {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052"
      "{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\r\n{\\colortbl ;";
  // Most characters of a report are Chinese, each about 16 bytes escaped.
  rtf.reserve(rtf.size() + 8 * characters_.size());
  for (const Rgb colour : colours_) {
    rtf += "\\red" + std::to_string((colour >> 16) & 0xFF) + "\\green" +
           std::to_string((colour >> 8) & 0xFF) + "\\blue" + std::to_string(colour & 0xFF) + ";";
  }
  rtf += "}\r\n\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs20 ";

  CharacterStyle current;
  for (size_t i = 0; i < characters_.size(); ++i) {
    const char32_t code = characters_[i];
    const CharacterStyle& style = styles_[i];
    // The space ends the control word and is not shown by the reader; index 0 gives \cf0, which
    // returns to the default colour.
    if (style.colourIndex != current.colourIndex) {
      rtf += "\\cf" + std::to_string(style.colourIndex) + " ";
    }
    if (style.bold != current.bold) rtf += style.bold ? "\\b " : "\\b0 ";
    current = style;

    if (code == U'\r') {
      // Any style change is already written when the CR of a CR LF is skipped; the LF then gives
      // the pair's single \par.
      if (i + 1 < characters_.size() && characters_[i + 1] == U'\n') continue;
      rtf += "\\par\r\n";
    } else if (code == U'\n') {
      rtf += "\\par\r\n";
    } else if (code == U'\\' || code == U'{' || code == U'}') {
      rtf += '\\';
      rtf += static_cast<char>(code);
    } else if (code == U'\t') {
      rtf += "\\tab ";
    } else if (code < 0x80) {
      rtf += static_cast<char>(code);
    } else {
      appendUnicodeEscape(rtf, code);
    }
  }
  rtf += "\r\n}\r\n";
  return rtf;
}

namespace {

std::string htmlColour(Rgb colour) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "#";
  for (int shift = 20; shift >= 0; shift -= 4) text += kDigits[(colour >> shift) & 0xF];
  return text;
}

}  // namespace

std::string RichTextDocument::toHtml() const {
  std::string html = "<pre style=\"font-family: 'SimSun', 'WenQuanYi Zen Hei', monospace;\">";
  CharacterStyle current;
  bool spanOpen = false;
  for (size_t i = 0; i < characters_.size(); ++i) {
    const char32_t code = characters_[i];
    const CharacterStyle& style = styles_[i];
    // A style change closes the open span before opening another, so spans never nest; characters
    // in the default style get none.
    if (i == 0 || style.colourIndex != current.colourIndex || style.bold != current.bold) {
      if (spanOpen) html += "</span>";
      spanOpen = style.colourIndex != 0 || style.bold;
      if (spanOpen) {
        html += "<span style=\"";
        if (style.colourIndex != 0) {
          html += "color:" + htmlColour(colours_[static_cast<size_t>(style.colourIndex - 1)]) + ";";
        }
        if (style.bold) html += "font-weight:bold;";
        html += "\">";
      }
      current = style;
    }
    if (code == U'\r') {
      if (i + 1 < characters_.size() && characters_[i + 1] == U'\n') continue;
      html += '\n';
    } else if (code == U'<') {
      html += "&lt;";
    } else if (code == U'>') {
      html += "&gt;";
    } else if (code == U'&') {
      html += "&amp;";
    } else {
      appendUtf8(html, code);
    }
  }
  if (spanOpen) html += "</span>";
  html += "</pre>";
  return html;
}

}  // namespace tolvane
