// Test support for the installer: a private data folder per test, the known small container, and byte helpers.
#pragma once

#include "Shared/Services/tests/ServiceLogCapture.h"
#include "VAQInstaller/InstallerDB.h"
#include "VAQUtil/tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>
#include <zlib.h>

namespace insttest {

// One item 7 "W" with data "hi" and the data-set description "D", written with write time 0.
inline std::vector<uint8_t> KnownContainer() {
    static const char kHex[] =
        "49535400010000000000000001000000000000000000000000000000000000630000000100000000000000040002440000000002000000"
        "000000004700000007000000000000003b00000001000000000000002101030103d8932aac000000010257000000000a77002e0064006c"
        "006c00000264000000000000000000000000026869344e21ed";
    std::vector<uint8_t> out;
    for (size_t i = 0; kHex[i] && kHex[i + 1]; i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(kHex + i, 2), nullptr, 16)));
    return out;
}

// Writes the big-endian CRC-32 trailer of the bytes before it again.
inline void FixTrailer(std::vector<uint8_t>& bytes) {
    const uint32_t crc = crc32(0, bytes.data(), static_cast<uInt>(bytes.size() - 4));
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

// XDG_DATA_HOME and HOME point into a temporary folder for the life of the fixture.
struct TInstallFixture : ::testing::Test {
    vaqtest::TTempDir dir;
    std::string oldHome, oldXdg;
    bool hadHome = false, hadXdg = false;

    void SetUp() override {
        if (const char* h = std::getenv("HOME"))
            hadHome = true, oldHome = h;
        if (const char* x = std::getenv("XDG_DATA_HOME"))
            hadXdg = true, oldXdg = x;
        setenv("HOME", (dir / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    }
    void TearDown() override {
        if (hadHome)
            setenv("HOME", oldHome.c_str(), 1);
        else
            unsetenv("HOME");
        if (hadXdg)
            setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    std::string Install() const { return dir / "data/vaq/install"; }
};

} // namespace insttest
