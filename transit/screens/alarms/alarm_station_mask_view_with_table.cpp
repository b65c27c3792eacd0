/*
 * Fills each picker row with the display text of the matching current data-source entry, and
 * leaves the cell untouched when its row is out of range.
 */
#include "transit/screens/alarms/alarm_station_mask_view_with_table.h"

#include "transit/screens/alarms/alarm_picker_cells.h"

void AlarmStationMaskViewWithTable::setContentForCell(kit::TableViewCell& cell, kit::IndexPath indexPath) {
    const auto& rows = currentTableDataSource();
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return;
    setAlarmPickerCellText(cell, valueText(rows[static_cast<size_t>(indexPath.row)]));
}
