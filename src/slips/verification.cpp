/*
 * Judges every grid row against the latest draw and marks the result in the row itself. verifyRows
 * picks the latest draw and the one before it, asks verificationHit about each row's item name and
 * label (cells 1 and 2), then paints column 0 and collects the indexes of the hits for its
 * message.
 */
#include "slips/verification.h"

#include "base/ascii_text.h"
#include "slips/slip_name.h"

namespace tolvane {

bool verificationHit(std::string_view itemName, std::string_view label, const DrawRecord& latest,
                     const DrawRecord* previous, const RandomGroupings& groupings) {
  // A name and label that resolve to no pattern count as a miss, so such a row turns white like
  // any other miss.
  const auto membership = PatternMembership::resolve(itemName, label, groupings);
  if (!membership) return false;
  const CombinationItem& item = membership->item();
  // The labels of these items spell out the group numbers themselves, so the draw's group is
  // looked up in the label text.
  if (item.name == "●豹子" || item.name == "◎顺子" || item.kind == ItemKind::GroupList) {
    return contains(label, latest.group);
  }
  if (membership->isGroupItem()) return membership->contains(latest.group);
  std::optional<std::string_view> before;
  if (previous != nullptr) before = previous->straight;
  return membership->contains(latest.straight, before);
}

VerificationOutcome verifyRows(StatsGrid& grid, const DrawHistory& history,
                               const RandomGroupings& groupings) {
  VerificationOutcome result;
  if (history.empty()) {
    result.outcome = Outcome::refusal("没有开奖数据，无法验证组合！");
    return result;
  }
  const DrawRecord& latest = history.latest();
  // With a single draw this stays null, and verificationHit then passes on an unset previous
  // number.
  const DrawRecord* previous = history.count() >= 2 ? &history.row(history.count() - 1) : nullptr;
  for (size_t i = 0; i < grid.rowCount(); ++i) {
    StatsGridRow& row = grid.row(i);
    const bool hit = verificationHit(row.cells[1], row.cells[2], latest, previous, groupings);
    row.styles[0].background = hit ? kVerifiedHitColour : kVerifiedMissColour;
    if (hit) result.hitRows.push_back(i);
  }
  result.outcome = Outcome::done(SoundCue::Found);
  result.outcome.message = "第" + latest.issue + "期开奖号码：" + latest.straight + "\r\n当前共有" +
                           std::to_string(grid.rowCount()) + "个组合，命中" +
                           std::to_string(result.hitRows.size()) + "个！";
  return result;
}

}  // namespace tolvane
