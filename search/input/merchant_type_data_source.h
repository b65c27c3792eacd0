// The two-level merchant category trees.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "kit/base/paths.h"
#include "ui/filter_data_source.h"

class MerchantTypeDataSource : public FilterDataSource {
public:
    // Nothing when no file exists at the path.
    static std::shared_ptr<MerchantTypeDataSource> initWithFile(const std::string& path) {
        if (!std::filesystem::exists(path)) return nullptr;
        return std::make_shared<MerchantTypeDataSource>();
    }
    // The resource folder of the category trees.
    static std::string resourcePath(const std::string& fileName) {
        return (kit::Paths::resources() / "i18n.bundle" / "i18n" / fileName).string();
    }
};
