// The installer configuration import: documents with their install items, dotted versions, and the import of items and
// files.
#include "VAQInstaller/InstallerConfigImport.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"

#include <algorithm>
#include <filesystem>

namespace Inst_ns {

using Platform::TXmlNode;
using Platform::TXmlNodeType;

namespace {

// Decimal digits only (a leading sign allowed); anything else gives 0.
int64_t DecimalOrZero(const UnicodeString& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    if (i >= text.size())
        return 0;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return 0;
        value = value * 10 + (text[i] - u'0');
        if (value > 0xFFFFFFFFll)
            return 0;
    }
    return negative ? -value : value;
}

// Every element of the name below the node, in document order.
void CollectElements(const TXmlNode& node, std::u16string_view name, std::vector<TXmlNode>& out) {
    for (TXmlNode child : node.ChildNodes()) {
        if (child.NodeType() != TXmlNodeType::Element)
            continue;
        if (child.NodeName() == name)
            out.push_back(child);
        CollectElements(child, name, out);
    }
}

TXmlNode FirstElement(const TXmlNode& node, std::u16string_view name) {
    for (TXmlNode child : node.ChildNodes()) {
        if (child.NodeType() != TXmlNodeType::Element)
            continue;
        if (child.NodeName() == name)
            return child;
        if (TXmlNode found = FirstElement(child, name))
            return found;
    }
    return TXmlNode();
}

} // namespace

uint32_t ParseDottedVersion(const UnicodeString& text) {
    uint32_t version = 0;
    size_t start = 0;
    for (int part = 0; part < 4 && start <= text.size(); ++part) {
        size_t dot = text.find(u'.', start);
        if (dot == UnicodeString::npos)
            dot = text.size();
        const uint32_t value =
            static_cast<uint32_t>(DecimalOrZero(UnicodeString(text.substr(start, dot - start)))) & 0xFF;
        version |= value << (24 - 8 * part);
        if (dot >= text.size())
            break;
        start = dot + 1;
    }
    return version;
}

Bo_ns::TVAQXMLImportDocumentBase*
TVAQInstallerConfigImport::TXMLVAQInstallerConfigDoc::CreateDocument(const UnicodeString& name) {
    auto* document = new TXMLVAQInstallerConfigDoc(owner_);
    Bo_ns::TVAQXMLImportDocumentBase* adopted = Adopt(name, document);
    if (adopted == document)
        owner_->documents_.push_back(document);
    return adopted;
}

void TVAQInstallerConfigImport::TXMLVAQInstallerConfigDoc::AfterLoad() {
    items_.clear();
    if (Platform::TXmlDocument* document = GetDocument(); document != nullptr)
        CollectElements(document->Root(), u"install_item", items_);
}

void TVAQInstallerConfigImport::TXMLVAQInstallerConfigDoc::Unload() {
    items_.clear();
    TVAQXMLImportDocumentBase::Unload();
}

TVAQInstallerConfigImport::TVAQInstallerConfigImport() : main_(std::make_unique<TXMLVAQInstallerConfigDoc>(this)) {}

TVAQInstallerConfigImport::~TVAQInstallerConfigImport() = default;

void TVAQInstallerConfigImport::Import(const UnicodeString& fileName, TVAQInstallerDataSet* dataSet) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(fileName.ToUtf8(), ec).lexically_normal();
    const UnicodeString fullText = UnicodeString::FromUtf8(full.string());
    baseFolder_ = UnicodeString::FromUtf8(full.parent_path().string()) + u"/";
    if (fileName.empty() || !std::filesystem::exists(full, ec)) {
        throw Platform::Exception(Platform::Format(
            u"TVAQInstallerConfigImport::Import - FAILED to open VAQ Installer config, file(%s) does NOT exist!!",
            fullText));
    }
    dataSet_ = dataSet;
    dataSet_->Clear();
    main_->Reset();
    documents_.clear();
    documents_.push_back(main_.get());
    main_->Init(UnicodeString::FromUtf8(full.filename().string()), nullptr, this);
    const int32_t result = main_->PreloadDocument();
    if (result != Bo_ns::TVAQXMLImportDocumentBase::xdsPreloaded) {
        dataSet_->Clear();
        throw Platform::Exception(Platform::Format(u"TVAQInstallerConfigImport::Import - import(%s) res(%d) failed, "
                                                   u"any error occurred on preload included sub/documents!!!",
                                                   fullText, result));
    }
    if (Platform::TXmlDocument* document = main_->GetDocument(); document != nullptr) {
        if (TXmlNode description = FirstElement(document->Root(), u"description"))
            dataSet_->SetDescription(description.Text());
    }

    // The documents in the order of their lower-case names.
    std::vector<TXMLVAQInstallerConfigDoc*> ordered = documents_;
    std::stable_sort(ordered.begin(), ordered.end(), [](TXMLVAQInstallerConfigDoc* a, TXMLVAQInstallerConfigDoc* b) {
        return a->GetName().LowerCase() < b->GetName().LowerCase();
    });
    for (TXMLVAQInstallerConfigDoc* document : ordered) {
        for (const TXmlNode& node : document->Items()) {
            if (!node.HasAttribute(u"id"))
                continue;
            const uint32_t id = static_cast<uint32_t>(DecimalOrZero(node.GetAttribute(u"id")));
            TVAQInstallItem* item = dataSet_->GetOrAddItem(id);
            if (item == nullptr)
                continue;
            if (TXmlNode description = node.FindChild(u"description"))
                item->SetDescription(description.Text());
            if (node.HasAttribute(u"name"))
                item->SetLabel(node.GetAttribute(u"name"));
            if (node.HasAttribute(u"version"))
                item->SetVersion(ParseDottedVersion(node.GetAttribute(u"version")));
            if (TXmlNode file = node.FindChild(u"file")) {
                if (file.HasAttribute(u"path"))
                    item->LoadFile(file.GetAttribute(u"path"));
                if (file.HasAttribute(u"destination"))
                    item->SetDestination(file.GetAttribute(u"destination"));
                if (file.HasAttribute(u"type"))
                    item->SetFileType(static_cast<uint32_t>(DecimalOrZero(file.GetAttribute(u"type"))));
            }
        }
    }
}

void TVAQInstallerDB::ImportConfig(const UnicodeString& fileName) {
    TVAQInstallerConfigImport importer;
    importer.Import(fileName, dataSet_.get());
}

} // namespace Inst_ns
