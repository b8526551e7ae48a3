/*
 * Decides from a file's own bytes what it is, and from that how it is named and served. An
 * upload's data URL is split into type and bytes; the check then turns the declared type or the
 * file name into a broad family, and the kind sniffed from the bytes must belong to it. The
 * resulting FileKind is what the MIME type, fallback name, disposition and content policy are
 * chosen by. The functions share no state, so the order of calls matters only through the values
 * passed on.
 */
#include "domain/attachment_files.hpp"

#include <array>

#include "util/crypto.hpp"
#include "util/text.hpp"

namespace tuvo::domain {

namespace {

constexpr std::size_t kMaxNameBytes = 200;
// How far into a file its signature may sit (PDF readers accept a header after some bytes).
constexpr std::size_t kPdfHeaderWindow = 1024;
// How much of an SVG text is searched for its first element.
constexpr std::size_t kSvgHeadWindow = 4096;

// substr stops at the end of the text, so input shorter than the prefix compares unequal instead
// of being read past its end.
bool starts_with(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

// An ISO base media file ("....ftyp<brand>"): AVIF and HEIF images.
std::optional<FileKind> sniff_iso_image(std::string_view bytes) {
  // Twelve bytes cover the box size (0 to 3, not looked at), "ftyp" (4 to 7) and the whole brand
  // (8 to 11). The length test must come first, because substr throws when its start lies beyond
  // the end.
  if (bytes.size() < 12 || bytes.substr(4, 4) != "ftyp") return std::nullopt;
  const auto brand = bytes.substr(8, 4);
  if (brand == "avif" || brand == "avis") return FileKind::Avif;
  for (std::string_view heif : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"}) {
    if (brand == heif) return FileKind::Heic;
  }
  return std::nullopt;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An XML text whose first element is <svg …>: declarations, comments and a doctype may precede it.
bool looks_like_svg(std::string_view bytes) {
  // Only this window is searched, so an <svg> element that starts after 4096 bytes of comments or
  // declarations is not found.
  auto text = bytes.substr(0, kSvgHeadWindow);
  if (starts_with(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  while (true) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    if (text.empty() || text.front() != '<') return false;
    std::string_view close;
    if (starts_with(text, "<?")) {
      close = "?>";
    } else if (starts_with(text, "<!--")) {
      // A comment also begins with "<!", so it is tested before the doctype branch; closing on ">"
      // would end "<!-- a > b -->" too early.
      close = "-->";
    } else if (starts_with(text, "<!")) {
      close = ">";
    } else {
      break;
    }
    const auto end = text.find(close);
    // A declaration or comment that does not close within the window counts as no SVG.
    if (end == std::string_view::npos) return false;
    text.remove_prefix(end + close.size());
  }
  for (std::string_view tag : {"<svg", "<svg:svg"}) {
    if (starts_with(text, tag) && text.size() > tag.size()) {
      const char next = text[tag.size()];
      return is_space(next) || next == '>' || next == '/';
    }
  }
  return false;
}

std::string_view base_type(std::string_view type) {
  // Without a ';' `semi` is npos, and substr then keeps the whole text.
  const auto semi = type.find(';');
  return trim(type.substr(0, semi));
}

bool ends_with_icase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && iequals(text.substr(text.size() - suffix.size()), suffix);
}

enum class Family { Image, Pdf, Zip };

std::optional<Family> family_of_type(const std::string& type) {
  // Any image subtype passes here, even one with no FileKind; the bytes must still prove to be a
  // known image later.
  if (type.rfind("image/", 0) == 0) return Family::Image;
  if (type == "application/pdf" || type == "application/x-pdf") return Family::Pdf;
  if (type == "application/zip" || type == "application/x-zip-compressed" ||
      type == "application/x-zip") {
    return Family::Zip;
  }
  return std::nullopt;
}

// Images have no entry here: "photo.png" sent as "application/octet-stream" gets no family and is
// not allowed.
std::optional<Family> family_of_name(std::string_view name) {
  if (ends_with_icase(name, ".pdf")) return Family::Pdf;
  if (ends_with_icase(name, ".zip")) return Family::Zip;
  return std::nullopt;
}

bool in_family(FileKind kind, Family family) {
  switch (family) {
    case Family::Image:
      return is_image_kind(kind);
    case Family::Pdf:
      return kind == FileKind::Pdf;
    case Family::Zip:
      return kind == FileKind::Zip;
  }
  return false;
}

std::string_view default_name(FileKind kind) {
  // With no default label, a compiler that checks switches over enums can point out a newly added
  // kind that has no name yet.
  switch (kind) {
    case FileKind::Png:
      return "image.png";
    case FileKind::Jpeg:
      return "image.jpg";
    case FileKind::Gif:
      return "image.gif";
    case FileKind::Webp:
      return "image.webp";
    case FileKind::Bmp:
      return "image.bmp";
    case FileKind::Tiff:
      return "image.tiff";
    case FileKind::Icon:
      return "image.ico";
    case FileKind::Avif:
      return "image.avif";
    case FileKind::Heic:
      return "image.heic";
    case FileKind::Svg:
      return "image.svg";
    case FileKind::Pdf:
      return "document.pdf";
    case FileKind::Zip:
      return "archive.zip";
  }
  return "file";
}

// The length of the longest prefix of `text` (at most `max` bytes) that does not end inside a
// UTF-8 sequence.
std::size_t utf8_cut(std::string_view text, std::size_t max) {
  if (text.size() <= max) return text.size();
  // text[cut] is the first byte left out; if it is a continuation byte, the cut is inside a
  // character and moves back. With a limit of 200 and "é" at bytes 199 and 200, the cut becomes
  // 199 and the whole letter goes. The size test above keeps text[max] readable.
  std::size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

}  // namespace

std::optional<FileKind> sniff_file_kind(std::string_view b) {
  if (starts_with(b, "\x89PNG\r\n\x1A\n")) return FileKind::Png;
  if (starts_with(b, "\xFF\xD8\xFF")) return FileKind::Jpeg;
  if (starts_with(b, "GIF87a") || starts_with(b, "GIF89a")) return FileKind::Gif;
  // RIFF is a container shared by several formats, so the form name at byte 8 decides; the size
  // field in bytes 4 to 7 is skipped.
  if (b.size() >= 12 && starts_with(b, "RIFF") && b.substr(8, 4) == "WEBP") return FileKind::Webp;
  // Two letters alone are weak evidence, so a minimum length is asked for as well.
  if (b.size() >= 26 && starts_with(b, "BM")) return FileKind::Bmp;
  if (starts_with(b, std::string_view("II*\0", 4)) || starts_with(b, std::string_view("MM\0*", 4)))
    return FileKind::Tiff;
  // The explicit length matters: these literals start with a NUL, so without it they would become
  // empty views, and an empty prefix matches every file.
  if (starts_with(b, std::string_view("\0\0\1\0", 4)) ||
      starts_with(b, std::string_view("\0\0\2\0", 4))) {
    return FileKind::Icon;
  }
  if (auto iso = sniff_iso_image(b)) return iso;
  // This test comes before ZIP and SVG, so a file with the marker in its first 1024 bytes is a PDF
  // even when it begins with "PK".
  if (b.substr(0, kPdfHeaderWindow).find("%PDF-") != std::string_view::npos) return FileKind::Pdf;
  if (starts_with(b, "PK\x03\x04") || starts_with(b, "PK\x05\x06") || starts_with(b, "PK\x07\x08"))
    return FileKind::Zip;
  if (looks_like_svg(b)) return FileKind::Svg;
  return std::nullopt;
}

std::string_view kind_mime_type(FileKind kind) {
  switch (kind) {
    case FileKind::Png:
      return "image/png";
    case FileKind::Jpeg:
      return "image/jpeg";
    case FileKind::Gif:
      return "image/gif";
    case FileKind::Webp:
      return "image/webp";
    case FileKind::Bmp:
      return "image/bmp";
    case FileKind::Tiff:
      return "image/tiff";
    case FileKind::Icon:
      return "image/x-icon";
    case FileKind::Avif:
      return "image/avif";
    case FileKind::Heic:
      return "image/heic";
    case FileKind::Svg:
      return "image/svg+xml";
    case FileKind::Pdf:
      return "application/pdf";
    case FileKind::Zip:
      return "application/zip";
  }
  return "application/octet-stream";
}

std::optional<FileKind> kind_of_mime_type(std::string_view mime_type) {
  // A new FileKind must be added to this list by hand, or its MIME type will not be found. The
  // comparison is exact, so "image/jpg" or "IMAGE/PNG" finds nothing.
  for (auto kind : {FileKind::Png, FileKind::Jpeg, FileKind::Gif, FileKind::Webp, FileKind::Bmp,
                    FileKind::Tiff, FileKind::Icon, FileKind::Avif, FileKind::Heic, FileKind::Svg,
                    FileKind::Pdf, FileKind::Zip}) {
    if (kind_mime_type(kind) == mime_type) return kind;
  }
  return std::nullopt;
}

// Defined by exclusion: a new kind that is not an image must be ruled out here, or it would pass
// as one in in_family.
bool is_image_kind(FileKind kind) { return kind != FileKind::Pdf && kind != FileKind::Zip; }

std::optional<DataUrl> decode_data_url(std::string_view text) {
  DataUrl out;
  std::string_view payload = text;
  if (starts_with_icase(text, "data:")) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto meta = text.substr(5, comma - 5);
    // A data URL without the base64 marker, such as a percent-encoded one, is refused.
    if (!ends_with_icase(meta, ";base64")) return std::nullopt;
    // The 5 above is the length of "data:" and the 7 here that of ";base64". From
    // "data:image/png;charset=x;base64,AAAA" the rest is "image/png;charset=x", which base_type
    // cuts to "image/png".
    out.mime_type = to_lower_ascii(base_type(meta.substr(0, meta.size() - 7)));
    payload = text.substr(comma + 1);
  }
  auto bytes = base64_decode(payload);
  if (!bytes) return std::nullopt;
  out.bytes = std::move(*bytes);
  return out;
}

std::size_t data_url_decoded_size(std::string_view text) {
  const auto comma = starts_with_icase(text, "data:") ? text.find(',') : std::string_view::npos;
  const auto payload = comma == std::string_view::npos ? text.size() : text.size() - comma - 1;
  // Four characters carry three bytes, and padding is not looked at: "TWE=" gives 3 although it
  // holds 2. Dividing first keeps the product from overflowing.
  return payload / 4 * 3;
}

CheckedFile check_attachment_file(std::string_view declared_type, std::string_view data_url_type,
                                  std::string_view file_name, std::string_view bytes) {
  auto type = to_lower_ascii(base_type(declared_type));
  // The data URL's type is used only when the declared one is empty. A declared
  // "application/octet-stream" is not empty, so it goes on to the file name instead.
  if (type.empty()) type = to_lower_ascii(base_type(data_url_type));
  std::optional<Family> family;
  if (!type.empty() && type != "application/octet-stream") family = family_of_type(type);
  // Archives and documents often arrive with an empty or generic type: the name decides.
  if (!family) family = family_of_name(file_name);
  if (!family) return {FileCheck::NotAllowed};
  const auto kind = sniff_file_kind(bytes);
  // On a refusal `kind` keeps its default of Png, so callers must look at the outcome before using
  // it.
  if (!kind || !in_family(*kind, *family)) return {FileCheck::Mismatch};
  return {FileCheck::Accepted, *kind};
}

std::string attachment_file_name(std::string_view sent_name, FileKind kind) {
  // Both separators count, whatever system the name came from: "C:\docs\a.pdf" becomes "a.pdf".
  const auto slash = sent_name.find_last_of("/\\");
  if (slash != std::string_view::npos) sent_name.remove_prefix(slash + 1);
  std::string name;
  name.reserve(sent_name.size());
  for (const char c : sent_name) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are kept, so UTF-8 letters survive.
    if (u >= 0x20 && u != 0x7F) name.push_back(c);
  }
  // Trimming follows the removal of control characters, so spaces that stood behind one are
  // trimmed too.
  const auto kept = trim(name);
  std::string out(kept.substr(0, utf8_cut(kept, kMaxNameBytes)));
  // "." and ".." name directories, so they are treated like an empty name.
  if (out.empty() || out == "." || out == "..") return std::string(default_name(kind));
  return out;
}

std::string content_disposition(FileKind kind, std::string_view file_name) {
  std::string fallback;
  std::string encoded;
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : file_name) {
    const auto u = static_cast<unsigned char>(c);
    const bool printable = u >= 0x20 && u < 0x7F;
    // A quote or backslash would end or escape the quoted string, and a line break would split the
    // header. Each replaced byte becomes one "_", so "é.png" turns into "__.png" here and
    // "%C3%A9.png" in the encoded form.
    fallback.push_back(printable && c != '"' && c != '\\' && c != '%' ? c : '_');
    // These characters may stand unescaped in the extended form; "%" and "'" are not among them
    // because they are part of its syntax.
    const bool attr_char = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') ||
                           (u >= 'A' && u <= 'Z') ||
                           std::string_view("!#$&+-.^_`|~").find(c) != std::string_view::npos;
    if (attr_char) {
      encoded.push_back(c);
    } else {
      encoded.push_back('%');
      encoded.push_back(kHex[u >> 4]);
      encoded.push_back(kHex[u & 0x0F]);
    }
  }
  const bool inline_view = kind != FileKind::Zip;
  return std::string(inline_view ? "inline" : "attachment") + "; filename=\"" + fallback +
         "\"; filename*=UTF-8''" + encoded;
}

std::string_view served_file_policy(FileKind kind) {
  // A sandboxed document has a unique origin and runs no script, so an SVG (or anything a
  // browser might render as a page) can never act in the service's origin. PDF viewers do not
  // run in a sandboxed document; a PDF's own scripts stay inside the viewer.
  if (kind == FileKind::Pdf) {
    return "default-src 'none'; object-src 'self'; style-src 'unsafe-inline'; "
           "frame-ancestors 'none'";
  }
  return "default-src 'none'; img-src data:; style-src 'unsafe-inline'; frame-ancestors 'none'; "
         "sandbox";
}

}  // namespace tuvo::domain
