// TXMLImport: reads the XML hardware definitions (master.xml and the files it includes) into one data set of the
// hardware database.
#pragma once

#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/XMLParser/HWXMLPartReaders.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Filters/XML/XMLImportDocument.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Hwinfo_ns {

class THWInfoRoot;

// Import states.
enum : int32_t {
    hisGeneralFailure = 0,
    hisFileMissing = 1,
    hisInvalidSetPointer = 2,
    hisXMLStructError = 3,
    hisVersionInfoRequired = 4,
    hisPreloadFailed = 6,
    hisOk = 100,
    hisAlreadyImported = 101,
    hisNotAvailable = 102,
};

// The state's name; the empty text (and a log line) for an unknown state.
UnicodeString GetHWInfoStateName(int32_t State);

// A "PART" element at the data set root: the new part, or null (reported) without a valid type id.
IHWInfo* AddPartToRoot(THWInfoRoot* Root, const Platform::TXmlNode& Node);

// The comparison of an import with reference files: the classes ("classdef") and the parts
// ("Parts") are written as JSON to "<name>_testing.json" in the output folder; where
// "<name>_stable.json" exists in the stable folder and differs, the prompt is asked whether the
// new text replaces it (without a prompt the answer is No and the text goes to the log).
// SaveTesting, when given, takes each "<name>_testing.json" in place of the import's own save (for a
// caller that writes it later, with checks of its own); false with the reason fails it. A testing
// file that cannot be saved is reported as an import error.
struct TXMLImportReference {
    UnicodeString OutputFolder;
    UnicodeString StableFolder;
    std::function<bool(const UnicodeString& Text)> Prompt;
    std::function<bool(const std::string& Path, const void* Data, size_t Size, UnicodeString& Error)> SaveTesting;
};

class TXMLImport : public IHWXMLImporter, public Bo_ns::IVAQXMLImportDocBaseCB {
public:
    // Element levels read at most, included files counted.
    static constexpr int32_t MaxNestingDepth = 100;

    // Folder: the folder of master.xml; empty means "xml" below the working directory.
    explicit TXMLImport(const UnicodeString& Folder = {});
    ~TXMLImport() override;

    // Turns the reference comparison on; it is off unless set.
    void SetReference(const TXMLImportReference& Reference) { FReference = Reference; }

    // IHWXMLImporter
    int32_t Import(IHWInfoRoot* DataSet) override;
    UnicodeString GetResultText(int32_t Code) override { return GetHWInfoStateName(Code); }

    // IVAQXMLImportDocBaseCB
    void ReportError(const UnicodeString& Text) override;
    UnicodeString GetBaseFolder() override;

private:
    class TXMLImportDocumentHWDB;

    int32_t PreloadXML(const UnicodeString& FileName, int32_t& DocumentCount);
    int32_t ImportXMLFile(const UnicodeString& FileName, IHWInfo* Context);
    // InPart says whether the context is a part or a function block.
    int32_t ImportXMLNode(const Platform::TXmlNode& Node, IHWInfo* Context, bool InPart, int32_t& State);
    // Runs the keyword's action; false with the state set when the import must end. Skip says the
    // children are not read.
    bool Dispatch(const UnicodeString& Keyword, const Platform::TXmlNode& Node, IHWInfo*& Context, bool InPart,
                  int32_t& State, bool& Skip);
    int32_t ReadInfo(const Platform::TXmlNode& Node);
    int32_t ReadInclude(const Platform::TXmlNode& Node, IHWInfo* Context);
    void AfterParsing();
    void CompareWithReference(const UnicodeString& Name, Bo_ns::IBlockObject* Container);
    void Report(const UnicodeString& Text, const Platform::TXmlNode* Node);

    UnicodeString FFolder;
    THWInfoRoot* FRoot = nullptr;
    IHWInfoDB* FDatabase = nullptr;
    std::unique_ptr<TXMLImportDocumentHWDB> FDocument;
    int32_t FDepth = 0;
    // The documents being read, outermost first.
    std::vector<UnicodeString> FIncludeStack;
    TXMLImportReference FReference;
    THWPartXMLReader FPartReader;
};

} // namespace Hwinfo_ns
