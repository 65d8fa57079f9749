/*
 * Takes the three-digit number out of a results page and builds the addresses of such pages.
 * straightNumberOfPage first strips blanks and line feeds, then tags, so that labels and digits
 * separated by markup become adjacent. Only then does it search for the two labels, in a fixed
 * order.
 */
#include "history/results_page.h"

#include "base/ascii_text.h"
#include "files/utf8_text.h"

namespace tolvane {
namespace {

constexpr std::string_view kDeadlineLabel = "截止兑奖时间";
constexpr std::string_view kNumberLabel = "开奖号码";

}  // namespace

std::string datacleardm(std::string& text) {
  for (;;) {
    const size_t start = text.find('<');
    if (start == std::string::npos) break;
    const size_t end = text.find('>', start);
    if (end == std::string::npos) {
      text.erase(start);
      break;
    }
    const std::string tag = text.substr(start, end - start + 1);
    std::string rest;
    rest.reserve(text.size());
    size_t from = 0;
    // Copying the pieces between equal tags removes them all in one pass. "<b>5</b><b>2</b>" loses
    // both "<b>" in the first round and both "</b>" in the second, leaving "52".
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, from)) {
      rest.append(text, from, at - from);
      from = at + tag.size();
    }
    rest.append(text, from, std::string::npos);
    text = std::move(rest);
  }
  return text;
}

std::string normaliseResultsPage(std::string_view pageText) {
  std::string text;
  text.reserve(pageText.size());
  for (const char c : pageText) {
    if (c == '\n' || c == ' ' || c == '\t') continue;  // a tab is a space, and spaces go
    text.push_back(c);
  }
  return text;
}

std::optional<std::string> straightNumberOfPage(std::string_view pageText) {
  std::string text = normaliseResultsPage(pageText);
  datacleardm(text);
  const size_t deadline = text.find(kDeadlineLabel);
  if (deadline == std::string::npos || text.find(kNumberLabel) == std::string::npos)
    return std::nullopt;
  std::string_view rest(text);
  rest.remove_prefix(deadline + kDeadlineLabel.size());
  // The character after the label is dropped whatever it is, by its UTF-8 length, since dropping
  // one byte could split it.
  rest.remove_prefix(utf8CharacterLength(rest, 0));
  const size_t label = rest.find(kNumberLabel);
  if (label == std::string_view::npos) return std::nullopt;
  rest.remove_prefix(label + kNumberLabel.size());
  // The digits must touch the label: "开奖号码528" gives "528", but a colon between them gives
  // nothing.
  if (rest.size() < 3 || !isDigit(rest[0]) || !isDigit(rest[1]) || !isDigit(rest[2]))
    return std::nullopt;
  return std::string(rest.substr(0, 3));
}

std::string resultsIndexAddress(std::string_view resultsSite) {
  return std::string(resultsSite) + "/kaijiang/3d/";
}

std::string resultsPageAddress(std::string_view resultsSite, std::string_view issue) {
  return resultsIndexAddress(resultsSite) + std::string(issue) + ".html";
}

}  // namespace tolvane
