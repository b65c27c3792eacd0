/*
 * Fills each row of the ring-distance picker with its stored value as a whole number plus the unit
 * suffix, and skips rows outside the list.
 */
#include "transit/screens/alarms/bus_alarm_distance_view.h"

#include "transit/screens/alarms/alarm_picker_cells.h"

void BusAlarmDistanceView::setContentForCell(kit::TableViewCell& cell, kit::IndexPath indexPath) {
    const auto& rows = currentTableDataSource();
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return;
    setAlarmPickerCellText(cell, std::to_string(rows[static_cast<size_t>(indexPath.row)].toInt()) + "米");
}
