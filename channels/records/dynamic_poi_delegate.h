// What the dynamic-data tables of a place's detail tell the screen that shows them.
#pragma once

#include <memory>
#include <string>

class ChannelRecord;
class Film;

class DynamicPoiDelegate {
public:
    virtual ~DynamicPoiDelegate() = default;
    // A show or exhibition: its index in the place's abstract list, as text.
    virtual void dyPoiCellClicked(const std::string& index) = 0;
    // A group purchase, or nothing after the expanding row opened the whole list.
    virtual void dyGroupPurchase(const std::shared_ptr<ChannelRecord>& groupPurchase) = 0;
    // A coupon: its index in the place's abstract list.
    virtual void dyCouponCellClicked(int index) = 0;
    // A film, or nothing after the expanding row opened the whole list.
    virtual void dyFilmCellClicked(const std::shared_ptr<Film>& film) = 0;
};
