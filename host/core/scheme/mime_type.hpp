#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tuvo::scheme {

// The MIME type of an asset: from the extension of the path's last segment
// (case-insensitive), and where the extension says nothing, from the first
// bytes of the content.
[[nodiscard]] std::string_view mime_type_for(std::string_view path,
                                             std::span<const std::uint8_t> content) noexcept;

// The type known for an extension ("js", "woff2"), or empty.
[[nodiscard]] std::string_view mime_type_for_extension(std::string_view extension) noexcept;

// A type guessed from content alone: well-known signatures, then text or
// binary.
[[nodiscard]] std::string_view sniff_mime_type(std::span<const std::uint8_t> content) noexcept;

// True for types whose bytes are text (served with charset=utf-8).
[[nodiscard]] bool is_text_type(std::string_view mime_type) noexcept;

}  // namespace tuvo::scheme
