// What an import says: the report of a plan, the question before writing
// and the texts after it.
#include "history/draw_import.h"

namespace tolvane {

std::string noDrawsText(const DrawImportPlan& plan, bool pasted) {
  return std::string(pasted ? "剪贴板中" : "文件中") + "没有找到开奖数据：" + plan.seen;
}

// Each later sentence brings its own line break in front, so an empty part leaves no blank line.
// The counts come first, then the gap and the year-end doubts, then the sample reasons.
std::string drawImportReport(const DrawImportPlan& plan) {
  std::string text = "新增 " + std::to_string(plan.toAdd.size()) + " 期，已有 " +
                     std::to_string(plan.known) + " 期，冲突 " + std::to_string(plan.conflicts) +
                     " 期，无法识别 " + std::to_string(plan.unreadable) + " 行";
  if (plan.afterGap > 0) text += "，缺期后未导入 " + std::to_string(plan.afterGap) + " 期";
  text += "。";
  if (!plan.columns.empty()) text += "\n" + plan.columns + "。";
  if (!plan.gap.empty()) text += "\n" + plan.gap;
  for (const std::string& doubt : plan.yearEndDoubts) text += "\n" + doubt;
  for (const std::string& reason : plan.conflictReasons) text += "\n" + reason;
  for (const std::string& sentence : plan.shiftedYears) text += "\n" + sentence;
  // conflictsListed is compared, not the number of sentences: one shiftedYears sentence can cover
  // many conflicts, so counting sentences would claim that more were left out.
  if (plan.conflicts > plan.conflictsListed) text += "\n……（其余冲突略）";
  for (const std::string& reason : plan.unreadableReasons) text += "\n" + reason;
  if (plan.unreadable > plan.unreadableReasons.size()) text += "\n……（其余无法识别的行略）";
  return text;
}

DrawImportQuestion drawImportQuestion(const DrawImportPlan& plan, bool pasted) {
  DrawImportQuestion question;
  const std::string report = drawImportReport(plan);
  const std::string newCount = std::to_string(plan.toAdd.size());
  constexpr std::string_view kSkippedNote = "冲突、缺期和无法识别的行不会导入。";
  // Tested before toAdd is looked at: whatever the plan would add, a refused one is only told and
  // never asked about. With both set, noDraws decides the text.
  if (plan.noDraws || !plan.refusal.empty()) {
    question.nothingNew = true;
    question.cue = SoundCue::Error;
    question.text = plan.noDraws ? noDrawsText(plan, pasted) : plan.refusal;
    return question;
  }
  question.defaultNo = !plan.yearEndDoubts.empty();
  if (plan.toAdd.empty()) {
    question.nothingNew = true;
    question.cue = plan.needsConsent() ? SoundCue::Error : SoundCue::Ok;
    question.text = "没有可导入的新开奖数据。\n" + report;
    return question;
  }
  std::string note;
  // needsConsent() does not fit here, as it is also true for a doubtful year end alone, which this
  // note does not speak of. That case has its own note below, and both can appear together.
  if (plan.conflicts > 0 || plan.unreadable > 0 || !plan.gap.empty()) note = kSkippedNote;
  constexpr std::string_view kDoubtNote = "年末可能缺少的期，导入下一年之后就无法再补入。";
  if (question.defaultNo) note += kDoubtNote;
  if (pasted) {
    question.text = report + "\n\n" + note + "导入表中的 " + newCount + " 期吗？";
    question.columns = {"期号", "开奖号码", "处理"};
    // Only the rows shown are capped: with 1200 new draws the table holds 1000, while the text
    // still says 1200.
    for (size_t i = 0; i < plan.toAdd.size() && i < kImportPreviewRows; ++i)
      question.rows.push_back({plan.toAdd[i].issueText(), plan.toAdd[i].straightText(), "新增"});
    if (question.defaultNo) {
      for (const std::string& doubt : plan.yearEndDoubts) question.doubt += doubt + "\n";
      question.doubt += "\n" + std::string(kDoubtNote) + "仍然导入吗？";
    }
  } else if (plan.needsConsent()) {
    // A file whose plan needs no consent passes both branches, and its empty text stands for no
    // question.
    question.text = report + "\n\n" + note + "将新增 " + newCount + " 期。仍然导入吗？";
  }
  return question;
}

std::string drawsImportedText(size_t count) {
  return "已导入 " + std::to_string(count) + " 期开奖数据。";
}

std::string drawsExportedText(size_t count, std::string_view to) {
  if (to.empty()) return "已导出 " + std::to_string(count) + " 期开奖数据。";
  return "已导出 " + std::to_string(count) + " 期开奖数据到 " + std::string(to) + "。";
}

}  // namespace tolvane
