// The document that the XML import of a thread is reading, for the database's messages.
#include "HWDB/Core/HWImportTargetIntf.h"

namespace Hwinfo_ns {

namespace {
// The document that the import on this thread is reading.
thread_local UnicodeString ImportDocument;
} // namespace

THWImportDocumentScope::THWImportDocumentScope(const UnicodeString& DocumentFile) : FOuter(ImportDocument) {
    ImportDocument = DocumentFile;
}

THWImportDocumentScope::~THWImportDocumentScope() {
    ImportDocument = FOuter;
}

const UnicodeString& CurrentImportDocument() noexcept {
    return ImportDocument;
}

} // namespace Hwinfo_ns
