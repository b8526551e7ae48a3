/*
 * Builds a context that keeps website data and cache in separate directories, web-data and
 * web-cache; the context holds its own reference to the data manager, so the local one can go.
 */
#include "platform/gtk/web_context.hpp"

namespace tuvo::gtk {

GObjectPtr<WebKitWebContext> make_web_context(const std::filesystem::path& app_data_dir) {
  const std::string data_dir = (app_data_dir / "web-data").string();
  const std::string cache_dir = (app_data_dir / "web-cache").string();
  GObjectPtr<WebKitWebsiteDataManager> data(webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr));
  GObjectPtr<WebKitWebContext> context(
      webkit_web_context_new_with_website_data_manager(data.get()));
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  return context;
}

}  // namespace tuvo::gtk
