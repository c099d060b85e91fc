// A stand-in for the desktop's file manager on a private session bus, for the real-window tests:
// owns org.freedesktop.FileManager1, answers ShowItems, and appends each address it is asked to
// show to a file, one a line. Prints "ready" once it owns the name.
//
//   fake_filemanager <file>
#include <gio/gio.h>

#include <cstdio>

namespace {

constexpr char kInterface[] =
    "<node><interface name='org.freedesktop.FileManager1'>"
    "<method name='ShowItems'><arg type='as' name='uris' direction='in'/>"
    "<arg type='s' name='startupId' direction='in'/></method>"
    "</interface></node>";

const char* outPath = nullptr;

void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* params,
            GDBusMethodInvocation* call, gpointer) {
  if (g_strcmp0(method, "ShowItems") != 0) {
    g_dbus_method_invocation_return_error(call, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD, "no such method");
    return;
  }
  GVariantIter* uris = nullptr;
  const gchar* startup = nullptr;
  g_variant_get(params, "(as&s)", &uris, &startup);
  if (std::FILE* f = std::fopen(outPath, "a")) {
    const gchar* uri = nullptr;
    while (g_variant_iter_next(uris, "&s", &uri)) std::fprintf(f, "%s\n", uri);
    std::fclose(f);
  }
  g_variant_iter_free(uris);
  g_dbus_method_invocation_return_value(call, nullptr);
}

void onBus(GDBusConnection* bus, const gchar*, gpointer) {
  static const GDBusInterfaceVTable vtable = {onCall, nullptr, nullptr, {}};
  GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kInterface, nullptr);
  g_dbus_connection_register_object(bus, "/org/freedesktop/FileManager1", info->interfaces[0], &vtable,
                                    nullptr, nullptr, nullptr);
  g_dbus_node_info_unref(info);
}

void onName(GDBusConnection*, const gchar*, gpointer) {
  std::printf("ready\n");
  std::fflush(stdout);
}

void onLost(GDBusConnection*, const gchar*, gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fake_filemanager <file>\n");
    return 2;
  }
  outPath = argv[1];
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.FileManager1", G_BUS_NAME_OWNER_FLAGS_NONE, onBus,
                 onName, onLost, loop, nullptr);
  g_main_loop_run(loop);
  return 1;
}
