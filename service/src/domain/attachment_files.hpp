#pragma once
// The rules for a file attached to a task: how an upload's data URL is read, which kinds of file
// may be attached (images, PDF documents, ZIP archives), the check of the declared type against
// the file's own first bytes, the name a file is kept under, and how it is offered for download.
//
// The type a file is served with is always the one its bytes prove, never the one it was sent
// with: an HTML page sent as "image/png" is refused, a JPEG sent as "image/png" is served as
// "image/jpeg".
#include <optional>
#include <string>
#include <string_view>

namespace tuvo::domain {

enum class FileKind { Png, Jpeg, Gif, Webp, Bmp, Tiff, Icon, Avif, Heic, Svg, Pdf, Zip };

// The kind the bytes show, by their first bytes (SVG: an XML text whose first element is <svg>).
std::optional<FileKind> sniff_file_kind(std::string_view bytes);
// "image/png", "application/pdf", …: the type a file of this kind is served with.
std::string_view kind_mime_type(FileKind kind);
bool is_image_kind(FileKind kind);

// A data URL ("data:image/png;base64,…") split into its type and decoded bytes. Bare base64
// (no "data:" prefix) is read too, with an empty type.
struct DataUrl {
  std::string mime_type;  // lower case, without parameters; may be empty
  std::string bytes;
};
std::optional<DataUrl> decode_data_url(std::string_view text);
// The number of bytes the data URL's base64 holds (within two), without decoding it.
std::size_t data_url_decoded_size(std::string_view text);

enum class FileCheck {
  Accepted,
  NotAllowed,  // the declared type is none of the kinds that may be attached
  Mismatch,    // the bytes are not a file of the declared kind
};

struct CheckedFile {
  FileCheck outcome = FileCheck::NotAllowed;
  FileKind kind = FileKind::Png;  // when accepted: the kind the bytes show
};

// Checks a file against what the upload says it is. The declared type is `declared_type`, else
// the data URL's own; an empty or generic type ("application/octet-stream") names a PDF or ZIP
// by the file name's extension. An image may be any kind of image the bytes show; a PDF must
// be a PDF, a ZIP a ZIP.
CheckedFile check_attachment_file(std::string_view declared_type, std::string_view data_url_type,
                                  std::string_view file_name, std::string_view bytes);

// The name a file is kept and offered under: the last path component, without control
// characters, at most 200 bytes (cut at a character boundary); a name for the kind when nothing
// is left ("image.png", "document.pdf", "archive.zip").
std::string attachment_file_name(std::string_view sent_name, FileKind kind);

// The Content-Disposition of a served file: "inline" for images and PDFs, "attachment" for
// archives, with the name as a quoted ASCII fallback and in RFC 5987 form.
std::string content_disposition(FileKind kind, std::string_view file_name);
// The Content-Security-Policy of a served file: nothing in it may run script or load anything.
std::string_view served_file_policy(FileKind kind);

// The kind a served type names (the inverse of kind_mime_type).
std::optional<FileKind> kind_of_mime_type(std::string_view mime_type);

}  // namespace tuvo::domain
