/*
 * Builds the window's menu bar: a quit item, and an edit menu made from a table. Choosing an edit
 * item runs the WebKit command stored on that item in the web view. Quit's shortcut is a real
 * accelerator of the window, while the edit shortcuts are only displayed, which leaves those keys
 * to the focused widget.
 */
#include "platform/gtk/app_menu.hpp"

namespace tuvo::gtk {
namespace {

// A null label stands for a separator.
struct EditItem {
  const char* label;
  const char* command;
  guint key;
  GdkModifierType modifiers;
};

constexpr EditItem kEditItems[] = {
    {"_Undo", WEBKIT_EDITING_COMMAND_UNDO, GDK_KEY_z, GDK_CONTROL_MASK},
    {"_Redo", WEBKIT_EDITING_COMMAND_REDO, GDK_KEY_z,
     static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK)},
    {nullptr, nullptr, 0, GdkModifierType{}},
    {"Cu_t", WEBKIT_EDITING_COMMAND_CUT, GDK_KEY_x, GDK_CONTROL_MASK},
    {"_Copy", WEBKIT_EDITING_COMMAND_COPY, GDK_KEY_c, GDK_CONTROL_MASK},
    {"_Paste", WEBKIT_EDITING_COMMAND_PASTE, GDK_KEY_v, GDK_CONTROL_MASK},
    {nullptr, nullptr, 0, GdkModifierType{}},
    {"Select _All", WEBKIT_EDITING_COMMAND_SELECT_ALL, GDK_KEY_a, GDK_CONTROL_MASK},
};

void run_editing_command(GtkMenuItem* item, gpointer view) {
  const auto* command =
      static_cast<const char*>(g_object_get_data(G_OBJECT(item), "tuvo-editing-command"));
  webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(view), command);
}

// Quit closes the window as its close button does, so the page's last
// writes are kept on the way out.
void quit(GtkMenuItem* /*item*/, gpointer window) { gtk_window_close(GTK_WINDOW(window)); }

// Returns the inner menu, to which items are added, not the entry shown in the bar.
GtkWidget* submenu(GtkWidget* bar, const char* label) {
  GtkWidget* top = gtk_menu_item_new_with_mnemonic(label);
  GtkWidget* menu = gtk_menu_new();
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
  gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
  return menu;
}

}  // namespace

GtkWidget* create_app_menu(GtkWindow* window, WebKitWebView* view) {
  GtkWidget* bar = gtk_menu_bar_new();
  GtkAccelGroup* accelerators = gtk_accel_group_new();
  gtk_window_add_accel_group(window, accelerators);

  GtkWidget* app = submenu(bar, "_Tuvo");
  GtkWidget* quit_item = gtk_menu_item_new_with_mnemonic("_Quit");
  gtk_widget_add_accelerator(quit_item, "activate", accelerators, GDK_KEY_q, GDK_CONTROL_MASK,
                             GTK_ACCEL_VISIBLE);
  g_signal_connect(quit_item, "activate", G_CALLBACK(quit), window);
  gtk_menu_shell_append(GTK_MENU_SHELL(app), quit_item);
  // The window holds its own reference to the group, so only the one from its creation is given
  // up.
  g_object_unref(accelerators);

  GtkWidget* edit = submenu(bar, "_Edit");
  for (const EditItem& entry : kEditItems) {
    if (entry.label == nullptr) {
      gtk_menu_shell_append(GTK_MENU_SHELL(edit), gtk_separator_menu_item_new());
      continue;
    }
    GtkWidget* item = gtk_menu_item_new_with_mnemonic(entry.label);
    // Sets the text shown beside the label and registers no accelerator.
    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item))), entry.key,
                              entry.modifiers);
    // Stores the pointer alone, which suffices because the commands are string literals.
    g_object_set_data(G_OBJECT(item), "tuvo-editing-command", const_cast<char*>(entry.command));
    // The view is passed as a plain pointer, so it must live as long as the item can be activated.
    g_signal_connect(item, "activate", G_CALLBACK(run_editing_command), view);
    gtk_menu_shell_append(GTK_MENU_SHELL(edit), item);
  }
  return bar;
}

}  // namespace tuvo::gtk
