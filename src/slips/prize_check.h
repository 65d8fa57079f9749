#pragma once

#include <filesystem>
#include <string>

#include "base/outcome.h"
#include "files/program_folder.h"
#include "history/draw_history.h"
#include "slips/slip_list.h"
#include "text/rich_text_document.h"

namespace tolvane {

struct PrizeCheckReport {
  std::string text;       // the report text as written to the text file
  RichTextDocument rich;  // the formatted report, place holders filled in
  int straightHits = 0;
  int groupHits = 0;
};

// The report of every slip of the list against the draw of its issue, and
// the check marks it leaves: exactly the winning entries checked.
PrizeCheckReport buildPrizeReport(SlipList& list, const ProgramFolder& folder,
                                  const DrawHistory& history, const std::string& dateText);

struct PrizeCheckOutcome {
  Outcome outcome;
  std::string reportText;            // as written to the text file, place holders kept
  std::string filledReportText;      // with the hit counts filled in, as the viewer shows it
  RichTextDocument report;           // the formatted report as the RTF file holds it
  std::filesystem::path fileToOpen;  // the formatted report, for the shell
  bool openResultsPage = false;      // at least one hit
  int straightHits = 0;
  int groupHits = 0;
};

// "投单兑奖": writes the report text and the formatted report, leaves exactly
// the winners checked and the first entry current. Refused on an empty list
// or an unsafe name, with nothing written.
PrizeCheckOutcome checkPrizes(SlipList& list, const ProgramFolder& folder,
                              const DrawHistory& history, const std::string& dateText);

}  // namespace tolvane
