// A merchant category tree read from an XML file: main categories and their sub categories.
#pragma once

#include <memory>
#include <string>

#include "ui/pickers/filter_data_source.h"

namespace kit {
struct XmlElement;
}

class MerchantTypeDataSource : public FilterDataSource {
public:
    // The first sub title of the local tree's first main category.
    static constexpr const char* kLocalTreeMark = "美食全部";

    // Nothing when no file exists at the path; a file that does not parse gives empty lists.
    static std::shared_ptr<MerchantTypeDataSource> initWithFile(const std::string& path);
    MerchantTypeDataSource() = default;
    ~MerchantTypeDataSource() override;
    MerchantTypeDataSource(const MerchantTypeDataSource&) = delete;
    MerchantTypeDataSource& operator=(const MerchantTypeDataSource&) = delete;

    // NO for a main row without sub categories; YES otherwise, also outside the list.
    bool shouldShowAccessoryDisclosureIndicatorForRow(int row) override;
    // YES when the text equals a main title or any sub title.
    bool includeCategory(const std::string& text) const;
    // The local tree ("catagory_local.xml") starts with "美食全部".
    bool isLocalTree();

    // The resource folder of the category trees.
    static std::string resourcePath(const std::string& fileName);

private:
    // The tree under the root; no root: empty lists.
    void xmlFileParse(const kit::XmlElement* root);
};
