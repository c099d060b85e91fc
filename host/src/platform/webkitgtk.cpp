// The window on Linux: GTK 3 with a WebKitGTK (webkit2gtk-4.1) browser view.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <random>
#include <string>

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

// The bindings, added at the start of every top-level document. The page sees window.kestSave(text)
// returning a promise; the token shows the host that a message comes from this script and not from
// another frame's direct use of the message handler. window.kestPaper("A5 landscape") tells the
// paper of the print the page is about to ask for and resolves once the host has it (see onPrint).
constexpr char kBindingScript[] = R"JS((function () {
  var hs = window.webkit && window.webkit.messageHandlers;
  var h = hs && hs.kestSave;
  if (!h) return;
  var post = h.postMessage.bind(h);
  var token = '@TOKEN@';
  window.kestSave = function (text) {
    if (arguments.length !== 1 || typeof text !== 'string')
      return Promise.reject(new TypeError('kestSave takes one string'));
    return post({ t: token, d: text });
  };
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

gboolean onKestSave(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data) {
  auto* w = static_cast<Window*>(data);
  const char* uri = webkit_web_view_get_uri(w->view);
  if (!uri || !startsWith(uri, w->setup.origin + "/")) {
    webkit_script_message_reply_return_error_message(reply, "kestSave: not allowed from this page");
    return TRUE;
  }
  bool wellFormed = false;
  std::string text;
  if (jsc_value_is_object(value)) {
    JSCValue* t = jsc_value_object_get_property(value, "t");
    JSCValue* d = jsc_value_object_get_property(value, "d");
    if (jsc_value_is_string(t) && jsc_value_is_string(d)) {
      gchar* ts = jsc_value_to_string(t);
      if (w->token == ts) {
        GBytes* bytes = jsc_value_to_string_as_bytes(d);
        gsize n = 0;
        const char* p = static_cast<const char*>(g_bytes_get_data(bytes, &n));
        if (p) text.assign(p, n);
        g_bytes_unref(bytes);
        wellFormed = true;
      }
      g_free(ts);
    }
    g_object_unref(t);
    g_object_unref(d);
  }
  if (!wellFormed) {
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
  if (!w->setup.printToFile.empty()) {
    gchar* out = g_filename_to_uri(w->setup.printToFile.c_str(), nullptr, nullptr);
    gtk_print_settings_set_printer(settings, "Print to File");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, out);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    g_free(out);
  }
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

gboolean onDecideDestination(WebKitDownload* download, const gchar* suggested, gpointer) {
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
  return TRUE;
}

void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), data);
}

// --- the view --------------------------------------------------------------------------------------

gboolean onContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
  return TRUE;  // no context menu
}

void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<Window*>(data)->loaded = true;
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

  Window w;
  w.setup = setup;
  w.save = save;
  w.log = log;
  w.token = randomToken();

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
    log("WEBVIEW2-MISSING");
    msgBox(kMissingTitle, kMissingText);
    return;
  }
  w.view = WEBKIT_WEB_VIEW(viewWidget);
  g_signal_connect(w.view, "context-menu", G_CALLBACK(onContextMenu), nullptr);
  g_signal_connect(w.view, "decide-policy", G_CALLBACK(onDecidePolicy), &w);
  g_signal_connect(w.view, "load-changed", G_CALLBACK(onLoadChanged), &w);
  g_signal_connect(w.view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), &w);
  g_signal_connect(w.view, "print", G_CALLBACK(onPrint), &w);

  w.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* win = GTK_WINDOW(w.window);
  gtk_window_set_title(win, setup.title.c_str());
  gtk_window_set_default_size(win, setup.width, setup.height);
  setIcon(win, setup);
  centre(win, setup.width, setup.height);
  gtk_container_add(GTK_CONTAINER(w.window), viewWidget);
  g_signal_connect(w.window, "delete-event", G_CALLBACK(onDeleteEvent), &w);
  g_signal_connect(w.window, "focus-in-event", G_CALLBACK(onWindowFocus), &w);
  g_signal_connect(w.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  guint term = g_unix_signal_add(SIGTERM, onStopSignal, &w);
  guint intr = g_unix_signal_add(SIGINT, onStopSignal, &w);

  webkit_web_view_load_uri(w.view, setup.url.c_str());
  gtk_widget_show_all(w.window);
  gtk_widget_grab_focus(viewWidget);
  gtk_main();

  g_source_remove(term);
  g_source_remove(intr);
  if (w.closeTimer) g_source_remove(w.closeTimer);
  if (w.viewFailed) {
    log("WEBVIEW2-MISSING");
    msgBox(kMissingTitle, kMissingText);
  } else {
    log("WINDOW-CLOSED");
  }
  g_object_unref(context);
}

}  // namespace kest::platform
