// The channel screens a place's detail opens: dishes, menus, coupons and group purchases.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/records/channel_records.h"
#include "channels/screens/coupons/coupon_detail_controller.h"
#include "channels/screens/coupons/coupon_list_controller.h"
#include "channels/screens/detail/group_purchase_view_from_poi_controller.h"
#include "channels/screens/dishes/add_menu_info_controller.h"
#include "channels/screens/dishes/dishes_main_view_controller.h"
#include "ui/base/base_view_controller.h"

class Poi;

