// The two-level merchant category chooser.
#pragma once

#include <memory>
#include <string>

#include "search/input/merchant_type_data_source.h"
#include "ui/base_view_controller.h"

// Interface for the chooser's delegate, which receives a main category index and a sub index.
class MerchantTypeControllerProtocol {
public:
    virtual ~MerchantTypeControllerProtocol() = default;
    virtual void filterFinishedWithMainIndex(int mainIndex, int subIndex) = 0;
};

class MerchantTypeController : public BaseViewController {
public:
    // The delegate is held until the screen goes.
    static std::shared_ptr<MerchantTypeController> initWithDataSouce(
        std::shared_ptr<MerchantTypeDataSource> dataSource, std::shared_ptr<MerchantTypeControllerProtocol> delegate) {
        // The screen is built with make_shared and then given both parts, so the data source and
        // the delegate are shared-owned.
        auto screen = std::make_shared<MerchantTypeController>();
        screen->dataSource_ = std::move(dataSource);
        screen->delegate_ = std::move(delegate);
        return screen;
    }
    std::string className() const override { return "MerchantTypeController"; }
    const std::shared_ptr<MerchantTypeDataSource>& dataSource() const { return dataSource_; }

private:
    std::shared_ptr<MerchantTypeDataSource> dataSource_;
    // Held as a strong reference, so the delegate lives at least as long as this screen.
    std::shared_ptr<MerchantTypeControllerProtocol> delegate_;
};
