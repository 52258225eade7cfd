// The installer configuration import: fills an install data set from an XML description and the component files it
// names.
#pragma once

#include "Platform/XmlDocument.h"
#include "VAQData/Filters/XML/XMLImportDocument.h"
#include "VAQInstaller/InstallerDB.h"

#include <memory>
#include <vector>

namespace Inst_ns {

// "a.b.c.d" to the packed version: the first four numbers, each cut to 8 bits, missing parts 0,
// a part that is no number 0.
uint32_t ParseDottedVersion(const UnicodeString& text);

class TVAQInstallerConfigImport : public Bo_ns::IVAQXMLImportDocBaseCB {
public:
    // One configuration document with the "install_item" elements it holds, in document order.
    class TXMLVAQInstallerConfigDoc : public Bo_ns::TVAQXMLImportDocumentBase {
    public:
        explicit TXMLVAQInstallerConfigDoc(TVAQInstallerConfigImport* owner) : owner_(owner) {}
        TVAQXMLImportDocumentBase* CreateDocument(const UnicodeString& name) override;
        void AfterLoad() override;
        void Unload() override;
        const std::vector<Platform::TXmlNode>& Items() const { return items_; }

    private:
        TVAQInstallerConfigImport* owner_;
        std::vector<Platform::TXmlNode> items_;
    };

    TVAQInstallerConfigImport();
    ~TVAQInstallerConfigImport();

    // Fills the data set from the configuration file; raises Platform::Exception (missing file,
    // a document that does not load) or the EVAQInstallItemErr of a component file.
    void Import(const UnicodeString& fileName, TVAQInstallerDataSet* dataSet);

    void ReportError(const UnicodeString&) override {}
    UnicodeString GetBaseFolder() override { return baseFolder_; }

private:
    friend class TXMLVAQInstallerConfigDoc;
    UnicodeString baseFolder_;
    TVAQInstallerDataSet* dataSet_ = nullptr;
    std::unique_ptr<TXMLVAQInstallerConfigDoc> main_;
    // Every document of the current set (the main one first).
    std::vector<TXMLVAQInstallerConfigDoc*> documents_;
};

} // namespace Inst_ns
