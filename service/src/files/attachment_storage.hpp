#pragma once
// Where attachments keep their files (DATA/attachments/, by content hash) and how their addresses
// are signed (key DATA/attachment-links.key), with the limits the settings give.
//
// File addresses carry their own permission, because the desktop's web view and the system
// browser load them without the session cookie: "/api/attachments/<id>/file?token=…" and
// "…/thumb?token=…". The token is a MAC of the attachment, the variant and the owning account
// with an expiry; an address gives that one file until it expires, never anything else.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "files/blob_folder.hpp"
#include "files/signed_links.hpp"
#include "store/attachments.hpp"

namespace tuvo::files {

struct AttachmentLimits {
  std::size_t max_file_bytes = 25 * 1024 * 1024;
  std::chrono::seconds link_lifetime{7 * 24 * 3600};
};

enum class FileVariant { Full, Thumb };

class AttachmentStorage {
 public:
  AttachmentStorage(const std::filesystem::path& data_dir, AttachmentLimits limits);

  const BlobFolder& blobs() const { return blobs_; }
  const AttachmentLimits& limits() const { return limits_; }
  // Held from a file's write until its row has committed, and through a sweep, so a sweep never
  // removes bytes a new attachment is about to refer to.
  std::mutex& write_lock() const { return write_lock_; }

  // Fills the row's `url` and `thumb_url` (the full file when no preview was sent).
  void sign_addresses(store::AttachmentRow& row, SignedLinks::Seconds now) const;
  SignedLinks::Check check_address(const store::AttachmentRow& row, FileVariant variant,
                                   std::string_view token, SignedLinks::Seconds now) const;

 private:
  BlobFolder blobs_;
  SignedLinks links_;
  AttachmentLimits limits_;
  mutable std::mutex write_lock_;
};

}  // namespace tuvo::files
