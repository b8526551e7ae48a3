/*
 * Deleters that let std::unique_ptr release GLib objects, strings and errors with the matching
 * GLib call; a GObjectPtr gives up one reference, so the object lives on while others hold it.
 */
#pragma once

#include <glib-object.h>

#include <memory>

namespace tuvo::gtk {

// Owning pointers for GLib objects and strings.
struct GObjectUnref {
  void operator()(gpointer object) const noexcept {
    if (object != nullptr) g_object_unref(object);
  }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFree {
  void operator()(gpointer memory) const noexcept { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;

struct GErrorFree {
  void operator()(GError* error) const noexcept {
    if (error != nullptr) g_error_free(error);
  }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

}  // namespace tuvo::gtk
