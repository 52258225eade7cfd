// Process-wide clipboard text, or the window layer's clipboard when it is connected.
#include "Platform/Clipboard.h"

#include <mutex>

namespace Platform {

namespace {
std::mutex g_lock;
UnicodeString g_text;
std::function<void(const UnicodeString&)> g_set;
std::function<UnicodeString()> g_get;
} // namespace

void SetClipboardText(const UnicodeString& text) {
    std::lock_guard<std::mutex> g(g_lock);
    if (g_set)
        g_set(text);
    else
        g_text = text;
}

UnicodeString GetClipboardText() {
    std::lock_guard<std::mutex> g(g_lock);
    return g_get ? g_get() : g_text;
}

void SetClipboardBackend(std::function<void(const UnicodeString&)> set, std::function<UnicodeString()> get) {
    std::lock_guard<std::mutex> g(g_lock);
    g_set = std::move(set);
    g_get = std::move(get);
}

} // namespace Platform
