// The search input screen.
#pragma once

#include <optional>
#include <string>

#include "search/place_object.h"
#include "ui/base_view_controller.h"

// Receives searchSuccess from the screen; the screen keeps it only through a weak pointer, so the
// caller must hold its own owning reference or no call arrives.
class SearchInputViewControllerDelegate {
public:
    virtual ~SearchInputViewControllerDelegate() = default;
    virtual void searchSuccess() = 0;
};

// Holds nothing but the opening text, the base place and the delegate, all given or set from
// outside.
class SearchInputViewController : public BaseViewController {
public:
    // Without a text the field starts empty.
    SearchInputViewController(std::optional<std::string> searchText, std::shared_ptr<PlaceObject> specifyPlace)
        : searchText(std::move(searchText)), specifyPlace(std::move(specifyPlace)) {}
    std::string className() const override { return "SearchInputViewController"; }

    // std::nullopt and an empty string are kept apart here, so a caller can tell "no text given"
    // from "empty text given".
    std::optional<std::string> searchText;
    std::shared_ptr<PlaceObject> specifyPlace;
    std::weak_ptr<SearchInputViewControllerDelegate> delegate;
};
