/*
 * Builds the complete HTTP response around a heading, which goes into the markup unescaped and so
 * has to be valid HTML already.
 */
#include "commands/social_login/reply_page.hpp"

namespace tuvo::commands::social {

std::string reply_page(std::string_view heading) {
  std::string body =
      "<!doctype html><meta charset=utf-8><title>Tuvo</title><body style=\""
      "font-family:system-ui;text-align:center;padding:3rem;color:#333\"><h2>";
  body += heading;
  body +=
      "</h2><p>You can close this tab and return to Tuvo.</p>"
      "<script>setTimeout(()=>window.close(),400)</script>";
  // Content-Length counts bytes, not characters, so the body must be complete before the headers
  // are built.
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace tuvo::commands::social
