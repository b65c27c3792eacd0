// Text lives in ui/lists now, beside the cell builders that take it; this name is kept only for
// hotel/screens/orders/fill_hotel_order_view.cpp until its include points there.
#pragma once

#include "ui/lists/text.h"
