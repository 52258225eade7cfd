// Test support of the hardware database: the sandboxed database of TestSupport/HWDBFixture.h under the names the
// tests use, and data-set helpers.
#pragma once

#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Database/HWInfoDB.h"
#include "Platform/Streams.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace hwdbtest {

// Writes the record through binary32 (write time kept, so two writes compare equal) and reads it
// into the copy; answers the read's code.
inline int16_t RoundTrip(Bo_ns::IBlockObject& record, Bo_ns::IBlockObject& copy, uint32_t flags = 0,
                         Bo_ns::TBlockFilterVersion* version = &Bo_ns::HWInfoFileVersion) {
    Platform::TMemoryStream stream;
    {
        Bo_ns::TBinaryFilter32 writer(&stream, flags | Bo_ns::bffKeepWriteTime, version);
        EXPECT_LE(writer.Write(u"BO", &record), 0);
    }
    stream.SetPosition(0);
    Bo_ns::TBinaryFilter32 reader(&stream, flags, version);
    return reader.Read(u"BO", &copy, false);
}

using namespace Hwinfo_ns;

// Starts the data core and the static property parts once for each test.
using TDataCoreTest = vaqtest::THWDataCoreTest;

// A database (external file "HWInfo.vhi") in a temporary data folder; the log of the hardware
// database and of the constants is captured.
using THWDBTest = vaqtest::THWDBTest;

} // namespace hwdbtest
