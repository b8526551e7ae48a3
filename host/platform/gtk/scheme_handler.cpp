/*
 * Answers requests for the local scheme from the asset table. WebKit calls serve for each request;
 * serve_asset picks and decompresses the file, and serve wraps the bytes in a stream with status
 * and headers, or hands over to answer_error. The table travels as the callback's user data, so it
 * must live as long as the context can make requests.
 */
#include "platform/gtk/scheme_handler.hpp"

#include <libsoup/soup.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gtk/gobject_ptr.hpp"
#include "scheme/asset_response.hpp"
#include "scheme/local_origin.hpp"
#include "scheme/mime_type.hpp"

namespace tuvo::gtk {
namespace {

void free_body(gpointer body) { delete static_cast<std::vector<std::uint8_t>*>(body); }

void answer_error(WebKitURISchemeRequest* request, int status, const char* reason) {
  // The response needs a stream even without a body, so an empty one of length 0 is given; the
  // page sees just the status and reason.
  GObjectPtr<GInputStream> empty(g_memory_input_stream_new());
  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(empty.get(), 0));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), reason);
  webkit_uri_scheme_response_set_content_type(response.get(), "text/plain");
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void serve(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto& table = *static_cast<const assets::AssetTable*>(user_data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  // A null path is served like an empty one, which resolves to /index.html.
  scheme::AssetResponse asset = scheme::serve_asset(table, path == nullptr ? "" : path);
  if (asset.status != 200) {
    answer_error(request, asset.status, asset.status == 404 ? "Not Found" : "Internal Error");
    return;
  }

  // Hand the decompressed bytes to the stream without copying them.
  auto body = std::make_unique<std::vector<std::uint8_t>>(std::move(asset.body));
  const auto size = static_cast<gint64>(body->size());
  // The bytes point into the vector's storage, while free_body gets the vector itself. An empty
  // file therefore works too: data() may be null, but the vector is still deleted.
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(), free_body, body.get());
  body.release();  // now owned by the bytes, freed by free_body
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  // The stream holds its own reference to the bytes, so the body lives until the stream is done
  // with it.
  g_bytes_unref(bytes);

  const std::string mime_type(asset.mime_type);
  // The charset goes into the Content-Type header alone; set_content_type below gets the bare
  // type.
  std::string content_type = mime_type;
  if (scheme::is_text_type(mime_type)) content_type += "; charset=utf-8";

  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_response_set_content_type(response.get(), mime_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", content_type.c_str());
  soup_message_headers_append(headers, "Content-Length", std::to_string(size).c_str());
  // The response takes ownership of the headers.
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void install_scheme_handler(WebKitWebContext* context, const assets::AssetTable& table) {
  const std::string name(scheme::kScheme);
  // The callback data is a non-const pointer, so const is cast away here and restored in serve,
  // which only reads. The null destroy callback leaves the table's lifetime to its owner.
  webkit_web_context_register_uri_scheme(context, name.c_str(), serve,
                                         const_cast<assets::AssetTable*>(&table), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // A secure context (like https) so storage and modern APIs behave as on
  // the web; CORS-enabled so module scripts and fetch() work on it.
  webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
}

}  // namespace tuvo::gtk
