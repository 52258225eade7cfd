// The start of the benchmarks that need parts: the data layer and the process's hardware database with the
// definitions a benchmark wrote into its folder.
#pragma once

#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"

#include <cstdio>
#include <string>

namespace BenchDefinitions {

// Starts the data layer and imports Folder/defs/ into a new process database; a failed import is said on stderr,
// since the figures then measure nothing.
inline void Import(const std::string& Folder) {
    Bo_ns::InitVAQData();
    Bo_ns::InitPropertyInfo();
    auto* Db = dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(Hwinfo_ns::CreateHWDB(u"HWInfo.vhi"));
    if (Db == nullptr || Hwinfo_ns::TXMLImport(UnicodeString::FromUtf8(Folder + "/defs/"))
                                 .Import(dynamic_cast<Hwinfo_ns::THWInfoRoot*>(Db->AddDataSet())) != Hwinfo_ns::hisOk)
        std::fprintf(stderr, "the hardware definitions did not import: the figures measure nothing\n");
}

} // namespace BenchDefinitions
