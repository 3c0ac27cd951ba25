#pragma once
// TFrmTaskProperty: the properties box of the task list's current task.

#include "velmora/calendar/item_properties_box.h"

namespace velmora {

// The current row of qryTasks: subject, status, importance, dates, progress
// and categories and, when it has one, its reminder's time and lead.
class TFrmTaskProperty : public ItemPropertiesBox {
    Q_OBJECT
public:
    explicit TFrmTaskProperty(TDMVelmora& dm, QWidget* parent = nullptr);
};

} // namespace velmora
