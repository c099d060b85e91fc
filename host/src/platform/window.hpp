// Everything the program needs from the platform: the window with its browser view and the page
// bindings (kestSave, kestPaper, kestPrintPdf, kestReveal, kestSaveFile), downloads, external links,
// showing a file in the desktop's file manager, the message box and the user's folders.
// One implementation per platform lives beside this header (webkitgtk.cpp on Linux).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kest::platform {

struct WindowSpec {
  std::string url;     // the first page, "http://127.0.0.1:<port>/"
  std::string origin;  // "http://127.0.0.1:<port>": the only origin shown in the window and
                       // allowed to call kestSave
  std::string title;
  int width = 1440;
  int height = 940;
  std::string profileDir;             // the browser view's profile (local storage, caches)
  std::string_view icon192, icon512;  // PNG bytes of the window icon
  // Tests only: every print goes without the dialog into this PDF file ("Print to File").
  std::string printToFile;
  // Tests and the benchmark: told "cover" when the window's own start screen is first drawn and
  // "page" when it gives way to the first page.
  std::function<void(std::string_view stage)> stage;
};

// Receives every document the page hands over through kestSave (already checked to be one string)
// and gives what kestSave resolves to; a reply not starting with "ok" rejects it instead.
using SaveFn = std::function<std::string(std::string_view text)>;
using LogFn = std::function<void(const std::string& message)>;

// Opens the window on setup.url and runs its message loop until it closes ("WINDOW-CLOSED" logged).
// Closing (by the user, SIGTERM or SIGINT) first lets the page hand over its latest document.
// When the view cannot be created it logs "WEBVIEW2-MISSING", tells the user and returns.
void openWindow(const WindowSpec& setup, const SaveFn& save, const LogFn& log);

// A modal error message with an OK button, no owner window.
void msgBox(const std::string& title, const std::string& text);

// The user's Downloads folder.
std::string downloadsDir();

// Shows a file in the desktop's file manager with the file selected, without waiting for it; when
// no file manager takes the request within a few seconds, opens the file's folder instead.
void showInFolder(const std::string& path);

}  // namespace kest::platform
