/*
 * Keeps a reference to the caller's vector, which must outlive the model.
 */
#include "app/plans/plan_list_model.h"

namespace tolvane {

PlanListModel::PlanListModel(std::vector<PlanListEntry>& entries, QObject* parent)
    : CheckableListModel(parent), entries_(entries) {}

}  // namespace tolvane
