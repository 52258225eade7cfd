// The addresses of a device's web server: its start page and the URLs of its documents and actions.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQClientComponent/DeviceInfo.h"

namespace VaqNetDevice_ns {

// "https://<host name>" when the device has an HTTPS service, else "http://<host name>". False (a line) for a host
// name that is no address or host name.
bool GetDeviceURL(const TVAQDeviceInfo& Info, UnicodeString& Url);
// "http[s]://<host>[:<port>]/<path>": over HTTPS the host name and the HTTPS service's port, over HTTP the IP
// address and the HTTP service's port; the port is written only when it is not the scheme's default. False (a
// line) for a host that is no address or host name, so nothing is sent to it.
bool BuildDeviceRequestUrl(const TVAQDeviceInfo& Info, bool Https, const char16_t* Path, UnicodeString& Url);

} // namespace VaqNetDevice_ns
