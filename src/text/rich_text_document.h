#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/cell_style.h"

namespace tolvane {

// A plain text with coloured and bold character ranges, saved as RTF for the
// system's rich-text viewer (the prize report and the purchase orders).
// Positions and lengths count characters (Unicode code points), not bytes;
// a CR LF pair counts as two characters.
class RichTextDocument {
 public:
  explicit RichTextDocument(std::string_view utf8Text = {});

  void setText(std::string_view utf8Text);
  std::string text() const;
  size_t length() const { return characters_.size(); }

  // Replaces every occurrence of a text, as a rich-text box's find and
  // replace would; styles are reset, so do this before colouring.
  void replaceAll(std::string_view from, std::string_view to);

  // Character positions of every occurrence of a text, left to right.
  std::vector<size_t> findAll(std::string_view needle) const;
  // Position of the next CR or LF at or after a position, or length().
  size_t lineEnd(size_t from) const;

  void colourRange(size_t start, size_t count, Rgb colour);
  void boldRange(size_t start, size_t count);

  // RTF with a GBK code page, every non-ASCII character as a \u escape so
  // that any reader shows the Chinese text whatever its own code page.
  std::string toRtf() const;

  // The same document as an HTML fragment in UTF-8 (a <pre> block with
  // coloured and bold spans), for the program's own report window where the
  // desktop has no rich-text viewer.
  std::string toHtml() const;

 private:
  struct CharacterStyle {
    int colourIndex = 0;  // 0: the default colour
    bool bold = false;
  };

  int colourIndexOf(Rgb colour);

  std::u32string characters_;
  std::vector<CharacterStyle> styles_;
  std::vector<Rgb> colours_;
};

}  // namespace tolvane
