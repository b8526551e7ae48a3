/*
 * Checks how a file's MIME type is found and which types count as text. One table sends pairs of
 * path and content through mime_type_for: a known extension decides, and a missing or unknown one
 * leaves the choice to the first bytes of the content. The second test asks is_text_type about
 * type names like those the first produces.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scheme/mime_type.hpp"

using tuvo::scheme::is_text_type;
using tuvo::scheme::mime_type_for;

namespace {

// Copies by length and not up to a NUL, so binary samples arrive whole.
std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

struct Case {
  std::string path;
  std::string content;
  std::string expected;
};

}  // namespace

TEST(MimeType, FromExtensionThenContent) {
  // The length of 16 is spelled out because the data contains NUL bytes, at which the string would
  // otherwise end. The first eight bytes are the PNG signature.
  const std::string png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
  const Case cases[] = {
      {"/index.html", "", "text/html"},
      {"/assets/index-COTm3HiE.js", "", "text/javascript"},
      {"/assets/index-COTm3HiE.js.map", "", "application/json"},
      {"/assets/INDEX.JS", "", "text/javascript"},
      {"/worker.mjs", "", "text/javascript"},
      {"/assets/app.css", "", "text/css"},
      {"/version.json", "", "application/json"},
      {"/manifest.webmanifest", "", "application/manifest+json"},
      {"/robots.txt", "", "text/plain"},
      {"/icons/32x32.png", "", "image/png"},
      {"/brand/logo.svg", "", "image/svg+xml"},
      {"/fonts/inter.woff2", "", "font/woff2"},
      {"/fonts/inter.woff", "", "font/woff"},
      {"/splash.mp4", "", "video/mp4"},
      {"/snd/snd-kit01.m4a", "", "audio/mp4"},
      {"/snd/snd-kit01.mp3", "", "audio/mpeg"},
      {"/icons/icon.ico", "", "image/x-icon"},
      // The extension says nothing: look at the content.
      {"/Export-Apple-Notes.command", "#!/bin/bash\necho hi\n", "text/plain"},
      {"/logo", png, "image/png"},
      {"/page", "  <!DOCTYPE html><title>x</title>", "text/html"},
      {"/page", "<html>", "text/html"},
      {"/drawing", "<svg xmlns='http://www.w3.org/2000/svg'/>", "image/svg+xml"},
      {"/feed", "<?xml version='1.0'?>", "application/xml"},
      {"/doc", "%PDF-1.7", "application/pdf"},
      {"/blob", std::string("\x00\x01\x02\x03", 4), "application/octet-stream"},
      {"/empty", "", "text/plain"},
      {"/.hidden", "plain words", "text/plain"},
      {"/dir.d/file", "text", "text/plain"},  // a dot in a folder is no extension
      {"/archive.unknownext", "GIF89a....", "image/gif"},
  };
  for (const auto& c : cases) {
    // The last extension counts, in any case: "index-COTm3HiE.js.map" is JSON and "INDEX.JS" is
    // JavaScript.
    EXPECT_EQ(mime_type_for(c.path, bytes(c.content)), c.expected) << c.path;
  }
}

TEST(MimeType, TextTypes) {
  EXPECT_TRUE(is_text_type("text/html"));
  EXPECT_TRUE(is_text_type("text/javascript"));
  // JSON and SVG are text although their names do not begin with "text/".
  EXPECT_TRUE(is_text_type("application/json"));
  EXPECT_TRUE(is_text_type("image/svg+xml"));
  EXPECT_FALSE(is_text_type("image/png"));
  EXPECT_FALSE(is_text_type("font/woff2"));
  EXPECT_FALSE(is_text_type("application/octet-stream"));
}
