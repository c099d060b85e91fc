// The window on Linux: GTK 3 with a WebKitGTK (webkit2gtk-4.1) browser view.
#include <fcntl.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "downloads.hpp"
#include "paths.hpp"
#include "platform/window.hpp"

namespace kest::platform {

namespace {

constexpr char kMissingTitle[] = "الفارنو - نظام المصنع";
// Shown when the browser view cannot start. A machine without the library at all never gets here (the
// program does not load), so this is a WebKitGTK that is there but broken or incomplete: the text names
// the runtime and the Debian package that brings it, and the command that puts it back.
constexpr char kMissingText[] =
    "البرنامج محتاج مكوّن WebKitGTK علشان يعرض شاشاته، وهو مش شغّال على الجهاز ده (ناقص أو بايظ).\n"
    "\n"
    "سطّبه تاني من برنامج الحزم (اسمه على ديبيان libwebkit2gtk-4.1-0) وبعدها افتح البرنامج تاني:\n"
    "sudo apt install --reinstall libwebkit2gtk-4.1-0";
constexpr char kUnsavedQuestion[] = "لسه في تعديلات ما اتحفظتش. تقفل البرنامج برضه؟";
constexpr char kCloseAnyway[] = "اقفل";
constexpr char kWait[] = "استنى";
constexpr guint kCloseWaitMs = 5000;
// kestReveal: how long a download that starts after the request is waited for, and how long at most
// one that has started is waited for to be written.
constexpr guint kRevealStartMs = 2000;
constexpr guint kRevealWriteMs = 30000;
// kestPrintPdf: the page asks for its print within this time after the call, or the call fails.
constexpr guint kPdfPrintWaitMs = 20000;
// How long the file manager may take to answer ShowItems (it may be started for the request).
constexpr gint kShowItemsMs = 4000;

// The bindings, added at the start of every top-level document. The page sees window.kestSave(text)
// returning a promise; the token shows the host that a message comes from this script and not from
// another frame's direct use of the message handler. window.kestPaper("A5 landscape") tells the
// paper of the print the page is about to ask for and resolves once the host has it (see onPrint).
// window.kestPrintPdf(name) sends the page's next print into a PDF file of that name in Downloads
// and resolves with the name written once it is there; window.kestReveal(name) shows a downloaded
// file in the file manager. Both take a file name only, never a path.
// window.kestSaveFile(name, base64, show) writes a file the page made (a page of a picture set)
// into Downloads under that name, numbered when it is taken, resolves with the name written, and
// with `show` shows it in the file manager. The page hands each file over and waits for it: links
// clicked in one go leave the view only the last of them.
constexpr char kBindingScript[] = R"JS((function () {
  var hs = window.webkit && window.webkit.messageHandlers;
  var h = hs && hs.kestSave;
  if (!h) return;
  var token = '@TOKEN@';
  function bind(name) {
    var handler = hs[name];
    var post = handler.postMessage.bind(handler);
    return function (text) {
      if (arguments.length !== 1 || typeof text !== 'string')
        return Promise.reject(new TypeError(name + ' takes one string'));
      return post({ t: token, d: text });
    };
  }
  window.kestSave = bind('kestSave');
  window.kestPrintPdf = bind('kestPrintPdf');
  window.kestReveal = bind('kestReveal');
  var saveFile = hs.kestSaveFile.postMessage.bind(hs.kestSaveFile);
  window.kestSaveFile = function (name, data, show) {
    if (typeof name !== 'string' || typeof data !== 'string')
      return Promise.reject(new TypeError('kestSaveFile takes a name and base64 text'));
    return saveFile({ t: token, d: name, b: data, s: !!show });
  };
  // The window's own start screen gives way with the page's first drawing that shows something (the
  // page's own start screen, or its first screen when the document came first); where paint timing
  // is not known, with the first frame after the page's parsing.
  var shown = hs.kestShown;
  if (shown) {
    var told = false;
    var tell = function () {
      if (told) return;
      told = true;
      shown.postMessage('');
    };
    try {
      new PerformanceObserver(tell).observe({ type: 'paint', buffered: true });
    } catch (e) {}
    document.addEventListener('DOMContentLoaded', function () {
      requestAnimationFrame(tell);
    });
  }
  var paper = hs.kestPaper.postMessage.bind(hs.kestPaper);
  window.kestPaper = function (text) {
    if (typeof text !== 'string') return Promise.reject(new TypeError('kestPaper takes one string'));
    return paper(text);
  };
})();)JS";

// Asks the page to hand over its latest document; resolves 'saved', 'nothing' or 'failed'.
constexpr char kCloseScript[] =
    "if (typeof window.__kestClose !== 'function') return 'nothing';"
    "return await window.__kestClose();";

// A page's call answered later (kestPrintPdf, kestReveal).
struct Reply {
  WebKitScriptMessageReply* reply = nullptr;
  JSCContext* context = nullptr;
};

Reply keepReply(JSCValue* value, WebKitScriptMessageReply* reply) {
  return {webkit_script_message_reply_ref(reply), JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)))};
}

// Resolves (ok) or rejects the call with `text`; once.
void answer(Reply& r, bool ok, const std::string& text) {
  if (!r.reply) return;
  if (ok) {
    JSCValue* v = jsc_value_new_string(r.context, text.c_str());
    webkit_script_message_reply_return_value(r.reply, v);
    g_object_unref(v);
  } else {
    webkit_script_message_reply_return_error_message(r.reply, text.c_str());
  }
  webkit_script_message_reply_unref(r.reply);
  g_object_unref(r.context);
  r = {};
}

struct Window;

// A kestPrintPdf call: the next print goes into `path`.
struct PdfJob {
  std::string path;
  Reply reply;
  guint timer = 0;  // waiting for the print, then for the file's end
  bool printing = false;
  int checks = 0;
};

// A kestReveal call waiting for its download.
struct RevealWait {
  Window* w = nullptr;
  std::string name;
  size_t since = 0;  // downloads started before the call
  Reply reply;
  guint timer = 0;
  bool started = false;  // a download of that name started after the call
};

struct Window {
  WindowSpec setup;
  SaveFn save;
  LogFn log;
  std::string token;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  bool loaded = false;        // a first page load has committed
  bool closing = false;       // the page is being asked to save before the window closes
  bool closeAllowed = false;  // the next delete-event closes the window
  bool askOnFailure = true;   // the user's close asks when the save fails; a signal's does not
  guint closeTimer = 0;
  GCancellable* closeCall = nullptr;
  GtkWidget* question = nullptr;
  bool viewFailed = false;
  bool paperA5 = false;  // the paper the page told for its next print
  bool landscape = false;
  DownloadLog downloads;
  std::unique_ptr<PdfJob> pdf;
  std::vector<std::unique_ptr<RevealWait>> reveals;
  GtkWidget* cover = nullptr;  // the window's own start screen, until the first page has loaded
  guint pulse = 0;             // moves the cover's line
};

std::string randomToken() {
  std::random_device rd;
  std::string t;
  for (int i = 0; i < 4; ++i) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", rd());
    t += buf;
  }
  return t;
}

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// Addresses that belong to the program: its own server, and documents made from it.
bool ownAddress(const Window& w, const std::string& uri) {
  return uri == w.setup.origin || startsWith(uri, w.setup.origin + "/") ||
         startsWith(uri, "blob:" + w.setup.origin) || startsWith(uri, "about:");
}

void openExternally(const std::string& uri) {
  GError* err = nullptr;
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &err)) {
    if (err) g_error_free(err);
    gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(uri.c_str()), nullptr};
    g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr);
  }
}

// --- closing -------------------------------------------------------------------------------------

void closeNow(Window* w) {
  w->closeAllowed = true;
  if (w->question) {
    gtk_widget_destroy(w->question);
    w->question = nullptr;
  }
  gtk_window_close(GTK_WINDOW(w->window));
}

void onQuestionAnswer(GtkDialog* dialog, gint response, gpointer data) {
  auto* w = static_cast<Window*>(data);
  gtk_widget_destroy(GTK_WIDGET(dialog));
  w->question = nullptr;
  if (response == GTK_RESPONSE_ACCEPT) {
    closeNow(w);
  } else {
    w->closing = false;
    gtk_widget_grab_focus(GTK_WIDGET(w->view));
  }
}

void saveFailed(Window* w) {
  if (!w->askOnFailure) {
    closeNow(w);
    return;
  }
  GtkWidget* d = gtk_message_dialog_new(GTK_WINDOW(w->window), GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                        GTK_BUTTONS_NONE, "%s", kUnsavedQuestion);
  gtk_window_set_title(GTK_WINDOW(d), w->setup.title.c_str());
  gtk_dialog_add_buttons(GTK_DIALOG(d), kWait, GTK_RESPONSE_REJECT, kCloseAnyway, GTK_RESPONSE_ACCEPT,
                         nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_REJECT);
  gtk_widget_set_direction(d, GTK_TEXT_DIR_RTL);
  g_signal_connect(d, "response", G_CALLBACK(onQuestionAnswer), w);
  w->question = d;
  gtk_widget_show_all(d);
}

void closeResult(Window* w, const std::string& result) {
  if (w->closeTimer) {
    g_source_remove(w->closeTimer);
    w->closeTimer = 0;
  }
  if (w->closeCall) {
    g_cancellable_cancel(w->closeCall);
    g_object_unref(w->closeCall);
    w->closeCall = nullptr;
  }
  if (result == "saved" || result == "nothing")
    closeNow(w);
  else
    saveFailed(w);
}

void onCloseScriptDone(GObject* source, GAsyncResult* res, gpointer data) {
  GError* err = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), res, &err);
  if (err) {
    bool cancelled = g_error_matches(err, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    g_error_free(err);
    if (cancelled) return;  // the time-out has already decided; data may be gone
    closeResult(static_cast<Window*>(data), "failed");
    return;
  }
  std::string result = "failed";
  if (value && jsc_value_is_string(value)) {
    gchar* s = jsc_value_to_string(value);
    result = s;
    g_free(s);
  }
  if (value) g_object_unref(value);
  closeResult(static_cast<Window*>(data), result);
}

gboolean onCloseTimeout(gpointer data) {
  auto* w = static_cast<Window*>(data);
  w->closeTimer = 0;
  closeResult(w, "failed");
  return G_SOURCE_REMOVE;
}

// Starts a close: the page hands over its document, then the window closes.
void beginClose(Window* w, bool ask) {
  if (!ask) w->askOnFailure = false;
  if (w->closing) {
    if (!ask && w->question) closeNow(w);  // a signal during the question closes at once
    return;
  }
  // Even before the first page has reported its load, the page may already hold a document: ask it.
  // A page without the start-up script answers 'nothing' at once.
  w->closing = true;
  w->askOnFailure = ask;
  w->closeCall = g_cancellable_new();
  w->closeTimer = g_timeout_add(kCloseWaitMs, onCloseTimeout, w);
  webkit_web_view_call_async_javascript_function(w->view, kCloseScript, -1, nullptr, nullptr, nullptr,
                                                 w->closeCall, onCloseScriptDone, w);
}

gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
  auto* w = static_cast<Window*>(data);
  if (w->closeAllowed) return FALSE;
  beginClose(w, true);
  return TRUE;
}

gboolean onStopSignal(gpointer data) {
  beginClose(static_cast<Window*>(data), false);
  return G_SOURCE_CONTINUE;
}

// --- the binding ---------------------------------------------------------------------------------

bool fromOwnPage(const Window& w) {
  const char* uri = webkit_web_view_get_uri(w.view);
  return uri && startsWith(uri, w.setup.origin + "/");
}

// The text of a message the binding script posted ({t: token, d: text}); false for anything else.
bool scriptText(const Window& w, JSCValue* value, std::string* text) {
  bool wellFormed = false;
  if (jsc_value_is_object(value)) {
    JSCValue* t = jsc_value_object_get_property(value, "t");
    JSCValue* d = jsc_value_object_get_property(value, "d");
    if (jsc_value_is_string(t) && jsc_value_is_string(d)) {
      gchar* ts = jsc_value_to_string(t);
      if (w.token == ts) {
        GBytes* bytes = jsc_value_to_string_as_bytes(d);
        gsize n = 0;
        const char* p = static_cast<const char*>(g_bytes_get_data(bytes, &n));
        if (p) text->assign(p, n);
        g_bytes_unref(bytes);
        wellFormed = true;
      }
      g_free(ts);
    }
    g_object_unref(t);
    g_object_unref(d);
  }
  return wellFormed;
}

gboolean onKestSave(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data) {
  auto* w = static_cast<Window*>(data);
  if (!fromOwnPage(*w)) {
    webkit_script_message_reply_return_error_message(reply, "kestSave: not allowed from this page");
    return TRUE;
  }
  std::string text;
  if (!scriptText(*w, value, &text)) {
    webkit_script_message_reply_return_error_message(reply, "kestSave takes one string");
    return TRUE;
  }
  std::string answer = w->save(text);
  if (answer.rfind("ok", 0) != 0) {
    webkit_script_message_reply_return_error_message(reply, answer.c_str());
    return TRUE;
  }
  JSCValue* ok = jsc_value_new_string(jsc_value_get_context(value), answer.c_str());
  webkit_script_message_reply_return_value(reply, ok);
  g_object_unref(ok);
  return TRUE;
}

// --- printing -------------------------------------------------------------------------------------

// WebKitGTK lays the page out on the print operation's paper and ignores the page's @page size, so
// the page tells the paper through kestPaper before window.print(): "A4"/"A5", then
// "portrait"/"landscape". The page waits for the answer: a message without one may reach the host
// after the print request (seen in about one print in ten).
gboolean onKestPaper(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                     gpointer data) {
  auto* w = static_cast<Window*>(data);
  const char* uri = webkit_web_view_get_uri(w->view);
  if (!uri || !startsWith(uri, w->setup.origin + "/") || !jsc_value_is_string(value)) {
    webkit_script_message_reply_return_error_message(reply, "kestPaper: refused");
    return TRUE;
  }
  gchar* s = jsc_value_to_string(value);
  std::string text = s;
  g_free(s);
  w->paperA5 = startsWith(text, "A5");
  w->landscape = text.find("landscape") != std::string::npos;
  JSCValue* ok = jsc_value_new_string(jsc_value_get_context(value), "ok");
  webkit_script_message_reply_return_value(reply, ok);
  g_object_unref(ok);
  return TRUE;
}

void onPrintDone(WebKitPrintOperation* op, gpointer) { g_object_unref(op); }

// GTK's file printer, named in the language of the desktop (the print engine looks it up by name).
void printIntoFile(GtkPrintSettings* settings, const std::string& path) {
  gchar* out = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  gtk_print_settings_set_printer(settings, g_dgettext("gtk30", "Print to File"));
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, out);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  g_free(out);
}

// --- the print engine's PDF (kestPrintPdf) --------------------------------------------------------

// Ends the PDF job: the page's call resolves with the file's name and the file is shown, or it
// rejects and the reserved file goes.
void endPdf(Window* w, bool ok, const std::string& reason) {
  std::unique_ptr<PdfJob> job = std::move(w->pdf);
  if (!job) return;
  if (job->timer) g_source_remove(job->timer);
  if (ok) {
    w->downloads.finished(job->path);
    std::string name = job->path.substr(job->path.rfind('/') + 1);
    answer(job->reply, true, name);
    showInFolder(job->path);
  } else {
    w->downloads.failed(job->path);
    ::unlink(job->path.c_str());
    answer(job->reply, false, "kestPrintPdf: " + reason);
  }
}

gboolean onPdfNoPrint(gpointer data) {
  auto* w = static_cast<Window*>(data);
  w->pdf->timer = 0;
  endPdf(w, false, "no print");
  return G_SOURCE_REMOVE;
}

// A written PDF ends with its end-of-file mark (the last 1 kB may hold it, with blanks after).
bool pdfComplete(const std::string& path) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  std::streamoff size = f ? static_cast<std::streamoff>(f.tellg()) : 0;
  if (size < 8) return false;
  std::streamoff from = std::max<std::streamoff>(0, size - 1024);
  f.seekg(from);
  std::string tail(static_cast<size_t>(size - from), '\0');
  f.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  return tail.find("%%EOF") != std::string::npos;
}

// The print operation may report its end before the file printer has closed the file: the file is
// checked every 100 ms, for 10 s at most.
gboolean onPdfCheck(gpointer data) {
  auto* w = static_cast<Window*>(data);
  PdfJob& job = *w->pdf;
  if (pdfComplete(job.path)) {
    job.timer = 0;
    endPdf(w, true, "");
    return G_SOURCE_REMOVE;
  }
  if (++job.checks < 100) return G_SOURCE_CONTINUE;
  job.timer = 0;
  endPdf(w, false, "the file was not written");
  return G_SOURCE_REMOVE;
}

void onPdfFinished(WebKitPrintOperation* op, gpointer data) {
  auto* w = static_cast<Window*>(data);
  g_object_unref(op);
  if (!w->pdf || !w->pdf->printing) return;  // failed already
  w->pdf->timer = g_timeout_add(100, onPdfCheck, w);
}

void onPdfFailed(WebKitPrintOperation*, GError* error, gpointer data) {
  auto* w = static_cast<Window*>(data);
  std::string reason = error ? error->message : "";
  w->log("PRINT-FAILED " + reason);
  endPdf(w, false, reason);
}

// kestPrintPdf(name): the next print of the page goes without the dialog into a new PDF file in
// Downloads, named `name` (or "name (1).pdf" when that is taken). The name is reserved at once
// (an empty file) so that a download of the same name meanwhile takes another. The call resolves
// once the file is written; a call before the last one ended replaces it.
gboolean onKestPrintPdf(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                        gpointer data) {
  auto* w = static_cast<Window*>(data);
  std::string name;
  if (!fromOwnPage(*w) || !scriptText(*w, value, &name) || !plainFileName(name) || name.size() < 5 ||
      name.compare(name.size() - 4, 4, ".pdf") != 0) {
    webkit_script_message_reply_return_error_message(reply, "kestPrintPdf: refused");
    return TRUE;
  }
  if (w->pdf && !w->pdf->printing) endPdf(w, false, "replaced");
  if (w->pdf) {
    webkit_script_message_reply_return_error_message(reply, "kestPrintPdf: busy");
    return TRUE;
  }
  std::string dir = downloadsDir();
  ::mkdir(dir.c_str(), 0755);
  std::string path;
  for (int tries = 0; tries < 100 && path.empty(); ++tries) {
    std::string p = freeDownloadPath(dir, downloadFileName(name), [](const std::string& f) {
      struct stat st;
      return ::lstat(f.c_str(), &st) == 0;
    });
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      path = p;
    } else if (errno != EEXIST) {
      break;
    }
  }
  if (path.empty()) {
    w->log("FS-ERR cannot write a PDF into " + dir);
    webkit_script_message_reply_return_error_message(reply, "kestPrintPdf: cannot write into Downloads");
    return TRUE;
  }
  w->downloads.started(name, path);
  w->pdf = std::make_unique<PdfJob>();
  w->pdf->path = path;
  w->pdf->reply = keepReply(value, reply);
  w->pdf->timer = g_timeout_add(kPdfPrintWaitMs, onPdfNoPrint, w);
  return TRUE;
}

void onPrintFailed(WebKitPrintOperation*, GError* error, gpointer data) {
  static_cast<Window*>(data)->log(std::string("PRINT-FAILED ") + (error ? error->message : ""));
}

// A print asked for by the page: the dialog opens on the paper the page told (A4 portrait when it
// told none), which the user may still change there. The told paper serves one print.
gboolean onPrint(WebKitWebView*, WebKitPrintOperation* op, gpointer data) {
  auto* w = static_cast<Window*>(data);
  GtkPaperSize* size = gtk_paper_size_new(w->paperA5 ? GTK_PAPER_NAME_A5 : GTK_PAPER_NAME_A4);
  GtkPageOrientation orient = w->landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT;
  w->paperA5 = w->landscape = false;

  GtkPageSetup* page = gtk_page_setup_new();
  gtk_page_setup_set_paper_size_and_default_margins(page, size);
  gtk_page_setup_set_orientation(page, orient);
  webkit_print_operation_set_page_setup(op, page);
  g_object_unref(page);

  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_paper_size(settings, size);
  gtk_print_settings_set_orientation(settings, orient);
  gtk_paper_size_free(size);
  if (w->pdf && !w->pdf->printing) {
    // The print a kestPrintPdf call waits for: into its file, no dialog.
    printIntoFile(settings, w->pdf->path);
    webkit_print_operation_set_print_settings(op, settings);
    g_object_unref(settings);
    g_source_remove(w->pdf->timer);
    w->pdf->timer = 0;
    w->pdf->printing = true;
    g_object_ref(op);
    g_signal_connect(op, "failed", G_CALLBACK(onPdfFailed), w);
    g_signal_connect(op, "finished", G_CALLBACK(onPdfFinished), w);
    webkit_print_operation_print(op);
    return TRUE;
  }
  if (!w->setup.printToFile.empty()) printIntoFile(settings, w->setup.printToFile);
  webkit_print_operation_set_print_settings(op, settings);
  g_object_unref(settings);
  g_signal_connect(op, "failed", G_CALLBACK(onPrintFailed), w);
  if (w->setup.printToFile.empty()) return FALSE;  // WebKit's own dialog, on these settings

  g_object_ref(op);
  g_signal_connect(op, "finished", G_CALLBACK(onPrintDone), nullptr);
  webkit_print_operation_print(op);
  return TRUE;
}

// --- navigation, downloads -----------------------------------------------------------------------

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer data) {
  auto* w = static_cast<Window*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    auto* rd = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (!webkit_response_policy_decision_is_mime_type_supported(rd)) {
      webkit_policy_decision_download(decision);
      return TRUE;
    }
    return FALSE;
  }
  auto* nd = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nd);
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  std::string uri = webkit_uri_request_get_uri(request);
  if (ownAddress(*w, uri)) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      webkit_policy_decision_ignore(decision);  // the program has one window
      return TRUE;
    }
    return FALSE;
  }
  // Another address: never inside the window. A page or link the user opens goes to the system's
  // browser; anything else (a frame loading by itself) is refused.
  webkit_policy_decision_ignore(decision);
  bool userAction =
      type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ||
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED ||
      webkit_navigation_action_is_user_gesture(action);
  if (userAction && (startsWith(uri, "http://") || startsWith(uri, "https://") ||
                     startsWith(uri, "mailto:") || startsWith(uri, "tel:")))
    openExternally(uri);
  return TRUE;
}

// --- showing a file (kestReveal) ------------------------------------------------------------------

// Answers a waiting reveal when its download is settled, or at the end of the wait (`last`) with
// whatever file of that name is there. True when answered.
bool tryReveal(RevealWait& r, bool last) {
  DownloadLog::Entry e = r.w->downloads.latest(r.name);
  bool newer = e.serial > r.since;
  bool settled = newer && (e.state == DownloadLog::State::Written || e.state == DownloadLog::State::Failed);
  if (!settled && !last) return false;
  std::string path = downloadedFile(r.w->downloads, downloadsDir(), r.name);
  if (path.empty()) {
    answer(r.reply, false, "kestReveal: no such file");
  } else {
    showInFolder(path);
    answer(r.reply, true, "ok");
  }
  return true;
}

void dropReveal(Window* w, RevealWait* r) {
  if (r->timer) g_source_remove(r->timer);
  w->reveals.erase(std::find_if(w->reveals.begin(), w->reveals.end(),
                                [r](const std::unique_ptr<RevealWait>& p) { return p.get() == r; }));
}

// A download changed: the reveals waiting for it are answered.
void settleReveals(Window* w) {
  std::vector<RevealWait*> done;
  for (auto& r : w->reveals)
    if (tryReveal(*r, false)) done.push_back(r.get());
  for (RevealWait* r : done) dropReveal(w, r);
}

gboolean onRevealTimeout(gpointer data) {
  auto* r = static_cast<RevealWait*>(data);
  r->timer = 0;
  tryReveal(*r, true);
  dropReveal(r->w, r);
  return G_SOURCE_REMOVE;
}

// kestReveal(name): shows the downloaded file the page offered under `name`. The page asks right
// after starting the download, usually before the view has even begun it: the call waits up to
// kRevealStartMs for a download of that name to start, then until it is written (kRevealWriteMs at
// most); without one it shows the file of that name in Downloads, if any.
gboolean onKestReveal(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                      gpointer data) {
  auto* w = static_cast<Window*>(data);
  std::string name;
  if (!fromOwnPage(*w) || !scriptText(*w, value, &name) || !plainFileName(name)) {
    webkit_script_message_reply_return_error_message(reply, "kestReveal: refused");
    return TRUE;
  }
  auto r = std::make_unique<RevealWait>();
  r->w = w;
  r->name = name;
  r->since = w->downloads.serial();
  r->reply = keepReply(value, reply);
  r->timer = g_timeout_add(kRevealStartMs, onRevealTimeout, r.get());
  w->reveals.push_back(std::move(r));
  return TRUE;
}

// kestSaveFile({d: name, b: base64, s: show}): see kBindingScript. The file is written at once;
// it goes into the download log under the page's name, so that kestReveal finds it as a download.
gboolean onKestSaveFile(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                        gpointer data) {
  auto* w = static_cast<Window*>(data);
  std::string name, base64;
  bool show = false;
  if (fromOwnPage(*w) && scriptText(*w, value, &name) && plainFileName(name)) {
    JSCValue* b = jsc_value_object_get_property(value, "b");
    JSCValue* s = jsc_value_object_get_property(value, "s");
    if (jsc_value_is_string(b)) {
      gchar* text = jsc_value_to_string(b);
      base64 = text;
      g_free(text);
    } else {
      name.clear();
    }
    show = jsc_value_is_boolean(s) && jsc_value_to_boolean(s);
    g_object_unref(b);
    g_object_unref(s);
  } else {
    name.clear();
  }
  static constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
  if (name.empty() || base64.find_first_not_of(kBase64) != std::string::npos) {
    webkit_script_message_reply_return_error_message(reply, "kestSaveFile: refused");
    return TRUE;
  }
  gsize n = 0;
  guchar* bytes = base64.empty() ? nullptr : g_base64_decode(base64.c_str(), &n);
  std::string dir = downloadsDir();
  ::mkdir(dir.c_str(), 0755);
  std::string path = saveDownload(dir, name, std::string_view(reinterpret_cast<const char*>(bytes), n));
  g_free(bytes);
  if (path.empty()) {
    w->log("FS-ERR cannot write a file into " + dir);
    webkit_script_message_reply_return_error_message(reply, "kestSaveFile: cannot write into Downloads");
    return TRUE;
  }
  w->downloads.started(name, path);
  w->downloads.finished(path);
  settleReveals(w);
  if (show) showInFolder(path);
  JSCValue* v = jsc_value_new_string(jsc_value_get_context(value), path.substr(path.rfind('/') + 1).c_str());
  webkit_script_message_reply_return_value(reply, v);
  g_object_unref(v);
  return TRUE;
}

std::string downloadPath(WebKitDownload* download) {
  const gchar* uri = webkit_download_get_destination(download);
  gchar* path = uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr;
  std::string p = path ? path : "";
  g_free(path);
  return p;
}

void onDownloadFinished(WebKitDownload* download, gpointer data) {
  auto* w = static_cast<Window*>(data);
  w->downloads.finished(downloadPath(download));
  settleReveals(w);
}

void onDownloadFailed(WebKitDownload* download, GError*, gpointer data) {
  auto* w = static_cast<Window*>(data);
  w->downloads.failed(downloadPath(download));
  settleReveals(w);
}

gboolean onDecideDestination(WebKitDownload* download, const gchar* suggested, gpointer data) {
  auto* w = static_cast<Window*>(data);
  std::string dir = downloadsDir();
  ::mkdir(dir.c_str(), 0755);
  std::string path =
      freeDownloadPath(dir, downloadFileName(suggested ? suggested : ""), [](const std::string& p) {
        struct stat st;
        return ::lstat(p.c_str(), &st) == 0;
      });
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  webkit_download_set_allow_overwrite(download, FALSE);
  webkit_download_set_destination(download, uri ? uri : path.c_str());
  g_free(uri);
  w->downloads.started(suggested ? suggested : "", path);
  g_signal_connect(download, "finished", G_CALLBACK(onDownloadFinished), w);
  g_signal_connect(download, "failed", G_CALLBACK(onDownloadFailed), w);
  // A reveal waiting for this download now waits for it to be written.
  for (auto& r : w->reveals) {
    if (r->started || w->downloads.latest(r->name).serial <= r->since) continue;
    r->started = true;
    if (r->timer) g_source_remove(r->timer);
    r->timer = g_timeout_add(kRevealWriteMs, onRevealTimeout, r.get());
  }
  return TRUE;
}

void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), data);
}

// --- the view --------------------------------------------------------------------------------------

gboolean onContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
  return TRUE;  // no context menu
}

// The window's own start screen: the browser view's processes take a second or more to start, and
// the view is blank until its first page draws. GTK draws this at once instead: the header and a
// moving line, as the start page draws them (index.html, #fa-boot), so the change to the page
// goes unseen. It goes when the first page has loaded: the page's own start screen is up by then.
constexpr char kCoverCss[] = R"CSS(
.kest-cover { background: #f7f1e8; }
.kest-cover-head { background: #3b2a1e; color: #f3e9d8; padding: 0 24px; min-height: 60px; }
.kest-cover-head label { font-weight: bold; font-size: 18px; }
.kest-cover progressbar trough { min-height: 4px; background: #e6d9c4; border: none; border-radius: 0; }
.kest-cover progressbar progress { min-height: 4px; background: #8a6a4a; border: none; border-radius: 0; }
)CSS";

gboolean pulseCover(gpointer data) {
  gtk_progress_bar_pulse(GTK_PROGRESS_BAR(data));
  return G_SOURCE_CONTINUE;
}

gboolean onCoverDrawn(GtkWidget* cover, cairo_t*, gpointer data) {
  auto* w = static_cast<Window*>(data);
  g_signal_handlers_disconnect_by_func(cover, reinterpret_cast<gpointer>(onCoverDrawn), data);
  if (w->setup.stage) w->setup.stage("cover");
  return FALSE;
}

GtkWidget* makeCover(Window* w) {
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, kCoverCss, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  GtkWidget* cover = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_style_context_add_class(gtk_widget_get_style_context(cover), "kest-cover");
  GtkWidget* head = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_style_context_add_class(gtk_widget_get_style_context(head), "kest-cover-head");
  if (!w->setup.icon192.empty()) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    gdk_pixbuf_loader_set_size(loader, 40, 40);
    if (loader &&
        gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(w->setup.icon192.data()),
                                w->setup.icon192.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr)) {
      if (GdkPixbuf* pb = gdk_pixbuf_loader_get_pixbuf(loader))
        gtk_box_pack_start(GTK_BOX(head), gtk_image_new_from_pixbuf(pb), FALSE, FALSE, 0);
    } else if (loader) {
      gdk_pixbuf_loader_close(loader, nullptr);
    }
    if (loader) g_object_unref(loader);
  }
  gtk_box_pack_start(GTK_BOX(head), gtk_label_new("Varno Kest"), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(cover), head, FALSE, FALSE, 0);
  GtkWidget* line = gtk_progress_bar_new();
  gtk_progress_bar_set_pulse_step(GTK_PROGRESS_BAR(line), 0.04);
  gtk_box_pack_start(GTK_BOX(cover), line, FALSE, FALSE, 0);
  w->pulse = g_timeout_add(50, pulseCover, line);
  g_signal_connect(cover, "draw", G_CALLBACK(onCoverDrawn), w);
  return cover;
}

void dropCover(Window* w) {
  if (!w->cover) return;
  g_source_remove(w->pulse);
  w->pulse = 0;
  gtk_widget_destroy(w->cover);
  w->cover = nullptr;
  if (w->setup.stage) w->setup.stage("page");
}

void onShown(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer data) {
  dropCover(static_cast<Window*>(data));
}

gboolean holdClose(GtkWidget*, GdkEvent*, gpointer) { return TRUE; }

gboolean onCoverFirstDrawn(GtkWidget*, cairo_t*, gpointer data) {
  *static_cast<bool*>(data) = true;
  return FALSE;
}

// While the window's own start screen covers the view, the view is not drawn: there is nothing of
// it to see, and WebKit's drawing of a view whose page has not drawn yet waits on this thread for the
// web process (up to 500 ms each time, and the start screen's moving line asks for a drawing every
// few frames). Meanwhile this thread cannot answer the web process, which needs it to take the
// start page's answer: in a third of the starts the page was held 0.5-1 s that way.
gboolean onViewDraw(GtkWidget*, cairo_t*, gpointer data) {
  return static_cast<Window*>(data)->cover != nullptr;
}

void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* w = static_cast<Window*>(data);
  if (event == WEBKIT_LOAD_COMMITTED) w->loaded = true;
  if (event == WEBKIT_LOAD_COMMITTED && w->setup.stage) w->setup.stage("committed");
  if (event == WEBKIT_LOAD_FINISHED) dropCover(w);
}

gboolean destroyWindow(gpointer data) {
  gtk_widget_destroy(static_cast<Window*>(data)->window);
  return G_SOURCE_REMOVE;
}

void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
  auto* w = static_cast<Window*>(data);
  if (!w->loaded && !w->viewFailed) {
    // The browser engine could not even show the first page: the view cannot be used. The window
    // goes once this signal is over: WebKit still uses the view after its handlers return, and
    // destroying it here crashed the program before it could say why.
    w->viewFailed = true;
    w->closeAllowed = true;
    g_idle_add(destroyWindow, w);
  }
}

gboolean onWindowFocus(GtkWidget*, GdkEvent*, gpointer data) {
  auto* w = static_cast<Window*>(data);
  if (!w->question) gtk_widget_grab_focus(GTK_WIDGET(w->view));
  return FALSE;
}

void setIcon(GtkWindow* window, const WindowSpec& setup) {
  GList* icons = nullptr;
  for (std::string_view png : {setup.icon192, setup.icon512}) {
    if (png.empty()) continue;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr)) {
      if (GdkPixbuf* pb = gdk_pixbuf_loader_get_pixbuf(loader))
        icons = g_list_append(icons, g_object_ref(pb));
    } else {
      gdk_pixbuf_loader_close(loader, nullptr);
    }
    g_object_unref(loader);
  }
  if (icons) {
    gtk_window_set_icon_list(window, icons);
    g_list_free_full(icons, g_object_unref);
  }
}

void centre(GtkWindow* window, int width, int height) {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
  if (!monitor && display) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) {
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    return;
  }
  GdkRectangle geo;
  gdk_monitor_get_geometry(monitor, &geo);
  auto floorHalf = [](int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); };
  gtk_window_move(window, geo.x + floorHalf(geo.width - width), geo.y + floorHalf(geo.height - height));
}

}  // namespace

std::string downloadsDir() {
  const gchar* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (dir && *dir) return dir;
  return joinPath(g_get_home_dir(), "Downloads");
}

namespace {

// One ShowItems request: the file's address, and its folder's for the fallback.
struct ShowCall {
  std::string uri, folder;
};

void onShowItemsDone(GObject* source, GAsyncResult* res, gpointer data) {
  std::unique_ptr<ShowCall> call(static_cast<ShowCall*>(data));
  GError* err = nullptr;
  GVariant* v = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), res, &err);
  if (v) {
    g_variant_unref(v);
    return;
  }
  g_error_free(err);  // no file manager on the bus, or it did not answer in time
  openExternally(call->folder);
}

void onSessionBus(GObject*, GAsyncResult* res, gpointer data) {
  auto* call = static_cast<ShowCall*>(data);
  GError* err = nullptr;
  GDBusConnection* bus = g_bus_get_finish(res, &err);
  if (!bus) {
    g_error_free(err);
    openExternally(call->folder);
    delete call;
    return;
  }
  GVariantBuilder uris;
  g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
  g_variant_builder_add(&uris, "s", call->uri.c_str());
  g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &uris, ""),
                         nullptr, G_DBUS_CALL_FLAGS_NONE, kShowItemsMs, nullptr, onShowItemsDone, call);
  g_object_unref(bus);
}

}  // namespace

// The desktop's file-manager interface (org.freedesktop.FileManager1, which Files, Dolphin, Nemo,
// Caja and Thunar answer) selects the file in its folder; without it the folder opens.
void showInFolder(const std::string& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  gchar* dir = g_path_get_dirname(path.c_str());
  gchar* folder = g_filename_to_uri(dir, nullptr, nullptr);
  auto* call = new ShowCall{uri ? uri : "", folder ? folder : ""};
  g_free(uri);
  g_free(dir);
  g_free(folder);
  if (call->uri.empty() || call->folder.empty()) {
    delete call;
    return;
  }
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, onSessionBus, call);
}

void msgBox(const std::string& title, const std::string& text) {
  GtkWidget* d = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s",
                                        text.c_str());
  gtk_window_set_title(GTK_WINDOW(d), title.c_str());
  gtk_widget_set_direction(d, GTK_TEXT_DIR_RTL);
  gtk_dialog_run(GTK_DIALOG(d));
  gtk_widget_destroy(d);
}

void openWindow(const WindowSpec& setup, const SaveFn& save, const LogFn& log) {
  if (!gtk_init_check(nullptr, nullptr)) {
    log("WEBVIEW2-MISSING");
    std::fprintf(stderr, "%s: no display to open the window on\n", setup.title.c_str());
    return;
  }
  gtk_widget_set_default_direction(GTK_TEXT_DIR_RTL);
  if (setup.stage) setup.stage("gtk");

  Window w;
  w.setup = setup;
  w.save = save;
  w.log = log;
  w.token = randomToken();

  // The window with its own start screen comes first, drawn before the browser view is made (that
  // alone takes a while): for a moment the window cannot be closed.
  w.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* win = GTK_WINDOW(w.window);
  gtk_window_set_title(win, setup.title.c_str());
  gtk_window_set_default_size(win, setup.width, setup.height);
  setIcon(win, setup);
  centre(win, setup.width, setup.height);
  GtkWidget* overlay = gtk_overlay_new();
  w.cover = makeCover(&w);
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), w.cover);
  gtk_container_add(GTK_CONTAINER(w.window), overlay);
  gulong hold = g_signal_connect(w.window, "delete-event", G_CALLBACK(holdClose), nullptr);
  bool drawn = false;
  gulong first = g_signal_connect(w.cover, "draw", G_CALLBACK(onCoverFirstDrawn), &drawn);
  gtk_widget_show_all(w.window);
  for (gint64 until = g_get_monotonic_time() + 300000; !drawn && g_get_monotonic_time() < until;) {
    if (gtk_events_pending())
      gtk_main_iteration_do(FALSE);
    else
      g_usleep(2000);
  }
  g_signal_handler_disconnect(w.cover, first);
  g_signal_handler_disconnect(w.window, hold);

  std::string cacheDir = joinPath(setup.profileDir, "cache");
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", setup.profileDir.c_str(), "base-cache-directory", cacheDir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // The page speaks Egyptian Arabic whatever the desktop's language: date and number boxes of the
  // view follow the view's language (day/month/year like the rest of the program), while the GTK
  // dialogs (print, files) keep following the system's language. With ASCII digits ("u-nu-latn"):
  // plain Egyptian Arabic shows a date box as ١٦/١٢/٢٠٢٦ where every other date reads 16/12/2026.
  const gchar* languages[] = {"ar-EG-u-nu-latn", "ar-EG", "ar", nullptr};
  webkit_web_context_set_preferred_languages(context, languages);
  g_signal_connect(context, "download-started", G_CALLBACK(onDownloadStarted), &w);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  std::string binding = kBindingScript;
  binding.replace(binding.find("@TOKEN@"), 7, w.token);
  WebKitUserScript* script =
      webkit_user_script_new(binding.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  g_signal_connect(content, "script-message-with-reply-received::kestSave", G_CALLBACK(onKestSave), &w);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "kestSave", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::kestPaper", G_CALLBACK(onKestPaper), &w);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "kestPaper", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::kestPrintPdf", G_CALLBACK(onKestPrintPdf),
                   &w);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "kestPrintPdf", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::kestReveal", G_CALLBACK(onKestReveal), &w);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "kestReveal", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::kestSaveFile", G_CALLBACK(onKestSaveFile),
                   &w);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "kestSaveFile", nullptr);
  g_signal_connect(content, "script-message-received::kestShown", G_CALLBACK(onShown), &w);
  webkit_user_content_manager_register_script_message_handler(content, "kestShown");

  WebKitSettings* settings = webkit_settings_new_with_settings(
      "enable-developer-extras", FALSE, "enable-write-console-messages-to-stdout", FALSE,
      "javascript-can-open-windows-automatically", FALSE, "enable-back-forward-navigation-gestures", FALSE,
      nullptr);

  GtkWidget* viewWidget =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                              "settings", settings, nullptr));
  g_object_unref(settings);
  g_object_unref(content);
  if (!viewWidget) {
    g_object_unref(context);
    dropCover(&w);
    gtk_widget_destroy(w.window);
    log("WEBVIEW2-MISSING");
    msgBox(kMissingTitle, kMissingText);
    return;
  }
  w.view = WEBKIT_WEB_VIEW(viewWidget);
  if (setup.stage) setup.stage("view");
  g_signal_connect(w.view, "context-menu", G_CALLBACK(onContextMenu), nullptr);
  g_signal_connect(w.view, "decide-policy", G_CALLBACK(onDecidePolicy), &w);
  g_signal_connect(w.view, "load-changed", G_CALLBACK(onLoadChanged), &w);
  g_signal_connect(w.view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), &w);
  g_signal_connect(w.view, "print", G_CALLBACK(onPrint), &w);
  g_signal_connect(w.view, "draw", G_CALLBACK(onViewDraw), &w);

  // The first page is asked for before the view goes into the window: placing it there sets up
  // its drawing (the GL driver loads), which takes a while that the web process can use to start
  // and fetch the page meanwhile.
  webkit_web_view_load_uri(w.view, setup.url.c_str());
  if (setup.stage) setup.stage("load");
  gtk_container_add(GTK_CONTAINER(overlay), viewWidget);
  g_signal_connect(w.window, "delete-event", G_CALLBACK(onDeleteEvent), &w);
  g_signal_connect(w.window, "focus-in-event", G_CALLBACK(onWindowFocus), &w);
  g_signal_connect(w.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  guint term = g_unix_signal_add(SIGTERM, onStopSignal, &w);
  guint intr = g_unix_signal_add(SIGINT, onStopSignal, &w);

  gtk_widget_show(viewWidget);
  gtk_widget_grab_focus(viewWidget);
  gtk_main();

  g_source_remove(term);
  g_source_remove(intr);
  if (w.pulse) g_source_remove(w.pulse);
  if (w.closeTimer) g_source_remove(w.closeTimer);
  endPdf(&w, false, "the window closed");
  while (!w.reveals.empty()) {
    answer(w.reveals.back()->reply, false, "kestReveal: the window closed");
    dropReveal(&w, w.reveals.back().get());
  }
  if (w.viewFailed) {
    log("WEBVIEW2-MISSING");
    msgBox(kMissingTitle, kMissingText);
  } else {
    log("WINDOW-CLOSED");
  }
  g_object_unref(context);
}

}  // namespace kest::platform
