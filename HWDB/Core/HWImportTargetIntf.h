// IHWImportTarget: what the XML import writes into the database itself rather than into the data set it fills, and the
// document it is reading.
#pragma once

#include "HWDB/Core/HWInfoIntf.h"

namespace Hwinfo_ns {

// The database as the XML import sees it, beside IHWInfoDB: the string lists of the languages
// belong to the database, not to a data set.
class IHWImportTarget {
public:
    // A "STRINGLIST" element: the string list of its "NAME" attribute, created when missing; null
    // when no further list fits.
    virtual IHWInfo* AddStringList(const Platform::TXmlNode& Node) = 0;

protected:
    ~IHWImportTarget() = default;
};

// While it lives, import messages of this thread that name no document file are stored with the
// name of the document being read (scopes nest; the innermost wins).
class THWImportDocumentScope {
public:
    explicit THWImportDocumentScope(const UnicodeString& DocumentFile);
    ~THWImportDocumentScope();
    THWImportDocumentScope(const THWImportDocumentScope&) = delete;
    THWImportDocumentScope& operator=(const THWImportDocumentScope&) = delete;

private:
    UnicodeString FOuter;
};

// The document named by the innermost scope of this thread (empty when none).
const UnicodeString& CurrentImportDocument() noexcept;

} // namespace Hwinfo_ns
